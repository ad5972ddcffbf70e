// Region: a set of pixels held as non-overlapping rectangles in bands. Rows with the same spans
// share one band; every rectangle of a band has the band's top and bottom, the rectangles of a
// band are sorted left to right and do not touch, and bands are sorted top to bottom. Two regions
// of the same pixels therefore hold the same rectangles.
//
// Right and bottom edges are exclusive, as in every RECT of the platform layer.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace win::detail {

class Region {
 public:
  enum class Op { And, Or, Xor, Diff };

  Region() = default;
  // The rectangle's pixels; an inverted rectangle is put the right way round first.
  explicit Region(const RECT& rect);

  // The union of any rectangles.
  static Region from_rects(const std::vector<RECT>& rects);
  // A rectangle with rounded corners: corner ellipses of ellipse_width by ellipse_height, both
  // capped at the rectangle's size. As the window system does, the shape covers (left, top) up
  // to but not including (right - 1, bottom - 1), one pixel less than the rectangle region.
  static Region round_rect(const RECT& rect, int ellipse_width, int ellipse_height);

  const std::vector<RECT>& rects() const { return m_rects; }
  bool empty() const { return m_rects.empty(); }
  // The smallest rectangle around every pixel; (0, 0, 0, 0) for an empty region.
  RECT box() const;
  bool contains(int x, int y) const;
  // True when any pixel of the rectangle lies in the region.
  bool intersects(const RECT& rect) const;
  void offset(int dx, int dy);

  Region combined(const Region& other, Op op) const;
  Region intersected(const RECT& rect) const { return combined(Region(rect), Op::And); }

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<RECT> m_rects;
};

}  // namespace win::detail
