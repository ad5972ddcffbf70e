// Images: decoding from streams and files, bitmaps from scans, pixels, rotation, thumbnails,
// frames and their properties, encoders, drawing, image attributes and effects.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_cached_bitmap.h"
#include "platform/gdiplus/gp_effect.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/gdiplus/gp_image.h"
#include "platform/gdiplus/gp_image_attributes.h"
#include "platform/gdiplus/image_codec.h"
#include "platform/win/codepage.h"

namespace gdip {
namespace {

// Decoding runs with the budget of kMaxImagePixels; memory that still cannot be had ends the call
// with OutOfMemory, never with an exception out of the flat interface.
Status image_from_bytes(const std::vector<std::uint8_t>& bytes, GpImage** image) {
  if (image == nullptr) return InvalidParameter;
  *image = nullptr;
  std::optional<detail::DecodedImage> decoded = detail::decode_image(bytes.data(), bytes.size());
  if (!decoded) return bytes.empty() ? InvalidParameter : UnknownImageFormat;
  auto out = std::make_unique<GpImage>(std::move(decoded->frames[0]), decoded->pixel_format, decoded->format);
  for (std::size_t i = 1; i < decoded->frames.size(); ++i) out->m_frames.push_back(std::move(decoded->frames[i]));
  out->m_animated = decoded->animated;
  out->m_delays = std::move(decoded->delays);
  out->m_loop_count = decoded->loop_count;
  out->m_sequence = std::move(decoded->sequence);
  *image = out.release();
  return Ok;
}

Status image_from_stream(win::IStream* stream, GpImage** image) {
  if (stream == nullptr || image == nullptr) return InvalidParameter;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    win::ULONG got = 0;
    win::HRESULT hr = stream->Read(buffer, sizeof buffer, &got);
    if (hr < 0) return Win32Error;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < sizeof buffer) break;
  }
  return image_from_bytes(bytes, image);
}

Status image_from_file(const WCHAR* file, GpImage** image) {
  if (file == nullptr || image == nullptr) return InvalidParameter;
  std::u16string_view name(file);
  std::ifstream in(win::from_utf16(name, win::CP_UTF8), std::ios::binary);
  if (!in) return FileNotFound;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return image_from_bytes(bytes, image);
}

Status encode(GpImage* image, const CLSID* encoder, const EncoderParameters* params, detail::Bytes& out) {
  if (image == nullptr || encoder == nullptr) return InvalidParameter;
  cairo_surface_t* s = image->surface();
  if (*encoder == EncoderClsidPNG) return detail::encode_png(s, out) ? Ok : GenericError;
  if (*encoder == EncoderClsidBMP) return detail::encode_bmp(s, out) ? Ok : GenericError;
  if (*encoder == EncoderClsidJPEG) {
    int quality = 75;
    if (params != nullptr)
      for (UINT i = 0; i < params->Count; ++i) {
        const EncoderParameter& p = params->Parameter[i];
        if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value != nullptr) {
          if (p.Type != EncoderParameterValueTypeLong) return InvalidParameter;
          ULONG q = 0;
          std::memcpy(&q, p.Value, sizeof q);
          if (q > 100) return InvalidParameter;
          quality = static_cast<int>(q);
        }
      }
    return detail::encode_jpeg(s, quality, out) ? Ok : GenericError;
  }
  return FileNotFound;  // GDI+'s answer for an encoder it does not have
}

Status codec_size(UINT* count, UINT* size) {
  if (count == nullptr || size == nullptr) return InvalidParameter;
  const auto& list = detail::encoders();
  std::size_t bytes = list.size() * sizeof(ImageCodecInfo);
  auto text = [](const char16_t* t) { return (std::char_traits<char16_t>::length(t) + 1) * sizeof(WCHAR); };
  for (const auto& e : list)
    bytes += text(e.name) + text(u"") + text(e.description) + text(e.extensions) + text(e.mime) + 2 * e.signature.size();
  *count = static_cast<UINT>(list.size());
  *size = static_cast<UINT>(bytes);
  return Ok;
}

