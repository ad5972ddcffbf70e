/*
 * Builds a rounded outline from four corner arcs and closes it, or falls back to a plain
 * rectangle.
 */
#include "toolkit/core/rounded_rect_path.h"

#include <cmath>

namespace toolkit {

namespace {
constexpr float TOLERANCE = 0.0000001f;
}  // namespace

void add_rounded_rect_path(gdip::GpPath* path, float x, float y, float width, float height, float corner) {
  if (std::fabs(corner) <= TOLERANCE || std::fabs(corner + 1) <= TOLERANCE) {
    gdip::GdipAddPathRectangle(path, x, y, width, height);
    return;
  }
  // Out-of-range diameters are pulled in: 0.5 or -5 becomes 1, and 250 becomes 100.
  float d = corner;
  if (corner - 1 < -TOLERANCE) {
    d = 1;
  } else if (corner - 100 > TOLERANCE) {
    d = 100;
  }
  const float right = x + width;
  const float bottom = y + height;
  // Clockwise from the top right: GDI+ joins each arc to the next with a straight line, so the
  // order forms the edges.
  gdip::GdipAddPathArc(path, right - d, y, d, d, 270, 90);
  // One unit larger than the others, still ending at the right and bottom edges.
  gdip::GdipAddPathArc(path, right - d - 1, bottom - d - 1, d + 1, d + 1, 0, 90);
  gdip::GdipAddPathArc(path, x, bottom - d, d, d, 90, 90);
  gdip::GdipAddPathArc(path, x, y, d, d, 180, 90);
  gdip::GdipClosePathFigure(path);
}

}  // namespace toolkit
