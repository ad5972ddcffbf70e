// Helpers for a skinned window's background picture: whether it is a nine-slice skin (marked
// with magenta pixels), a colour sampled from it, and the picture with its edges faded into a
// colour, so that a plain picture blends into a window larger than itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

// Pictures larger than this are not examined for markers.
inline constexpr std::size_t MARKER_PICTURE_LIMIT = 1024000;

// 1 when the picture is a PNG with an opaque magenta pixel in its second row or second column
// (row 0 and column 0 are never examined), else 0.
std::int32_t has_nine_slice_markers(const Bytes& picture);
// The image's raw format GUID as braced text; the status becomes last_gdip_status.
std::string image_format_text(gdip::GpImage* image);
// The 0x00BBGGRR colour of the pixel that nearest-neighbour scaling to one pixel picks. With a
// file name the file is read into `picture` first.
std::uint32_t picture_sample_colour(Bytes& picture, const std::string& file_name = "");
// A 0xAARRGGBB value as 0x00BBGGRR, its alpha given out separately.
std::uint32_t argb_to_rgb(std::uint32_t argb, std::uint8_t* alpha);
// The picture (the file when a name is given) as PNG with a band of `band_width` (30% of its
// width when not given) faded into `colour` (0x00BBGGRR) at the bottom and at the right, or at the
// left when `fade_right` is 0.
Bytes fade_picture_edges(const Bytes& picture, std::optional<std::int32_t> band_width, std::uint32_t colour,
                         std::optional<std::int32_t> fade_right = std::nullopt, const std::string& file_name = "");

}  // namespace toolkit