Status codec_list(UINT count, UINT size, ImageCodecInfo* out, DWORD flags) {
  UINT need_count = 0, need_size = 0;
  codec_size(&need_count, &need_size);
  if (out == nullptr) return InvalidParameter;
  if (count != need_count || size != need_size) return GenericError;
  const auto& list = detail::encoders();
  auto* cursor = reinterpret_cast<std::uint8_t*>(out + list.size());
  auto put_text = [&](const char16_t* t) {
    std::size_t n = (std::char_traits<char16_t>::length(t) + 1) * sizeof(WCHAR);
    std::memcpy(cursor, t, n);
    auto* at = reinterpret_cast<const WCHAR*>(cursor);
    cursor += n;
    return at;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    ImageCodecInfo info;
    info.Clsid = e.clsid;
    info.FormatID = e.format;
    info.CodecName = put_text(e.name);
    info.DllName = put_text(u"");
    info.FormatDescription = put_text(e.description);
    info.FilenameExtension = put_text(e.extensions);
    info.MimeType = put_text(e.mime);
    info.Flags = flags | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
    info.Version = 1;
    info.SigCount = 1;
    info.SigSize = static_cast<DWORD>(e.signature.size());
    std::memcpy(cursor, e.signature.data(), e.signature.size());
    info.SigPattern = cursor;
    cursor += e.signature.size();
    std::memset(cursor, 0xFF, e.signature.size());
    info.SigMask = cursor;
    cursor += e.signature.size();
    std::memcpy(static_cast<void*>(out + i), &info, sizeof info);
  }
  return Ok;
}

// The source rectangle of `image` drawn into the parallelogram with corners p[0] (upper left),
// p[1] (upper right) and p[2] (lower left).
Status draw_image(GpGraphics* g, GpImage* image, const GpPointF p[3], REAL sx, REAL sy, REAL sw, REAL sh,
                  const GpImageAttributes* attributes) {
  if (g == nullptr || image == nullptr) return InvalidParameter;
  if (sw == 0 || sh == 0) return InvalidParameter;
  detail::SurfacePtr adjusted;
  cairo_surface_t* source = image->surface();
  if (attributes != nullptr && attributes->changes_colours()) {
    adjusted = attributes->adjust(source);
    source = adjusted.get();
  }
  // Image space -> world: maps (sx, sy) to p0, along x to p1 and along y to p2.
  cairo_matrix_t to_world;
  cairo_matrix_init(&to_world, (p[1].X - p[0].X) / sw, (p[1].Y - p[0].Y) / sw, (p[2].X - p[0].X) / sh,
                    (p[2].Y - p[0].Y) / sh, p[0].X, p[0].Y);
  cairo_matrix_t shift;
  cairo_matrix_init_translate(&shift, -sx, -sy);
  to_world = detail::then(shift, to_world);
  cairo_matrix_t inverse = to_world;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return Ok;  // nothing to draw
  WrapMode wrap = attributes != nullptr ? attributes->m_wrap : WrapModeClamp;
  InterpolationMode mode = g->m_interpolation;
  g->draw(GpGraphics::Layer::Image, [&](cairo_t* cr) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_matrix(pattern, &inverse);
    cairo_pattern_set_extend(pattern, wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                      : wrap == WrapModeClamp ? CAIRO_EXTEND_NONE
                                                              : CAIRO_EXTEND_REFLECT);
    cairo_filter_t filter = CAIRO_FILTER_GOOD;
    if (mode == InterpolationModeNearestNeighbor) filter = CAIRO_FILTER_NEAREST;
    else if (mode == InterpolationModeHighQualityBicubic || mode == InterpolationModeHighQuality ||
             mode == InterpolationModeBicubic)
      filter = CAIRO_FILTER_BEST;
    else if (mode == InterpolationModeLowQuality) filter = CAIRO_FILTER_FAST;
    cairo_pattern_set_filter(pattern, filter);
    cairo_set_source(cr, pattern);
    cairo_move_to(cr, p[0].X, p[0].Y);
    cairo_line_to(cr, p[1].X, p[1].Y);
    cairo_line_to(cr, p[1].X + p[2].X - p[0].X, p[1].Y + p[2].Y - p[0].Y);
    cairo_line_to(cr, p[2].X, p[2].Y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  });
  return Ok;
}

Status draw_image_rect(GpGraphics* g, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx, REAL sy, REAL sw,
                       REAL sh, const GpImageAttributes* attributes) {
  GpPointF p[3] = {{dx, dy}, {dx + dw, dy}, {dx, dy + dh}};
  return draw_image(g, image, p, sx, sy, sw, sh, attributes);
}

}  // namespace

