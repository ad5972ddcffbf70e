/*
 * Does set arithmetic on pixel regions by sweeping over their edges. combined cuts both operands
 * into slabs at every distinct top and bottom, spans_at reads each slab's spans, combine_spans
 * merges them under the operation, and BandBuilder joins equal neighbouring slabs again. That last
 * joining keeps the rectangle list unique for a set of pixels, which the defaulted equality relies
 * on. Lookups stop early because bands are sorted top to bottom, so code that fills m_rects must
 * keep that order.
 */
#include "platform/win/region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace win::detail {

namespace {

struct Span {
  LONG left;
  LONG right;
  friend bool operator==(const Span&, const Span&) = default;
};
using Spans = std::vector<Span>;

RECT normalized(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// The spans of a banded rectangle list on row y.
Spans spans_at(const std::vector<RECT>& rects, LONG y) {
  Spans out;
  for (const RECT& r : rects) {
    // Bands are sorted by top, so no later rectangle can reach row y.
    if (r.top > y) break;
    if (y < r.bottom) out.push_back(Span{r.left, r.right});
  }
  return out;
}

bool in_spans(const Spans& spans, LONG x) {
  for (const Span& s : spans) {
    // Spans are sorted left to right, so x lies in a gap before this one.
    if (x < s.left) return false;
    if (x < s.right) return true;
  }
  return false;
}

bool apply(Region::Op op, bool a, bool b) {
  switch (op) {
    case Region::Op::And: return a && b;
    case Region::Op::Or: return a || b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
  }
  return false;
}

// Membership can change only at a span edge, so testing the left end of each piece decides all of
// it. For [0,10) and [5,15) the edges are 0, 5, 10, 15: Xor keeps [0,5) and [10,15), while Or
// keeps all three pieces and joins them into [0,15).
Spans combine_spans(const Spans& a, const Spans& b, Region::Op op) {
  std::vector<LONG> xs;
  for (const Span& s : a) xs.insert(xs.end(), {s.left, s.right});
  for (const Span& s : b) xs.insert(xs.end(), {s.left, s.right});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Spans out;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!apply(op, in_spans(a, xs[i]), in_spans(b, xs[i]))) continue;
    // Joins a piece that touches the previous one, so the spans of a row never touch.
    if (!out.empty() && out.back().right == xs[i]) {
      out.back().right = xs[i + 1];
    } else {
      out.push_back(Span{xs[i], xs[i + 1]});
    }
  }
  return out;
}

// Builds the banded rectangle list from rows given top to bottom, joining a band to the one above
// when it continues it with the same spans.
class BandBuilder {
 public:
  void add(LONG top, LONG bottom, const Spans& spans) {
    // An empty row leaves m_last_bottom behind, so the next band starts above a gap and is not
    // joined across it.
    if (spans.empty() || top >= bottom) return;
    if (m_last_bottom == top && spans == m_last_spans) {
      // Stretches only the rectangles of the last band, which begin at m_last_start.
      for (std::size_t i = m_last_start; i < m_rects.size(); ++i) m_rects[i].bottom = bottom;
    } else {
      m_last_start = m_rects.size();
      m_last_spans = spans;
      for (const Span& s : spans) m_rects.push_back(RECT{s.left, top, s.right, bottom});
    }
    m_last_bottom = bottom;
  }
  std::vector<RECT> take() { return std::move(m_rects); }

 private:
  std::vector<RECT> m_rects;
  std::size_t m_last_start = 0;
  Spans m_last_spans;
  LONG m_last_bottom = 0;
};

}  // namespace

Region::Region(const RECT& rect) {
  RECT r = normalized(rect);
  if (r.left < r.right && r.top < r.bottom) m_rects.push_back(r);
}

Region Region::from_rects(const std::vector<RECT>& rects) {
  Region out;
  // Overlapping or repeated rectangles collapse in the union, and empty ones add nothing.
  for (const RECT& r : rects) out = out.combined(Region(r), Op::Or);
  return out;
}

Region Region::round_rect(const RECT& rect, int ellipse_width, int ellipse_height) {
  RECT box = normalized(rect);
  // Shrunk before the ellipse is capped, so the cap is the reduced size.
  box.right -= 1;
  box.bottom -= 1;
  const LONG width = box.right - box.left;
  const LONG height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return Region();
  const int ew = std::min(std::abs(ellipse_width), static_cast<int>(width));
  const int eh = std::min(std::abs(ellipse_height), static_cast<int>(height));
  if (ew < 2 || eh < 2) return Region(box);

  const double rx = ew / 2.0;
  const double ry = eh / 2.0;
  BandBuilder bands;
  for (LONG y = box.top; y < box.bottom; ++y) {
    // How far the pixel row's centre lies inside a corner ellipse's band, from that band's centre.
    const double centre = y + 0.5;
    // Positive only in the rows of the top or bottom corners; rows between them get no inset and
    // span the full width.
    const double dy = std::max(box.top + ry - centre, centre - (box.bottom - ry));
    double inset = 0.0;
    if (dy > 0.0) {
      const double t = std::min(1.0, dy / ry);
      inset = rx - rx * std::sqrt(1.0 - t * t);
    }
    // A pixel belongs to the shape when its centre lies inside the outline.
    const auto left = static_cast<LONG>(std::ceil(box.left + inset - 0.5));
    const auto right = static_cast<LONG>(std::floor(box.right - inset - 0.5)) + 1;
    if (left < right) bands.add(y, y + 1, Spans{Span{left, right}});
  }
  Region out;
  out.m_rects = bands.take();
  return out;
}

RECT Region::box() const {
  if (m_rects.empty()) return RECT{};
  // The first rectangle already has the smallest top, so the loop leaves top alone.
  RECT b = m_rects.front();
  for (const RECT& r : m_rects) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::contains(int x, int y) const {
  for (const RECT& r : m_rects) {
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return true;
  }
  return false;
}

bool Region::intersects(const RECT& rect) const {
  RECT q = normalized(rect);
  for (const RECT& r : m_rects) {
    if (r.top >= q.bottom) break;
    if (r.bottom > q.top && r.left < q.right && r.right > q.left) return true;
  }
  return false;
}

void Region::offset(int dx, int dy) {
  // Moving every rectangle by the same amount keeps the bands' order and joins intact.
  for (RECT& r : m_rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

Region Region::combined(const Region& other, Op op) const {
  std::vector<LONG> ys;
  for (const RECT& r : m_rects) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECT& r : other.m_rects) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  BandBuilder bands;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    bands.add(ys[i], ys[i + 1],
              combine_spans(spans_at(m_rects, ys[i]), spans_at(other.m_rects, ys[i]), op));
  }
  Region out;
  out.m_rects = bands.take();
  return out;
}

}  // namespace win::detail
