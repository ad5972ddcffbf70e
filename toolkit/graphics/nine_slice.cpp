#include "toolkit/graphics/nine_slice.h"

#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {

namespace {

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

Size image_size(gdip::GpImage* image) {
  const ImageSize s = image_size_of(image);
  return {static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height)};
}

}  // namespace

bool is_skin_marker(gdip::GpBitmap* bitmap, std::int32_t x, std::int32_t y) {
  const Size s = image_size(bitmap);
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return false;
  gdip::ARGB colour = 0;
  return gdip::GdipBitmapGetPixel(bitmap, x, y, &colour) == gdip::Ok && colour == SKIN_MARKER_COLOUR;
}

void draw_nine_slice(Canvas& canvas, gdip::GpImage* image, std::optional<std::int32_t> x_given,
                     std::optional<std::int32_t> y_given, std::int32_t width, std::int32_t height,
                     const Int4Record& margins) {
  const Size s = image_size(image);
  const std::int32_t x = x_given.value_or(0), y = y_given.value_or(0);
  const std::int32_t l = margins.a, t = margins.b, r = margins.c, b = margins.d;
  const std::int32_t W = s.width, H = s.height;
  struct Part {
    std::int32_t dx, dy, dw, dh, sx, sy, sw, sh;
  };
  const Part parts[] = {
      {x, y, l, t, 0, 0, l, t},
      {x + l, y, width - (l + r), t, l, 0, W - (l + r), t},
      {x + width - r, y, r, t, W - r, 0, r, t},
      {x, y + t, l, height - (t + b), 0, t, l, H - (t + b)},
      {x + l, y + t, width - (l + r), height - (t + b), l, t, W - (l + r), H - (t + b)},
      {x + width - r, y + t, r, height - (t + b), W - r, t, r, H - (t + b)},
      {x, y + height - b, l, b, 0, H - b, l, b},
      {x + l, y + height - b, width - (l + r), b, l, H - b, W - (l + r), b},
      {x + width - r, y + height - b, r, b, W - r, H - b, r, b},
  };
  for (const Part& p : parts)
    canvas.draw_image_part_scaled_i(image, p.dx, p.dy, p.dw, p.dh, p.sx, p.sy, p.sw, p.sh, gdip::UnitPixel);
}

void cut_corner_pieces(const Bytes& bytes, float a, std::vector<RectF>& pieces) {
  GdipImage image;
  image.load_from_stream(bytes);
  const Size s = image_size(image.handle());
  const auto W = static_cast<float>(s.width);
  const auto H = static_cast<float>(s.height);
  pieces.assign(9, RectF{});
  pieces[0] = {0, 0, a, a};
  pieces[1] = {W - a, 0, a, a};
  pieces[2] = {0, H - a, a, a};
  pieces[3] = {W - a, H - a, a, a};
  pieces[4] = {0, a, a, H - 2 * a};
  pieces[5] = {a, 0, W - 2 * a, a};
  pieces[6] = {W - a, a, a, H - 2 * a};
  pieces[7] = {a, H - a, W - 2 * a, a};
  pieces[8] = {a, a, W - 2 * a, H - 2 * a};
  image.dispose();
}