Status GdipLoadImageFromStream(win::IStream* stream, GpImage** image) { return detail::guarded([&]() -> Status { return image_from_stream(stream, image); }); }
Status GdipLoadImageFromStreamICM(win::IStream* stream, GpImage** image) { return detail::guarded([&]() -> Status { return image_from_stream(stream, image); }); }
Status GdipLoadImageFromFile(const WCHAR* file, GpImage** image) { return detail::guarded([&]() -> Status { return image_from_file(file, image); }); }
Status GdipCreateBitmapFromStream(win::IStream* stream, GpBitmap** bitmap) { return detail::guarded([&]() -> Status { return image_from_stream(stream, bitmap); }); }
Status GdipCreateBitmapFromStreamICM(win::IStream* stream, GpBitmap** bitmap) { return detail::guarded([&]() -> Status { return image_from_stream(stream, bitmap); }); }
Status GdipCreateBitmapFromFile(const WCHAR* file, GpBitmap** bitmap) { return detail::guarded([&]() -> Status { return image_from_file(file, bitmap); }); }
Status GdipCreateBitmapFromFileICM(const WCHAR* file, GpBitmap** bitmap) { return detail::guarded([&]() -> Status { return image_from_file(file, bitmap); }); }

Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0, GpBitmap** bitmap) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr) return InvalidParameter;
    *bitmap = nullptr;
    if (width <= 0 || height <= 0) return InvalidParameter;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB &&
        format != PixelFormat24bppRGB)
      return InvalidParameter;
    int bytes_per_pixel = format == PixelFormat24bppRGB ? 3 : 4;
    if (scan0 != nullptr && (stride == 0 || std::abs(static_cast<std::int64_t>(stride)) < std::int64_t{width} * bytes_per_pixel))
      return InvalidParameter;
    detail::SurfacePtr surface = detail::make_surface(width, height);
    if (!surface) return OutOfMemory;
    if (scan0 != nullptr) {
      // The scan lines are copied: the bitmap keeps its own premultiplied pixels.
      for (int y = 0; y < height; ++y) {
        const BYTE* in = scan0 + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint32_t* out = detail::surface_row(surface.get(), y);
        for (int x = 0; x < width; ++x) {
          if (bytes_per_pixel == 3) {
            out[x] = 0xFF000000u | (ARGB{in[x * 3 + 2]} << 16) | (ARGB{in[x * 3 + 1]} << 8) | in[x * 3];
            continue;
          }
          std::uint32_t v;
          std::memcpy(&v, in + x * 4, 4);
          out[x] = format == PixelFormat32bppARGB ? detail::premultiply(v)
                   : format == PixelFormat32bppRGB ? (v | 0xFF000000u)
                                                   : v;
        }
      }
    } else if (format == PixelFormat32bppRGB || format == PixelFormat24bppRGB) {
      for (int y = 0; y < height; ++y) std::fill_n(detail::surface_row(surface.get(), y), width, 0xFF000000u);
    }
    cairo_surface_mark_dirty(surface.get());
    *bitmap = new (std::nothrow) GpImage(std::move(surface), format, ImageFormatMemoryBMP);
    return *bitmap != nullptr ? Ok : OutOfMemory;
  });
}

Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* graphics, GpBitmap** bitmap) {
  return detail::guarded([&]() -> Status {
    if (graphics == nullptr) return InvalidParameter;
    return GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, bitmap);
  });
}

Status GdipCloneImage(GpImage* image, GpImage** clone) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || clone == nullptr) return InvalidParameter;
    auto* out = new (std::nothrow) GpImage(detail::copy_surface(image->m_frames[0].get()), image->m_pixel_format, image->m_raw_format);
    if (out == nullptr) return OutOfMemory;
    for (std::size_t i = 1; i < image->m_frames.size(); ++i) out->m_frames.push_back(detail::copy_surface(image->m_frames[i].get()));
    out->m_active = image->m_active;
    out->m_animated = image->m_animated;
    out->m_delays = image->m_delays;
    out->m_loop_count = image->m_loop_count;
    out->m_sequence = image->m_sequence;
    out->m_sequence_frame = image->m_sequence_frame;
    *clone = out;
    return Ok;
  });
}

Status GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source, GpBitmap** clone) {
  return detail::guarded([&]() -> Status {
    if (source == nullptr || clone == nullptr) return InvalidParameter;
    *clone = nullptr;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > source->width() - x || height > source->height() - y)
      return InvalidParameter;
    detail::SurfacePtr part = detail::copy_surface_area(source->surface(), x, y, width, height);
    if (!part) return OutOfMemory;
    if (format == PixelFormat32bppRGB || format == PixelFormat24bppRGB) {
      for (int row = 0; row < height; ++row) {
        std::uint32_t* p = detail::surface_row(part.get(), row);
        for (int col = 0; col < width; ++col) p[col] = detail::unpremultiply(p[col]) | 0xFF000000u;
      }
      cairo_surface_mark_dirty(part.get());
    }
    *clone = new (std::nothrow) GpImage(std::move(part), format, ImageFormatMemoryBMP);
    return *clone != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* source, GpBitmap** clone) {
  return detail::guarded([&]() -> Status {
    return GdipCloneBitmapAreaI(static_cast<INT>(std::lround(x)), static_cast<INT>(std::lround(y)),
                                static_cast<INT>(std::lround(width)), static_cast<INT>(std::lround(height)), format, source, clone);
  });
}

Status GdipDisposeImage(GpImage* image) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr) return InvalidParameter;
    delete image;
    return Ok;
  });
}

