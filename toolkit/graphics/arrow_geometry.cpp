/*
 * Computes the corner points of two kinds of arrow head from the line they end. One takes a start
 * and an offset and returns the tip with two whole-pixel barb offsets; the other takes two points
 * and returns unrounded side corners and a notch point. Both measure back from the tip along the
 * line, in coordinates where y grows downwards.
 */
#include "toolkit/graphics/arrow_geometry.h"

#include <cmath>

namespace toolkit {

namespace {

constexpr double EPSILON = 1e-7;
constexpr double PI = 3.1415926535;

double rad(double degrees) { return degrees * PI / 180; }
// Halves go towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2.
double round_half_up(double v) { return std::floor(v + 0.5); }

gdip::GpPointF point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// At 1 and -1 the square root is 0 and the division would fail, so values within EPSILON of them
// get the fixed result. Inputs further outside that range give NaN.
double arcsine_of(double v) {
  if (std::abs(v - (-1)) <= EPSILON) return -1.57079632675;
  if (std::abs(v - 1) <= EPSILON) return 1.57079632675;
  return std::atan(v / std::sqrt(1 - v * v));
}

double arccosine_of(double v) {
  if (std::abs(v - (-1)) <= EPSILON) return 3.1415926535;
  if (std::abs(v - 1) <= EPSILON) return 0;
  // Uses arccos v = pi/2 - arcsin v, where 2 * atan(1) is pi/2.
  return std::atan(-v / std::sqrt(1 - v * v)) + 2 * std::atan(1.0);
}

// For start (0, 0), offset (100, 0) and the default length 10, the results are (100, 0), (91, 5)
// and (91, -5).
std::array<gdip::GpPointF, 3> arrow_head_points(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy,
                                                std::optional<std::int32_t> length) {
  const double head = length.value_or(10);
  const double l = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  double ux = 0;
  double uy = 0;
  // A zero-length line keeps the direction at 0, 0 instead of dividing by zero.
  if (std::abs(l) > EPSILON) {
    ux = -dx / l;
    uy = -dy / l;
  }
  // Half the opening angle, 30 degrees in radians.
  const double a = 0.5235988f;
  const double asin_uy = arcsine_of(uy);
  const double acos_ux = arccosine_of(ux);
  double s1 = std::sin(asin_uy - a);
  double s2 = std::sin(asin_uy + a);
  // Arcsine only covers the right half-plane. For a direction pointing left the true angle is 180
  // degrees minus it, which exchanges the two sines; the cosines below are exchanged likewise when
  // uy is negative, because arccosine loses that sign.
  if (ux < -EPSILON) std::swap(s1, s2);
  double c1 = std::cos(acos_ux - a);
  double c2 = std::cos(acos_ux + a);
  if (uy < -EPSILON) std::swap(c1, c2);
  const double tip_x = static_cast<double>(x0) + dx;
  const double tip_y = static_cast<double>(y0) + dy;
  return {point(tip_x, tip_y), point(tip_x + round_half_up(head * c1), tip_y + round_half_up(head * s1)),
          point(tip_x + round_half_up(head * c2), tip_y + round_half_up(head * s2))};
}

// The tip is b; p1 and p3 lie side away from it, angle degrees to either side of the line back to
// a, and p2 lies on that line at distance notch. Equal points take the first branch, as if a were
// below b.
DartHead dart_head_points(const gdip::GpPointF& a, const gdip::GpPointF& b, double angle, double side, double notch) {
  const double ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
  const double s = side, n = notch, al = angle;
  DartHead h;
  if (ax == bx) {
    if (ay >= by) {
      h.p1 = point(bx - s * std::sin(rad(al)), by + s * std::cos(rad(al)));
      h.p3 = point(bx + s * std::sin(rad(al)), by + s * std::cos(rad(al)));
      h.p2 = point(bx, by + n);
    } else {
      h.p1 = point(bx + s * std::sin(rad(al)), by - s * std::cos(rad(al)));
      h.p3 = point(bx - s * std::sin(rad(al)), by - s * std::cos(rad(al)));
      h.p2 = point(bx, by - n);
    }
    return h;
  }
  if (ay == by) {
    if (ax > bx) {
      h.p1 = point(bx + s * std::cos(rad(al)), by + s * std::sin(rad(al)));
      h.p3 = point(bx + s * std::cos(rad(al)), by - s * std::sin(rad(al)));
      h.p2 = point(bx + n, by);
    } else {
      h.p1 = point(bx - s * std::cos(rad(al)), by + s * std::sin(rad(al)));
      h.p3 = point(bx - s * std::cos(rad(al)), by - s * std::sin(rad(al)));
      h.p2 = point(bx - n, by);
    }
    return h;
  }
  // Vertical lines have already returned, so the divisor is not 0. The arctangent cannot tell
  // opposite directions apart, hence one branch per quadrant.
  const double d = std::atan((ay - by) / (ax - bx)) * 180 / PI;
  if (ax > bx && ay > by) {
    // With a (10, 10), b (0, 0), angle 15, side 10 and notch 6, d is 45: p1 is about (5, 8.66), p3
    // (8.66, 5) and p2 (4.24, 4.24).
    h.p1 = point(bx + s * std::sin(rad(90 - d - al)), by + s * std::cos(rad(90 - d - al)));
    h.p3 = point(bx + s * std::sin(rad(al + 90 - d)), by + s * std::cos(rad(al + 90 - d)));
    h.p2 = point(bx + n * std::cos(rad(d)), by + n * std::sin(rad(d)));
  } else if (ax > bx) {
    // The slope is negative in this quadrant, so e is its positive size and the y terms carry the
    // sign.
    const double e = -d;
    h.p1 = point(bx + s * std::cos(rad(e - al)), by - s * std::sin(rad(e - al)));
    h.p3 = point(bx + s * std::cos(rad(al + e)), by - s * std::sin(rad(al + e)));
    h.p2 = point(bx + n * std::cos(rad(e)), by - n * std::sin(rad(e)));
  } else if (ay > by) {
    const double e = -d;
    h.p1 = point(bx - s * std::sin(rad(al + d + 90)), by + s * std::cos(rad(al + d + 90)));
    h.p3 = point(bx - s * std::sin(rad(d + 90 - al)), by + s * std::cos(rad(d + 90 - al)));
    h.p2 = point(bx - n * std::cos(rad(e)), by + n * std::sin(rad(e)));
  } else {
    h.p1 = point(bx - s * std::cos(rad(al + d)), by - s * std::sin(rad(al + d)));
    h.p3 = point(bx - s * std::cos(rad(d - al)), by - s * std::sin(rad(d - al)));
    h.p2 = point(bx - n * std::cos(rad(d)), by - n * std::sin(rad(d)));
  }
  return h;
}

}  // namespace toolkit