std::int32_t draw_corner_nine_slice(Canvas& canvas, const Bytes& bytes, std::vector<RectF>& pieces, std::int32_t a,
                                    const RectF& size) {
  if (pieces.size() <= 8 && a <= 0) return 0;
  if (a > 0 && pieces.size() < 9) cut_corner_pieces(bytes, static_cast<float>(a), pieces);
  GdipImage image;
  image.load_from_stream(bytes);
  gdip::GpImageAttributes* attributes = nullptr;
  gdip::GdipCreateImageAttributes(&attributes);
  auto trunc = [](double v) { return static_cast<std::int32_t>(v); };
  const double wt = size.width, ht = size.height;
  auto corner = [&](const RectF& p, std::int32_t x, std::int32_t y) {
    canvas.draw_image_part_i(image.handle(), x, y, trunc(p.x), trunc(p.y), trunc(p.width), trunc(p.height));
  };
  corner(pieces[0], 0, 0);
  corner(pieces[1], trunc(wt - a), 0);
  corner(pieces[2], 0, trunc(ht - a));
  corner(pieces[3], trunc(wt - a), trunc(ht - a));
  gdip::GdipSetImageAttributesWrapMode(attributes, gdip::WrapModeTile, 0, 0);
  auto stretched = [&](const RectF& p, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    canvas.draw_image_part_scaled_i(image.handle(), x, y, w, h, trunc(p.x), trunc(p.y), trunc(p.width),
                                    trunc(p.height), gdip::UnitPixel, attributes);
  };
  stretched(pieces[4], 0, a, a, trunc(ht - 2 * a));
  stretched(pieces[5], a, 0, trunc(wt - 2 * a), a);
  stretched(pieces[6], trunc(wt - a), a, a, trunc(ht - 2 * a));
  stretched(pieces[7], a, trunc(ht - a), trunc(wt - 2 * a), a);
  stretched(pieces[8], a, a, trunc(wt - 2 * a), trunc(ht - 2 * a));
  gdip::GdipDisposeImageAttributes(attributes);
  image.dispose();
  return 1;
}

void draw_banded_image(gdip::GpGraphics* graphics, gdip::GpImage* image, float x, float y, float width, float height,
                       std::int32_t bx, std::int32_t by, std::int32_t bw, std::int32_t bh,
                       std::optional<std::int32_t> unit_given, gdip::GpImageAttributes* given) {
  const auto unit = static_cast<gdip::GpUnit>(unit_given.value_or(gdip::UnitPixel));
  gdip::GpImageAttributes* made = nullptr;
  if (given == nullptr) {
    gdip::GdipCreateImageAttributes(&made);
    gdip::GdipSetImageAttributesWrapMode(made, gdip::WrapModeTile, 0, 0);
  }
  gdip::GpImageAttributes* attributes = given != nullptr ? given : made;
  gdip::GdipSetSmoothingMode(graphics, gdip::SmoothingModeAntiAlias);
  gdip::GdipSetCompositingQuality(graphics, gdip::CompositingQualityAssumeLinear);
  const Size s = image_size(image);
  const std::int32_t W = s.width, H = s.height;
  const std::int32_t R = W - bx - bw;
  const std::int32_t Bt = H - by - bh;
  auto t = [](double v) { return static_cast<std::int32_t>(v); };
  const std::int32_t X = t(x), Y = t(y), middle_x = t(x + bx), middle_y = t(y + by);
  const std::int32_t mw = t(width - bx - R);
  const std::int32_t mh = t(height - by - Bt);
  const std::int32_t right = t(x + width - R);
  const std::int32_t bottom = t(y + height - Bt);
  auto stretched = [&](std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh, std::int32_t sx,
                       std::int32_t sy, std::int32_t sw, std::int32_t sh) {
    gdip::GdipDrawImageRectRectI(graphics, image, dx, dy, dw, dh, sx, sy, sw, sh, unit, attributes, nullptr, nullptr);
  };
  auto natural = [&](std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                     std::int32_t sh) { gdip::GdipDrawImagePointRectI(graphics, image, dx, dy, sx, sy, sw, sh, unit); };
  stretched(X, Y, bx, by, 0, 0, bx, by);
  natural(middle_x, Y, bx, 0, mw, by);
  stretched(right, Y, R, by, W - R, 0, R, by);
  stretched(X, middle_y, bx, mh, 0, by, bx, bh);
  natural(middle_x, middle_y, bx, by, mw, mh);
  stretched(right, middle_y, R, mh, W - R, by, R, bh);
  stretched(X, bottom, bx, Bt, 0, H - Bt, bx, Bt);
  natural(middle_x, bottom, bx, H - Bt, mw, Bt);
  stretched(right, bottom, R, Bt, W - R, H - Bt, R, Bt);
  // Only the attributes made here are given back; the caller's stay the caller's.
  if (made != nullptr) gdip::GdipDisposeImageAttributes(made);
}

}  // namespace toolkit