Status GdipGetImageWidth(GpImage* image, UINT* width) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || width == nullptr) return InvalidParameter;
    *width = static_cast<UINT>(image->width());
    return Ok;
  });
}
Status GdipGetImageHeight(GpImage* image, UINT* height) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || height == nullptr) return InvalidParameter;
    *height = static_cast<UINT>(image->height());
    return Ok;
  });
}
Status GdipGetImageDimension(GpImage* image, REAL* width, REAL* height) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || width == nullptr || height == nullptr) return InvalidParameter;
    *width = static_cast<REAL>(image->width());
    *height = static_cast<REAL>(image->height());
    return Ok;
  });
}
Status GdipGetImageBounds(GpImage* image, GpRectF* bounds, GpUnit* unit) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || bounds == nullptr || unit == nullptr) return InvalidParameter;
    *bounds = {0, 0, static_cast<REAL>(image->width()), static_cast<REAL>(image->height())};
    *unit = UnitPixel;
    return Ok;
  });
}
Status GdipGetImageType(GpImage* image, ImageType* type) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || type == nullptr) return InvalidParameter;
    *type = ImageTypeBitmap;
    return Ok;
  });
}
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || format == nullptr) return InvalidParameter;
    *format = image->m_pixel_format;
    return Ok;
  });
}
Status GdipGetImageRawFormat(GpImage* image, GUID* format) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || format == nullptr) return InvalidParameter;
    *format = image->m_raw_format;
    return Ok;
  });
}
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* dpi) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || dpi == nullptr) return InvalidParameter;
    *dpi = 96;
    return Ok;
  });
}
Status GdipGetImageVerticalResolution(GpImage* image, REAL* dpi) { return detail::guarded([&]() -> Status { return GdipGetImageHorizontalResolution(image, dpi); }); }

Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* colour) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr || colour == nullptr) return InvalidParameter;
    if (x < 0 || y < 0 || x >= bitmap->width() || y >= bitmap->height()) return InvalidParameter;
    *colour = bitmap->pixel(x, y);
    return Ok;
  });
}
Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB colour) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr) return InvalidParameter;
    if (x < 0 || y < 0 || x >= bitmap->width() || y >= bitmap->height()) return InvalidParameter;
    bitmap->set_pixel(x, y, colour);
    return Ok;
  });
}

namespace {

// Locked areas: a copy in the requested format (in the caller's buffer with
// ImageLockModeUserInputBuf), written back on unlock when writing.
struct LockState {
  GpRect rect;
  UINT flags;
  PixelFormat format;
  std::vector<std::uint32_t> pixels;
  std::uint8_t* scan0;
  INT stride;

