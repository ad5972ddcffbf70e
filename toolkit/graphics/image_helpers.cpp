#include "toolkit/graphics/image_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/global_memory.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"
#include "toolkit/graphics/memory_stream.h"

namespace toolkit {

namespace {

std::string wide_text(const gdip::WCHAR* text, gdip::UINT code_page) {
  if (text == nullptr) return {};
  const int n = win::WideCharToMultiByte(code_page, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  win::WideCharToMultiByte(code_page, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

Bytes signature_bytes(const gdip::BYTE* p, std::size_t n) { return p == nullptr ? Bytes{} : Bytes(p, p + n); }

// The encoder parameters in the layout GDI+ reads: the count, then one record per item.
std::vector<std::max_align_t> encoder_parameters(const EncoderParamList& list) {
  const std::size_t head = offsetof(gdip::EncoderParameters, Parameter);
  const std::size_t bytes = head + std::max<std::size_t>(list.items.size(), 1) * sizeof(gdip::EncoderParameter);
  std::vector<std::max_align_t> storage(bytes / sizeof(std::max_align_t) + 1);
  auto* base = reinterpret_cast<std::byte*>(storage.data());
  const auto count = static_cast<gdip::UINT>(list.count);
  std::memcpy(base, &count, sizeof count);
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const EncoderParamItem& item = list.items[i];
    gdip::EncoderParameter p;
    p.Guid = text_to_guid(item.guid_text);
    p.NumberOfValues = static_cast<gdip::ULONG>(item.value_count);
    p.Type = static_cast<gdip::ULONG>(item.value_type);
    p.Value = const_cast<std::uint8_t*>(item.value.data());
    std::memcpy(base + head + i * sizeof p, &p, sizeof p);
  }
  return storage;
}

// Encodes the image with the encoder into the bytes of a fresh memory stream.
Bytes encode(gdip::GpImage* image, const gdip::CLSID& clsid, const gdip::EncoderParameters* params) {
  MemoryStream stream;
  stream.create_from_bytes({});
  last_gdip_status = gdip::GdipSaveImageToStream(image, stream.stream(), &clsid, params);
  Bytes bytes = stream.to_bytes();
  stream.release(1);
  return bytes;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Bytes save_image_to_bytes(gdip::GpImage* image, const std::string& format, const EncoderParamList* params) {
  const gdip::CLSID clsid = text_to_guid(find_encoder_clsid(format.empty() ? IMAGE_FORMAT_PNG_TEXT : format));
  if (params == nullptr) return encode(image, clsid, nullptr);
  const auto storage = encoder_parameters(*params);
  return encode(image, clsid, reinterpret_cast<const gdip::EncoderParameters*>(storage.data()));
}

std::string find_encoder_clsid(const std::string& format) {
  std::vector<EncoderInfo> encoders;
  list_image_encoders(encoders);
  for (const EncoderInfo& e : encoders)
    if (e.format_id == format) return e.clsid;
  return "";
}

std::int32_t list_image_encoders(std::vector<EncoderInfo>& list) {
  gdip::UINT number = 0, size = 0;
  last_gdip_status = gdip::GdipGetImageEncodersSize(&number, &size);
  if (last_gdip_status != gdip::Ok) return 0;
  std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 1);
  auto* codecs = reinterpret_cast<gdip::ImageCodecInfo*>(buffer.data());
  last_gdip_status = gdip::GdipGetImageEncoders(number, size, codecs);
  list.assign(number, EncoderInfo{});
  if (last_gdip_status != gdip::Ok) return static_cast<std::int32_t>(number);
  for (gdip::UINT i = 0; i < number; ++i) {
    const gdip::ImageCodecInfo& c = codecs[i];
    EncoderInfo& e = list[i];
    e.clsid = guid_to_text(c.Clsid);
    e.format_id = guid_to_text(c.FormatID);
    e.codec_name = wide_to_ansi_copy(c.CodecName);
    e.dll_name = wide_to_ansi_copy(c.DllName);
    e.format_description = wide_to_ansi_copy(c.FormatDescription);
    e.filename_extension = wide_to_ansi_copy(c.FilenameExtension);
    e.mime_type = wide_to_ansi_copy(c.MimeType);
    e.flags = static_cast<std::int32_t>(c.Flags);
    e.version = static_cast<std::int32_t>(c.Version);
    e.sig_count = static_cast<std::int32_t>(c.SigCount);
    e.sig_size = static_cast<std::int32_t>(c.SigSize);
    e.sig_patterns = signature_bytes(c.SigPattern, std::size_t{c.SigCount} * c.SigSize);
    e.sig_masks = signature_bytes(c.SigMask, std::size_t{c.SigCount} * c.SigSize);
  }
  return static_cast<std::int32_t>(number);
}

std::string guid_to_text(const gdip::GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

gdip::GUID text_to_guid(const std::string& text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  static constexpr int hyphens[] = {9, 14, 19, 24};
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return {};
  std::vector<int> digits;
  for (int i = 1; i < 37; ++i) {
    if (std::find(std::begin(hyphens), std::end(hyphens), i) != std::end(hyphens)) {
      if (text[static_cast<std::size_t>(i)] != '-') return {};
      continue;
    }
    const int d = hex_digit(text[static_cast<std::size_t>(i)]);
    if (d < 0) return {};
    digits.push_back(d);
  }
  auto value = [&](std::size_t first, std::size_t count) {
    std::uint32_t v = 0;
    for (std::size_t i = first; i < first + count; ++i) v = v << 4 | static_cast<std::uint32_t>(digits[i]);
    return v;
  };
  gdip::GUID g;
  g.Data1 = value(0, 8);
  g.Data2 = static_cast<std::uint16_t>(value(8, 4));
  g.Data3 = static_cast<std::uint16_t>(value(12, 4));
  for (std::size_t i = 0; i < 8; ++i) g.Data4[i] = static_cast<std::uint8_t>(value(16 + 2 * i, 2));
  return g;
}

std::string wide_to_ansi(const gdip::WCHAR* text) { return wide_text(text, win::CP_OEMCP); }

std::string wide_to_ansi_copy(const gdip::WCHAR* text) { return wide_text(text, win::CP_OEMCP); }

Bytes ansi_to_wide(const std::string& text) {
  const int n = win::MultiByteToWideChar(win::CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  Bytes block(static_cast<std::size_t>(std::max(n, 1)) * 2, 0);
  if (n > 1)
    win::MultiByteToWideChar(win::CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                             reinterpret_cast<gdip::WCHAR*>(block.data()), n);
  return block;
}

std::string bytes_to_text(const Bytes& bytes) {
  std::u16string units;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const auto unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return wide_to_ansi(units.c_str());
}

std::int32_t set_graphics_quality(gdip::GpGraphics* graphics, std::optional<std::int32_t> high,
                                  std::optional<std::int32_t> grid_fit) {
  const bool best = high.value_or(0) == 1;
  gdip::GdipSetSmoothingMode(graphics, best ? gdip::SmoothingModeAntiAlias : gdip::SmoothingModeNone);
  gdip::GdipSetInterpolationMode(graphics, gdip::InterpolationModeHighQuality);
  gdip::GdipSetCompositingQuality(graphics, gdip::CompositingQualityHighSpeed);
  gdip::GdipSetCompositingMode(graphics, gdip::CompositingModeSourceOver);
  gdip::GdipSetTextRenderingHint(graphics, best                       ? gdip::TextRenderingHintSingleBitPerPixel
                                           : grid_fit.value_or(0) == 1 ? gdip::TextRenderingHintAntiAliasGridFit
                                                                       : gdip::TextRenderingHintAntiAlias);
  return gdip::GdipSetPixelOffsetMode(graphics, gdip::PixelOffsetModeHighQuality);
}

Bytes image_to_png_thumbnail(const Bytes& bytes, std::optional<std::int32_t> width,
                             std::optional<std::int32_t> height) {
  gdip::GdiplusStartupInput input;
  win::ULONG_PTR token = 0;
  gdip::GdiplusStartup(&token, &input, nullptr);
  Bytes result;
  MemoryStream source;
  source.create_from_bytes(bytes);
  gdip::GpImage* image = nullptr;
  if (gdip::GdipLoadImageFromStream(source.stream(), &image) == gdip::Ok) {
    const ImageSize s = image_size_of(image);
    const auto w = width.value_or(0) < 1 ? s.width : static_cast<gdip::UINT>(*width);
    const auto h = height.value_or(0) < 1 ? s.height : static_cast<gdip::UINT>(*height);
    gdip::GpImage* thumbnail = nullptr;
    gdip::GdipGetImageThumbnail(image, w, h, &thumbnail, nullptr, nullptr);
    gdip::GdipDisposeImage(image);
    source.release(1);
    if (thumbnail != nullptr) {
      result = encode(thumbnail, text_to_guid(PNG_ENCODER_CLSID_TEXT), nullptr);
      gdip::GdipDisposeImage(thumbnail);
    }
  }
  gdip::GdiplusShutdown(token);
  return result;
}

Bytes make_round_image(const Bytes& bytes, std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  GdipImage source;
  source.load_from_stream(bytes);
  const ImageSize s = image_size_of(source.handle());
  const auto side = static_cast<std::int32_t>(std::min(s.width, s.height));
  const std::int32_t w = width.value_or(0) != 0 ? *width : side;
  const std::int32_t h = height.value_or(0) != 0 ? *height : side;
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  Canvas canvas;
  canvas.create_from_image(bitmap);
  gdip::GpTexture* brush = nullptr;
  gdip::GdipCreateTexture(source.handle(), gdip::WrapModeClamp, &brush);
  set_graphics_quality(canvas.graphics(), 1);
  canvas.fill_ellipse(brush, 0, 0, static_cast<float>(w), static_cast<float>(h));
  gdip::GdipDeleteBrush(brush);
  canvas.release();
  Bytes result = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  source.dispose();
  return result;
}

gdip::GpEffect* make_hsl_effect() {
  gdip::GpEffect* effect = nullptr;
  last_gdip_status = gdip::GdipCreateEffect(text_to_guid(HSL_EFFECT_GUID_TEXT), &effect);
  return effect;
}

Bytes apply_hsl_effect(const Bytes& bytes, std::int32_t hue, std::optional<std::int32_t> lightness,
                       std::optional<std::int32_t> saturation) {
  gdip::GpEffect* effect = make_hsl_effect();
  gdip::HueSaturationLightnessParams params;
  params.hueLevel = hue;
  params.lightnessLevel = lightness.value_or(0);
  params.saturationLevel = saturation.value_or(0);
  gdip::GdipSetEffectParameters(effect, &params, sizeof params);
  GdipImage image;
  image.load_from_stream(bytes);
  Bytes result;
  if (image.handle() != nullptr) {
    gdip::GdipBitmapApplyEffect(image.handle(), effect, nullptr, 0, nullptr, nullptr);
    result = save_image_to_bytes(image.handle());
  }
  gdip::GdipDeleteEffect(effect);
  image.dispose();
  return result;
}

}  // namespace toolkit
