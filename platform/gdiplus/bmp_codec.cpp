// BMP files and the device-independent bitmaps inside icons: 1, 4, 8, 16, 24 and 32 bits per
// pixel, uncompressed or with bit fields, bottom-up or top-down.
#include <algorithm>
#include <cstring>

#include "platform/gdiplus/image_codec.h"

namespace gdip::detail {
namespace {

std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void put32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); }
void put16(Bytes& b, std::uint16_t v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); }

// The value of `pixel` under a bit-field mask, scaled to 0..255.
std::uint32_t field(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  std::uint32_t max = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace

std::optional<DecodedImage> decode_dib(const std::uint8_t* data, std::size_t size, std::size_t pixel_offset, bool icon) {
  if (size < 12) return std::nullopt;
  std::uint32_t header = u32(data);
  if (header < 12 || header > size) return std::nullopt;
  std::int64_t width = 0, height = 0;
  int bits = 0;
  std::uint32_t compression = 0, used = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  if (header == 12) {
    width = u16(data + 4);
    height = static_cast<std::int16_t>(u16(data + 6));
    bits = u16(data + 10);
  } else {
    if (header < 40) return std::nullopt;
    width = static_cast<std::int32_t>(u32(data + 4));
    height = static_cast<std::int32_t>(u32(data + 8));
    bits = u16(data + 14);
    compression = u32(data + 16);
    used = u32(data + 32);
    if (compression == 3 || compression == 6) {
      std::size_t at = header >= 52 ? 40 : header;
      if (at + 12 > size) return std::nullopt;
      masks[0] = u32(data + at);
      masks[1] = u32(data + at + 4);
      masks[2] = u32(data + at + 8);
      if (header >= 56 || compression == 6) masks[3] = at + 16 <= size ? u32(data + at + 12) : 0;
      if (header == 40) header += compression == 6 ? 16 : 12;
    } else if (compression != 0) {
      return std::nullopt;  // run-length and embedded formats are not read
    }
  }
  bool top_down = height < 0;
  if (top_down) height = -height;
  if (icon) height /= 2;
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  int w = static_cast<int>(width), h = static_cast<int>(height);

  std::size_t entry = header == 12 ? 3 : 4;
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    std::size_t count = used != 0 ? std::min<std::uint32_t>(used, 256) : (1u << bits);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t at = header + i * entry;
      if (at + 3 > size) break;
      palette.push_back(0xFF000000u | (ARGB{data[at + 2]} << 16) | (ARGB{data[at + 1]} << 8) | data[at]);
    }
    if (pixel_offset == 0) pixel_offset = header + (used != 0 ? used : (1u << bits)) * entry;
  } else if (pixel_offset == 0) {
    pixel_offset = header;
  }
  if (bits == 16 && compression == 0) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
  if (pixel_offset + stride * h > size) return std::nullopt;
  std::size_t mask_stride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
  bool has_mask = icon && pixel_offset + stride * h + mask_stride * h <= size;

  if (!image_fits_budget(w, h)) return std::nullopt;
  std::vector<ARGB> pixels(static_cast<std::size_t>(w) * h);
  bool any_alpha = false;
  for (int row = 0; row < h; ++row) {
    int y = top_down ? row : h - 1 - row;
    const std::uint8_t* in = data + pixel_offset + stride * row;
    for (int x = 0; x < w; ++x) {
      ARGB c = 0;
      switch (bits) {
        case 1: case 4: case 8: {
          int per_byte = 8 / bits;
          int index = (in[x / per_byte] >> ((per_byte - 1 - x % per_byte) * bits)) & ((1 << bits) - 1);
          c = static_cast<std::size_t>(index) < palette.size() ? palette[static_cast<std::size_t>(index)] : 0xFF000000u;
          break;
        }
        case 16: {
          std::uint32_t p = u16(in + x * 2);
          c = 0xFF000000u | (field(p, masks[0]) << 16) | (field(p, masks[1]) << 8) | field(p, masks[2]);
          break;
        }
        case 24: c = 0xFF000000u | (ARGB{in[x * 3 + 2]} << 16) | (ARGB{in[x * 3 + 1]} << 8) | in[x * 3]; break;
        case 32: {
          std::uint32_t p = u32(in + x * 4);
          if (compression == 0) {
            c = p;
          } else {
            std::uint32_t a = masks[3] != 0 ? field(p, masks[3]) : 0;
            c = (a << 24) | (field(p, masks[0]) << 16) | (field(p, masks[1]) << 8) | field(p, masks[2]);
          }
          if ((c >> 24) != 0) any_alpha = true;
          break;
        }
        default: break;
      }
      pixels[static_cast<std::size_t>(y) * w + x] = c;
    }
  }
  // 32-bit pixels whose alpha bytes are all zero carry no alpha: they are opaque.
  if (bits == 32 && !any_alpha)
    for (ARGB& c : pixels) c |= 0xFF000000u;
  if (has_mask && !(bits == 32 && any_alpha)) {
    const std::uint8_t* mask = data + pixel_offset + stride * h;
    for (int row = 0; row < h; ++row) {
      int y = top_down ? row : h - 1 - row;
      for (int x = 0; x < w; ++x)
        if ((mask[mask_stride * row + x / 8] >> (7 - x % 8)) & 1) pixels[static_cast<std::size_t>(y) * w + x] = 0;
    }
  }
  SurfacePtr surface = make_surface(w, h);
  if (!surface) return std::nullopt;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* out = surface_row(surface.get(), y);
    for (int x = 0; x < w; ++x) out[x] = premultiply(pixels[static_cast<std::size_t>(y) * w + x]);
  }
  cairo_surface_mark_dirty(surface.get());
  DecodedImage out;
  out.frames.push_back(std::move(surface));
  out.format = icon ? ImageFormatIcon : ImageFormatBMP;
  out.pixel_format = (bits == 32 && any_alpha) || icon ? PixelFormat32bppARGB : PixelFormat32bppRGB;
  return out;
}

std::optional<DecodedImage> decode_bmp(const std::uint8_t* data, std::size_t size) {
  if (size < 26) return std::nullopt;
  std::uint32_t offset = u32(data + 10);
  if (offset < 26 || offset >= size) return std::nullopt;
  return decode_dib(data + 14, size - 14, offset - 14, false);
}

bool encode_bmp(cairo_surface_t* surface, Bytes& out) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  std::uint32_t image_size = static_cast<std::uint32_t>(w) * h * 4;
  out.clear();
  out.push_back('B');
  out.push_back('M');
  put32(out, 54 + image_size);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(w));
  put32(out, static_cast<std::uint32_t>(h));
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);
  put32(out, image_size);
  put32(out, 3780);  // 96 dots per inch
  put32(out, 3780);
  put32(out, 0);
  put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const std::uint32_t* row = surface_row(surface, y);
    for (int x = 0; x < w; ++x) put32(out, unpremultiply(row[x]));
  }
  return true;
}

}  // namespace gdip::detail