  std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(scan0 + static_cast<std::ptrdiff_t>(y) * stride); }
};

}  // namespace

Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr || data == nullptr) return InvalidParameter;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB)
      return InvalidParameter;
    GpRect r = rect != nullptr ? *rect : GpRect{0, 0, bitmap->width(), bitmap->height()};
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.Width > bitmap->width() - r.X ||
        r.Height > bitmap->height() - r.Y)
      return InvalidParameter;
    if (bitmap->m_locked) return WrongState;
    const bool user_buffer = (flags & ImageLockModeUserInputBuf) != 0;
    if (user_buffer && (data->Scan0 == nullptr || data->Stride < 0 || data->Stride / 4 < r.Width))
      return InvalidParameter;
    auto* state = new (std::nothrow) LockState{r, flags, format, {}, nullptr, 0};
    if (state == nullptr) return OutOfMemory;
    if (user_buffer) {
      state->scan0 = static_cast<std::uint8_t*>(data->Scan0);
      state->stride = data->Stride;
    } else {
      try {
        state->pixels.resize(static_cast<std::size_t>(r.Width) * r.Height);
      } catch (const std::bad_alloc&) {
        delete state;
        return OutOfMemory;
      }
      state->scan0 = reinterpret_cast<std::uint8_t*>(state->pixels.data());
      state->stride = r.Width * 4;
    }
    cairo_surface_flush(bitmap->surface());
    // A write-only lock of the caller's buffer leaves the buffer as the caller filled it: its
    // pixels are what the unlock writes.
    const bool fill_buffer = !user_buffer || (flags & ImageLockModeRead) != 0;
    if (fill_buffer) {
      for (int y = 0; y < r.Height; ++y) {
        const std::uint32_t* in = detail::surface_row(bitmap->surface(), r.Y + y) + r.X;
        std::uint32_t* out = state->row(y);
        for (int x = 0; x < r.Width; ++x)
          out[x] = format == PixelFormat32bppPARGB ? in[x]
                   : format == PixelFormat32bppRGB ? (detail::unpremultiply(in[x]) | 0xFF000000u)
                                                   : detail::unpremultiply(in[x]);
      }
    }
    bitmap->m_locked = true;
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    data->Stride = state->stride;
    data->PixelFormat = format;
    data->Scan0 = state->scan0;
    data->Reserved = reinterpret_cast<std::uintptr_t>(state);
    return Ok;
  });
}

Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr || data == nullptr || data->Reserved == 0) return InvalidParameter;
    auto* state = reinterpret_cast<LockState*>(data->Reserved);
    if ((state->flags & ImageLockModeWrite) != 0) {
      const GpRect& r = state->rect;
      for (int y = 0; y < r.Height; ++y) {
        std::uint32_t* out = detail::surface_row(bitmap->surface(), r.Y + y) + r.X;
        const std::uint32_t* in = state->row(y);
        for (int x = 0; x < r.Width; ++x)
          out[x] = state->format == PixelFormat32bppPARGB ? in[x]
                   : state->format == PixelFormat32bppRGB ? (in[x] | 0xFF000000u)
                                                          : detail::premultiply(in[x]);
      }
      cairo_surface_mark_dirty(bitmap->surface());
    }
    delete state;
    bitmap->m_locked = false;
    data->Reserved = 0;
    data->Scan0 = nullptr;
    return Ok;
  });
}

Status GdipImageRotateFlip(GpImage* image, RotateFlipType type) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || type < RotateNoneFlipNone || type > Rotate270FlipX) return InvalidParameter;
    int w = image->width(), h = image->height();
    int turns = type & 3;  // quarter turns clockwise
    bool flip = type >= RotateNoneFlipX;
    int ow = turns % 2 == 0 ? w : h, oh = turns % 2 == 0 ? h : w;
    detail::SurfacePtr out = detail::make_surface(ow, oh);
    if (!out) return OutOfMemory;
    cairo_surface_t* in = image->surface();
    cairo_surface_flush(in);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = detail::surface_row(in, y);
      for (int x = 0; x < w; ++x) {
        int nx = x, ny = y;
        switch (turns) {
          case 1: nx = h - 1 - y; ny = x; break;
          case 2: nx = w - 1 - x; ny = h - 1 - y; break;
          case 3: nx = y; ny = w - 1 - x; break;
          default: break;
        }
        if (flip) nx = ow - 1 - nx;
        detail::surface_row(out.get(), ny)[nx] = row[x];
      }
    }
    cairo_surface_mark_dirty(out.get());
    image->replace_surface(std::move(out));
    return Ok;
  });
}

Status GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail, GetThumbnailImageAbort, void*) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || thumbnail == nullptr) return InvalidParameter;
    if (width == 0 && height == 0) width = height = 120;
    if (width == 0 || height == 0) return OutOfMemory;
    detail::SurfacePtr out = detail::make_surface(static_cast<int>(width), static_cast<int>(height));
    if (!out) return OutOfMemory;
    cairo_t* cr = cairo_create(out.get());
    cairo_scale(cr, static_cast<double>(width) / image->width(), static_cast<double>(height) / image->height());
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image->width(), image->height());
    cairo_fill(cr);
    cairo_destroy(cr);
    *thumbnail = new (std::nothrow) GpImage(std::move(out), PixelFormat32bppPARGB, ImageFormatMemoryBMP);
    return *thumbnail != nullptr ? Ok : OutOfMemory;
  });
}

Status GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || count == nullptr) return InvalidParameter;
    *count = 1;
    return Ok;
  });
}
Status GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensions, UINT count) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || dimensions == nullptr || count != 1) return InvalidParameter;
    dimensions[0] = image->m_animated || image->m_raw_format == ImageFormatGIF ? FrameDimensionTime : FrameDimensionPage;
    return Ok;
  });
}
Status GdipImageGetFrameCount(GpImage* image, const GUID* dimension, UINT* count) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || dimension == nullptr || count == nullptr) return InvalidParameter;
    GUID own;
    GdipImageGetFrameDimensionsList(image, &own, 1);
    if (!(*dimension == own)) return InvalidParameter;
    *count = static_cast<UINT>(image->frame_count());
    return Ok;
  });
}
Status GdipImageSelectActiveFrame(GpImage* image, const GUID* dimension, UINT index) {
  return detail::guarded([&]() -> Status {
    UINT count = 0;
    Status s = GdipImageGetFrameCount(image, dimension, &count);
    if (s != Ok) return s;
    if (index >= count) return InvalidParameter;
    return image->select_frame(index) ? Ok : OutOfMemory;
  });
}

