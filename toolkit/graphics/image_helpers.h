// Image helpers: encoding a bitmap into bytes by format GUID, the installed encoders, GUID and
// text conversions, quality presets for a graphics, and transformations of encoded images that
// answer PNG bytes (a thumbnail, a round picture, a hue/saturation/lightness effect).
//
// Results are new values owned by the caller; failures give empty results. GDI+ statuses that
// the helpers record go to last_gdip_status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

// The format GUID texts the helpers know.
inline constexpr const char* IMAGE_FORMAT_PNG_TEXT = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* PNG_ENCODER_CLSID_TEXT = "{557CF406-1A04-11D3-9A73-0000F81EF32E}";
inline constexpr const char* HSL_EFFECT_GUID_TEXT = "{8B2DD6C3-EB07-4d87-A5F0-7108E26A9C5F}";

// One installed encoder, its GUIDs as braced text.
struct EncoderInfo {
  std::string clsid;
  std::string format_id;
  std::string codec_name;
  std::string dll_name;
  std::string format_description;
  std::string filename_extension;
  std::string mime_type;
  std::int32_t flags = 0;
  std::int32_t version = 0;
  std::int32_t sig_count = 0;
  std::int32_t sig_size = 0;
  Bytes sig_patterns;
  Bytes sig_masks;
};

// One encoder parameter: its GUID text, the number and type of its values and their bytes.
struct EncoderParamItem {
  std::string guid_text;
  std::int32_t value_count = 0;
  std::int32_t value_type = 0;
  Bytes value;
};

struct EncoderParamList {
  std::int32_t count = 0;
  std::vector<EncoderParamItem> items;
};

// Encodes the image with the encoder of the format (PNG for an empty text); empty bytes when the
// format has no encoder or saving fails.
Bytes save_image_to_bytes(gdip::GpImage* image, const std::string& format = "",
                          const EncoderParamList* params = nullptr);
// The CLSID text of the first encoder whose format text equals `format` exactly; "" when none.
std::string find_encoder_clsid(const std::string& format);
// Replaces the list by the installed encoders and answers their number; 0 (list unchanged) when
// GDI+ cannot report them.
std::int32_t list_image_encoders(std::vector<EncoderInfo>& list);

// A GUID as its 38-character braced text in upper case, and back (all zero for a text that is no
// GUID).
std::string guid_to_text(const gdip::GUID& guid);
gdip::GUID text_to_guid(const std::string& text);

// Zero-terminated UTF-16 text to multi-byte text (OEM code page); wide_to_ansi_copy is the same
// conversion, the one the encoder list uses.
std::string wide_to_ansi(const gdip::WCHAR* text);
std::string wide_to_ansi_copy(const gdip::WCHAR* text);
// Multi-byte text (ANSI code page) to UTF-16 bytes ending in one zero character.
Bytes ansi_to_wide(const std::string& text);
// The way back: the UTF-16 text that starts at the first byte, up to its zero unit (or the last
// whole unit when there is none), as multi-byte text by wide_to_ansi.
std::string bytes_to_text(const Bytes& bytes);

// High quality (exactly 1): anti-aliased shapes and single-bit text; otherwise no smoothing and
// anti-aliased text, grid-fitted when `grid_fit` is 1. Answers the status of the last call.
std::int32_t set_graphics_quality(gdip::GpGraphics* graphics, std::optional<std::int32_t> high = std::nullopt,
                                  std::optional<std::int32_t> grid_fit = std::nullopt);

// A thumbnail of the image as PNG; a size below 1 is the image's own.
Bytes image_to_png_thumbnail(const Bytes& image, std::optional<std::int32_t> width = std::nullopt,
                             std::optional<std::int32_t> height = std::nullopt);
// The image seen through an ellipse as PNG: the ellipse fills the output (a square of the image's
// smaller side unless a width or height is given) and shows the image from its top-left corner.
Bytes make_round_image(const Bytes& image, std::optional<std::int32_t> width = std::nullopt,
                       std::optional<std::int32_t> height = std::nullopt);
// A new hue/saturation/lightness effect; null on failure.
gdip::GpEffect* make_hsl_effect();
// The image with the effect applied, as PNG; lightness and saturation 0 when not given.
Bytes apply_hsl_effect(const Bytes& image, std::int32_t hue, std::optional<std::int32_t> lightness = std::nullopt,
                       std::optional<std::int32_t> saturation = std::nullopt);

}  // namespace toolkit
