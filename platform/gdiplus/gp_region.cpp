#include "platform/gdiplus/gp_region.h"

#include <algorithm>
#include <cstdlib>

namespace gdip {
namespace {

constexpr REAL kHuge = 4194304.0f;

std::vector<std::uint8_t> coverage_of(cairo_surface_t* a8) {
  int w = cairo_image_surface_get_width(a8), h = cairo_image_surface_get_height(a8);
  int stride = cairo_image_surface_get_stride(a8);
  cairo_surface_flush(a8);
  const unsigned char* data = cairo_image_surface_get_data(a8);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride, w, out.begin() + static_cast<std::ptrdiff_t>(y) * w);
  return out;
}

}  // namespace

void GpRegion::set_infinite() { m_elements.assign(1, Element{}); }

void GpRegion::set_empty() {
  Element e;
  e.kind = Kind::Empty;
  m_elements.assign(1, e);
}

void GpRegion::combine(Element element) {
  if (element.mode == CombineModeReplace) m_elements.clear();
  if (m_elements.empty()) element.mode = CombineModeReplace;
  m_elements.push_back(std::move(element));
}

void GpRegion::combine_path(const GpPath& path, CombineMode mode) {
  Element e;
  e.mode = mode;
  e.kind = Kind::Path;
  e.path = path;
  combine(std::move(e));
}

void GpRegion::combine_rect(const GpRectF& rect, CombineMode mode) {
  GpPath path;
  // A rectangle of negative size is taken as the same area turned around.
  REAL x = std::min(rect.X, rect.X + rect.Width), y = std::min(rect.Y, rect.Y + rect.Height);
  path.add_rectangle(x, y, std::abs(rect.Width), std::abs(rect.Height));
  combine_path(path, mode);
}

void GpRegion::combine_region(const GpRegion& other, CombineMode mode) {
  Element e;
  e.mode = mode;
  e.kind = Kind::Region;
  e.region = std::make_shared<GpRegion>(other);
  combine(std::move(e));
}

void GpRegion::transform(const cairo_matrix_t& m) {
  for (Element& e : m_elements) {
    if (e.kind == Kind::Path) e.path.transform(m);
    if (e.kind == Kind::Region) {
      auto copy = std::make_shared<GpRegion>(*e.region);
      copy->transform(m);
      e.region = copy;
    }
  }
}

bool GpRegion::is_infinite() const { return m_elements.size() == 1 && m_elements[0].kind == Kind::Infinite; }

namespace {

// An axis-aligned rectangle path as added by add_rectangle: four corners, closed.
std::optional<GpRectF> rectangle_of(const GpPath& path) {
  if (path.m_points.size() != 4 || (path.m_types.back() & PathPointTypeCloseSubpath) == 0) return std::nullopt;
  const auto& p = path.m_points;
  bool across = p[0].Y == p[1].Y && p[1].X == p[2].X && p[2].Y == p[3].Y && p[3].X == p[0].X;
  bool down = p[0].X == p[1].X && p[1].Y == p[2].Y && p[2].X == p[3].X && p[3].Y == p[0].Y;
  if (!across && !down) return std::nullopt;
  REAL x0 = std::min({p[0].X, p[1].X, p[2].X}), x1 = std::max({p[0].X, p[1].X, p[2].X});
  REAL y0 = std::min({p[0].Y, p[1].Y, p[2].Y}), y1 = std::max({p[0].Y, p[1].Y, p[2].Y});
  return GpRectF{x0, y0, x1 - x0, y1 - y0};
}

GpRectF intersect(const GpRectF& a, const GpRectF& b) {
  REAL x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  REAL x1 = std::min(a.X + a.Width, b.X + b.Width), y1 = std::min(a.Y + a.Height, b.Y + b.Height);
  return {x0, y0, std::max<REAL>(0, x1 - x0), std::max<REAL>(0, y1 - y0)};
}

}  // namespace