namespace {

struct Property {
  PROPID id;
  WORD type;
  std::vector<std::uint8_t> value;
};

std::vector<Property> properties_of(const GpImage* image) {
  std::vector<Property> out;
  if (image->m_raw_format == ImageFormatGIF && !image->m_delays.empty()) {
    Property delays{PropertyTagFrameDelay, PropertyTagTypeLong, {}};
    delays.value.resize(image->m_delays.size() * 4);
    std::memcpy(delays.value.data(), image->m_delays.data(), delays.value.size());
    out.push_back(std::move(delays));
    Property loops{PropertyTagLoopCount, PropertyTagTypeShort, {}};
    loops.value = {static_cast<std::uint8_t>(image->m_loop_count), static_cast<std::uint8_t>(image->m_loop_count >> 8)};
    out.push_back(std::move(loops));
  }
  return out;
}

}  // namespace

Status GdipGetPropertyCount(GpImage* image, UINT* count) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || count == nullptr) return InvalidParameter;
    *count = static_cast<UINT>(properties_of(image).size());
    return Ok;
  });
}
Status GdipGetPropertyIdList(GpImage* image, UINT count, PROPID* ids) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || ids == nullptr) return InvalidParameter;
    auto props = properties_of(image);
    if (count != props.size()) return InvalidParameter;
    for (std::size_t i = 0; i < props.size(); ++i) ids[i] = props[i].id;
    return Ok;
  });
}
Status GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || size == nullptr) return InvalidParameter;
    for (const Property& p : properties_of(image))
      if (p.id == id) {
        *size = static_cast<UINT>(sizeof(PropertyItem) + p.value.size());
        return Ok;
      }
    return PropertyNotFound;
  });
}
Status GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* item) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || item == nullptr) return InvalidParameter;
    for (const Property& p : properties_of(image))
      if (p.id == id) {
        if (size != sizeof(PropertyItem) + p.value.size()) return InvalidParameter;
        auto* value = reinterpret_cast<std::uint8_t*>(item + 1);
        std::memcpy(value, p.value.data(), p.value.size());
        item->id = id;
        item->length = static_cast<ULONG>(p.value.size());
        item->type = p.type;
        item->value = value;
        return Ok;
      }
    return PropertyNotFound;
  });
}

Status GdipGetImageEncodersSize(UINT* count, UINT* size) { return detail::guarded([&]() -> Status { return codec_size(count, size); }); }
Status GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  return detail::guarded([&]() -> Status {
    return codec_list(count, size, encoders, ImageCodecFlagsEncoder);
  });
}
Status GdipGetImageDecodersSize(UINT* count, UINT* size) { return detail::guarded([&]() -> Status { return codec_size(count, size); }); }
Status GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders) {
  return detail::guarded([&]() -> Status {
    return codec_list(count, size, decoders, ImageCodecFlagsDecoder);
  });
}

Status GdipSaveImageToStream(GpImage* image, win::IStream* stream, const CLSID* encoder, const EncoderParameters* params) {
  return detail::guarded([&]() -> Status {
    if (stream == nullptr) return InvalidParameter;
    detail::Bytes bytes;
    Status s = encode(image, encoder, params, bytes);
    if (s != Ok) return s;
    win::ULONG written = 0;
    if (stream->Write(bytes.data(), static_cast<win::ULONG>(bytes.size()), &written) < 0 || written != bytes.size())
      return Win32Error;
    return Ok;
  });
}

Status GdipSaveImageToFile(GpImage* image, const WCHAR* file, const CLSID* encoder, const EncoderParameters* params) {
  return detail::guarded([&]() -> Status {
    if (file == nullptr) return InvalidParameter;
    detail::Bytes bytes;
    Status s = encode(image, encoder, params, bytes);
    if (s != Ok) return s;
    std::ofstream out(win::from_utf16(std::u16string_view(file), win::CP_UTF8), std::ios::binary | std::ios::trunc);
    if (!out) return Win32Error;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? Ok : Win32Error;
  });
}

Status GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cached) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr || graphics == nullptr || cached == nullptr) return InvalidParameter;
    *cached = new (std::nothrow) GpCachedBitmap(detail::copy_surface(bitmap->surface()));
    return *cached != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipDeleteCachedBitmap(GpCachedBitmap* cached) {
  return detail::guarded([&]() -> Status {
    if (cached == nullptr) return InvalidParameter;
    delete cached;
    return Ok;
  });
}

