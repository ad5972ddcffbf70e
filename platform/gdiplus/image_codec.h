// Image decoding and encoding: PNG (libpng), JPEG (libjpeg-turbo), GIF (giflib, every frame),
// BMP and ICO, and the list of encoders GDI+ reports with their CLSIDs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/types.h"

namespace gdip::detail {

// An animation kept as its frames' own rectangles: each frame's pixels where it lies on the
// screen (ARGB, 0 where it shows what is beneath) with its disposal method. Memory goes with the
// frames' sizes; one screen is composed when a frame is selected.
struct FrameSequence {
  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = 0;  // giflib's DISPOSE_* value
    std::vector<std::uint32_t> pixels;
  };
  int width = 0, height = 0;
  std::vector<Frame> frames;
  // The screen as it shows frame `index`: the frames up to it drawn in turn, each earlier one
  // disposed of as it says; null when memory runs out.
  SurfacePtr compose(std::size_t index) const;
};

struct DecodedImage {
  std::vector<SurfacePtr> frames;  // premultiplied ARGB32
  std::shared_ptr<const FrameSequence> sequence;  // an animation: `frames` holds its first frame
  GUID format;
  PixelFormat pixel_format = PixelFormat32bppARGB;
  bool animated = false;
  std::vector<std::uint32_t> delays;  // hundredths of a second per frame
  std::uint16_t loop_count = 0;
};

using Bytes = std::vector<std::uint8_t>;

// By the content's signature; none for an unknown or damaged image.
std::optional<DecodedImage> decode_image(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_png(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_jpeg(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_gif(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_bmp(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_ico(const std::uint8_t* data, std::size_t size);
// A device-independent bitmap (header, palette, pixels) as found in BMP files and icons; in an
// icon the height counts the AND mask too, which follows the pixels.
std::optional<DecodedImage> decode_dib(const std::uint8_t* data, std::size_t size, std::size_t pixel_offset, bool icon);

// Each false on failure.
bool encode_png(cairo_surface_t* surface, Bytes& out);
bool encode_jpeg(cairo_surface_t* surface, int quality, Bytes& out);
bool encode_bmp(cairo_surface_t* surface, Bytes& out);

struct EncoderEntry {
  CLSID clsid;
  GUID format;
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
  std::vector<std::uint8_t> signature;
};
const std::vector<EncoderEntry>& encoders();

}  // namespace gdip::detail