std::optional<GpRectF> GpRegion::as_rectangle() const {
  const GpRectF everything{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
  std::optional<GpRectF> state;
  for (const Element& e : m_elements) {
    std::optional<GpRectF> shape;
    switch (e.kind) {
      case Kind::Infinite: shape = everything; break;
      case Kind::Empty: shape = GpRectF{}; break;
      case Kind::Path: shape = rectangle_of(e.path); break;
      case Kind::Region: shape = e.region->as_rectangle(); break;
    }
    if (!shape) return std::nullopt;
    bool nothing_yet = state && (state->Width <= 0 || state->Height <= 0);
    if (e.mode == CombineModeReplace || (e.mode == CombineModeUnion && nothing_yet)) state = shape;
    else if (e.mode == CombineModeIntersect && state) state = intersect(*state, *shape);
    else return std::nullopt;
  }
  return state;
}

bool GpRegion::is_empty_shape() const { return m_elements.size() == 1 && m_elements[0].kind == Kind::Empty; }

detail::SurfacePtr GpRegion::rasterize(int width, int height, const cairo_matrix_t& to_device, bool antialias) const {
  if (!detail::surface_size_fits(width, height)) return nullptr;
  std::size_t n = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> result(n, 0);
  for (const Element& e : m_elements) {
    std::vector<std::uint8_t> shape;
    switch (e.kind) {
      case Kind::Infinite: shape.assign(n, 255); break;
      case Kind::Empty: shape.assign(n, 0); break;
      case Kind::Path: {
        detail::SurfacePtr a8(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
        cairo_t* cr = cairo_create(a8.get());
        cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_matrix(cr, &to_device);
        e.path.replay(cr);
        cairo_set_fill_rule(cr, e.path.m_fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        shape = coverage_of(a8.get());
        break;
      }
      case Kind::Region: {
        detail::SurfacePtr sub = e.region->rasterize(width, height, to_device, antialias);
        shape = coverage_of(sub.get());
        break;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      int a = result[i], b = shape[i];
      switch (e.mode) {
        case CombineModeReplace: a = b; break;
        case CombineModeIntersect: a = a * b / 255; break;
        case CombineModeUnion: a = std::max(a, b); break;
        case CombineModeXor: a = std::abs(a - b); break;
        case CombineModeExclude: a = a * (255 - b) / 255; break;
        case CombineModeComplement: a = b * (255 - a) / 255; break;
      }
      result[i] = static_cast<std::uint8_t>(a);
    }
  }
  detail::SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  int stride = cairo_image_surface_get_stride(out.get());
  unsigned char* data = cairo_image_surface_get_data(out.get());
  for (int y = 0; y < height; ++y)
    std::copy_n(result.begin() + static_cast<std::ptrdiff_t>(y) * width, width, data + static_cast<std::ptrdiff_t>(y) * stride);
  cairo_surface_mark_dirty(out.get());
  return out;
}

GpRectF GpRegion::bounds() const {
  // Union and replace widen, the rest are bounded by what came before (a safe over-estimate).
  GpRectF box{};
  bool any = false;
  auto widen = [&](const GpRectF& r) {
    if (!any) {
      box = r;
      any = true;
      return;
    }
    REAL x0 = std::min(box.X, r.X), y0 = std::min(box.Y, r.Y);
    REAL x1 = std::max(box.X + box.Width, r.X + r.Width), y1 = std::max(box.Y + box.Height, r.Y + r.Height);
    box = {x0, y0, x1 - x0, y1 - y0};
  };
  for (const Element& e : m_elements) {
    GpRectF r{};
    bool empty = false;
    switch (e.kind) {
      case Kind::Infinite: r = {-kHuge, -kHuge, 2 * kHuge, 2 * kHuge}; break;
      case Kind::Empty: empty = true; break;
      case Kind::Path: r = e.path.bounds(); empty = e.path.empty(); break;
      case Kind::Region: r = e.region->bounds(); break;
    }
    if (e.mode == CombineModeReplace) {
      any = false;
      box = {};
      if (!empty) widen(r);
    } else if ((e.mode == CombineModeUnion || e.mode == CombineModeXor || e.mode == CombineModeComplement) && !empty) {
      widen(r);
    }
  }
  return box;
}

}  // namespace gdip