Status GdipDrawImage(GpGraphics* g, GpImage* image, REAL x, REAL y) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr) return InvalidParameter;
    REAL w = static_cast<REAL>(image->width()), h = static_cast<REAL>(image->height());
    return draw_image_rect(g, image, x, y, w, h, 0, 0, w, h, nullptr);
  });
}
Status GdipDrawImageI(GpGraphics* g, GpImage* image, INT x, INT y) {
  return detail::guarded([&]() -> Status {
    return GdipDrawImage(g, image, static_cast<REAL>(x), static_cast<REAL>(y));
  });
}
Status GdipDrawImageRect(GpGraphics* g, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr) return InvalidParameter;
    return draw_image_rect(g, image, x, y, width, height, 0, 0, static_cast<REAL>(image->width()),
                           static_cast<REAL>(image->height()), nullptr);
  });
}
Status GdipDrawImageRectI(GpGraphics* g, GpImage* image, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipDrawImageRect(g, image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}
Status GdipDrawImagePoints(GpGraphics* g, GpImage* image, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr) return InvalidParameter;
    return GdipDrawImagePointsRect(g, image, points, count, 0, 0, static_cast<REAL>(image->width()),
                                   static_cast<REAL>(image->height()), UnitPixel, nullptr, nullptr, nullptr);
  });
}
Status GdipDrawImagePointsI(GpGraphics* g, GpImage* image, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count != 3) return InvalidParameter;
    auto p = detail::to_float(points, count);
    return GdipDrawImagePoints(g, image, p.data(), count);
  });
}
Status GdipDrawImagePointRect(GpGraphics* g, GpImage* image, REAL x, REAL y, REAL sx, REAL sy, REAL sw, REAL sh, GpUnit) {
  return detail::guarded([&]() -> Status {
    return draw_image_rect(g, image, x, y, sw, sh, sx, sy, sw, sh, nullptr);
  });
}
Status GdipDrawImagePointRectI(GpGraphics* g, GpImage* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, GpUnit unit) {
  return detail::guarded([&]() -> Status {
    return GdipDrawImagePointRect(g, image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(sx),
                                  static_cast<REAL>(sy), static_cast<REAL>(sw), static_cast<REAL>(sh), unit);
  });
}
Status GdipDrawImageRectRect(GpGraphics* g, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx, REAL sy,
                             REAL sw, REAL sh, GpUnit, const GpImageAttributes* attributes, DrawImageAbort, void*) {
  return detail::guarded([&]() -> Status {
    return draw_image_rect(g, image, dx, dy, dw, dh, sx, sy, sw, sh, attributes);
  });
}
Status GdipDrawImageRectRectI(GpGraphics* g, GpImage* image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy, INT sw,
                              INT sh, GpUnit unit, const GpImageAttributes* attributes, DrawImageAbort callback,
                              void* data) {
  return detail::guarded([&]() -> Status {
    return GdipDrawImageRectRect(g, image, static_cast<REAL>(dx), static_cast<REAL>(dy), static_cast<REAL>(dw),
                                 static_cast<REAL>(dh), static_cast<REAL>(sx), static_cast<REAL>(sy), static_cast<REAL>(sw),
                                 static_cast<REAL>(sh), unit, attributes, callback, data);
  });
}
Status GdipDrawImagePointsRect(GpGraphics* g, GpImage* image, const GpPointF* points, INT count, REAL sx, REAL sy,
                               REAL sw, REAL sh, GpUnit, const GpImageAttributes* attributes, DrawImageAbort, void*) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || (count != 3 && count != 4)) return InvalidParameter;
    return draw_image(g, image, points, sx, sy, sw, sh, attributes);
  });
}
Status GdipDrawImagePointsRectI(GpGraphics* g, GpImage* image, const GpPoint* points, INT count, INT sx, INT sy,
                                INT sw, INT sh, GpUnit unit, const GpImageAttributes* attributes,
                                DrawImageAbort callback, void* data) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || (count != 3 && count != 4)) return InvalidParameter;
    auto p = detail::to_float(points, count);
    return GdipDrawImagePointsRect(g, image, p.data(), count, static_cast<REAL>(sx), static_cast<REAL>(sy),
                                   static_cast<REAL>(sw), static_cast<REAL>(sh), unit, attributes, callback, data);
  });
}
Status GdipDrawCachedBitmap(GpGraphics* g, GpCachedBitmap* cached, INT x, INT y) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || cached == nullptr) return InvalidParameter;
    // A cached bitmap keeps to whole pixels: only the translation of the world transform counts.
    double ox = g->m_world.x0 + x, oy = g->m_world.y0 + y;
    cairo_matrix_t saved = g->m_world;
    cairo_matrix_init_identity(&g->m_world);
    g->draw(GpGraphics::Layer::Image, [&](cairo_t* cr) {
      cairo_set_source_surface(cr, cached->m_pixels.get(), std::round(ox), std::round(oy));
      cairo_paint(cr);
    });
    g->m_world = saved;
    return Ok;
  });
}

// Image attributes.
Status GdipCreateImageAttributes(GpImageAttributes** attributes) {
  return detail::guarded([&]() -> Status {
    if (attributes == nullptr) return InvalidParameter;
    *attributes = new (std::nothrow) GpImageAttributes();
    return *attributes != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone) {
  return detail::guarded([&]() -> Status {
    if (attributes == nullptr || clone == nullptr) return InvalidParameter;
    *clone = new (std::nothrow) GpImageAttributes(*attributes);
    return *clone != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  return detail::guarded([&]() -> Status {
    if (attributes == nullptr) return InvalidParameter;
    delete attributes;
    return Ok;
  });
}
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                         const ColorMatrix* matrix, const ColorMatrix*, ColorMatrixFlags flags) {
  return detail::guarded([&]() -> Status {
    if (attributes == nullptr || type < ColorAdjustTypeDefault || type > ColorAdjustTypeText) return InvalidParameter;
    // Images are drawn with the bitmap (or default) adjustment; the others do not apply to them.
    if (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap) return Ok;
    if (enable == 0) {
      attributes->m_matrix.reset();
      return Ok;
    }
    if (matrix == nullptr || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray) return InvalidParameter;
    attributes->m_matrix = *matrix;
    attributes->m_matrix_flags = flags;
    return Ok;
  });
}
Status GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB colour, BOOL) {
  return detail::guarded([&]() -> Status {
    if (attributes == nullptr || wrap < WrapModeTile || wrap > WrapModeClamp) return InvalidParameter;
    attributes->m_wrap = wrap;
    attributes->m_wrap_colour = colour;
    return Ok;
  });
}

// Effects.
Status GdipCreateEffect(const GUID guid, GpEffect** effect) {
  return detail::guarded([&]() -> Status {
    if (effect == nullptr) return InvalidParameter;
    *effect = nullptr;
    if (!(guid == HueSaturationLightnessEffectGuid)) return NotImplemented;
    *effect = new (std::nothrow) GpEffect();
    return *effect != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipDeleteEffect(GpEffect* effect) {
  return detail::guarded([&]() -> Status {
    if (effect == nullptr) return InvalidParameter;
    delete effect;
    return Ok;
  });
}
Status GdipSetEffectParameters(GpEffect* effect, const void* params, UINT size) {
  return detail::guarded([&]() -> Status {
    if (effect == nullptr || params == nullptr || size != sizeof(HueSaturationLightnessParams)) return InvalidParameter;
    HueSaturationLightnessParams p;
    std::memcpy(&p, params, sizeof p);
    if (p.hueLevel < -180 || p.hueLevel > 180 || p.saturationLevel < -100 || p.saturationLevel > 100 ||
        p.lightnessLevel < -100 || p.lightnessLevel > 100)
      return InvalidParameter;
    effect->m_params = p;
    return Ok;
  });
}
Status GdipGetEffectParameters(GpEffect* effect, UINT* size, void* params) {
  return detail::guarded([&]() -> Status {
    if (effect == nullptr || size == nullptr || params == nullptr) return InvalidParameter;
    if (*size < sizeof(HueSaturationLightnessParams)) return InsufficientBuffer;
    std::memcpy(params, &effect->m_params, sizeof effect->m_params);
    *size = sizeof effect->m_params;
    return Ok;
  });
}
Status GdipBitmapApplyEffect(GpBitmap* bitmap, GpEffect* effect, win::RECT* area, BOOL, void**, INT*) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr || effect == nullptr) return InvalidParameter;
    if (area == nullptr) {
      effect->apply(*bitmap, nullptr);
    } else {
      // Kept within the bitmap first, so that no side's distance overflows.
      int left = std::clamp<int>(area->left, 0, bitmap->width()), top = std::clamp<int>(area->top, 0, bitmap->height());
      int right = std::clamp<int>(area->right, left, bitmap->width());
      int bottom = std::clamp<int>(area->bottom, top, bitmap->height());
      GpRect r{left, top, right - left, bottom - top};
      effect->apply(*bitmap, &r);
    }
    return Ok;
  });
}

}  // namespace gdip
