/*
 * Plays the card flip as a run of still pictures. For each frame flip_frame_corners projects the
 * card's corners through rotate_point, trace_edge breaks its top and bottom edges into step
 * points, flip_bands pairs those points into strips, and flip_animation blends the strips into a
 * fresh image and pushes it to the layered window. show_flip and hide_flip copy the window's
 * composition once, before the first frame, so that the whole run draws from one unchanging
 * picture.
 */
#include "toolkit/render/flip_animation.h"

#include <cmath>
#include <limits>

#include "platform/win/gdi_handles.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/effect_frames.h"

namespace toolkit {

namespace {

constexpr double kPi = 3.141592;
constexpr double kTwoPi = 6.283184;
constexpr double kEpsilon = 0.0000001;
// Twenty steps of 9 degrees make the half turn of 180. The reverse run starts from a literal 180
// in flip_animation, so the three numbers have to change together.
constexpr std::int32_t kFlipFrames = 20;
constexpr std::int32_t kDegreesPerFrame = 9;
// The bands' constant alpha is the raw angle plus this.
constexpr std::int32_t kBandAlphaBase = 75;

constexpr std::int32_t truncated(double value) { return static_cast<std::int32_t>(value); }

}  // namespace

std::ostream& operator<<(std::ostream& out, const FlipPoint& p) { return out << "(" << p.x << ", " << p.y << ")"; }

std::ostream& operator<<(std::ostream& out, const FlipBand& b) {
  return out << "(" << b.x << ", " << b.y << ", " << b.width << " by " << b.height << " from " << b.source_x << ")";
}

FlipPoint rotate_point(const FlipCorner& corner, double a, double b, std::int32_t distance) {
  if (std::fabs(a - kTwoPi) <= kEpsilon) a = 0;
  const double cb = std::cos(b);
  const double sb = std::sin(b);
  const double ca = std::cos(-a);
  const double sa = std::sin(-a);
  const double t = corner.y * sb + corner.z * cb;
  const double y = corner.y * cb - corner.z * sb;
  const double z = -corner.x * sa + t * ca;
  const double x = corner.x * ca + t * sa;
  // Perspective division: at distance 360 a corner turned away to z = 12.5 shrinks to about 0.966,
  // and one at z = -12.5 grows to about 1.036. An empty card has distance 0 and z 0; the quotient
  // is then not a number, fails the comparison below and gives (0, 0).
  const double factor = distance / (distance + z);
  if (factor >= -kEpsilon) return {truncated(x * factor), truncated(y * factor)};
  return {};
}

std::vector<FlipPoint> trace_edge(FlipPoint from, FlipPoint to) {
  std::vector<FlipPoint> edge{from};
  std::int32_t x = from.x;
  std::int32_t y = from.y;
  const std::int32_t step_x = to.x >= from.x ? 1 : -1;
  const std::int32_t step_y = to.y >= from.y ? 1 : -1;
  const std::int32_t dx = std::abs(to.x - from.x);
  const std::int32_t dy = std::abs(to.y - from.y);
  // Single precision, as the step tables were made with; a vertical edge has an infinite slope
  // (undefined when the edge is a point).
  float slope = 0;
  if (dx != 0) {
    slope = static_cast<float>(dy) / static_cast<float>(dx);
  } else {
    slope = dy != 0 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
  }
  // Step along the longer axis; keep a point wherever the shorter one steps.
  const bool steep = slope - 1 > kEpsilon;
  const std::int32_t steps = steep ? dy : dx;
  const float rise = steep ? static_cast<float>(dx) / static_cast<float>(dy) : slope;
  std::int32_t& major = steep ? y : x;
  std::int32_t& minor = steep ? x : y;
  const std::int32_t major_step = steep ? step_y : step_x;
  const std::int32_t minor_step = steep ? step_x : step_y;
  std::int32_t last_minor = minor;
  // Starting half a step short makes the shorter axis step at the rounded position. From (21, 9)
  // to (178, 12) the rise is 3/157 a column, so the error first reaches 0 on the 27th column; the
  // points kept between the ends are (48, 10), (100, 11) and (152, 12).
  float error = -0.5f;
  for (std::int32_t n = 0; n < steps; ++n) {
    major += major_step;
    error += rise;
    if (error >= -kEpsilon) {
      minor += minor_step;
      error -= 1;
    }
    if (minor != last_minor) edge.push_back({x, y});
    last_minor = minor;
  }
  // When the shorter axis steps on the last pixel the end is listed twice, and an edge that is a
  // single point also gives two equal entries.
  edge.push_back(to);
  return edge;
}

std::array<FlipPoint, 4> flip_frame_corners(std::int32_t width, std::int32_t height, std::int32_t angle) {
  const std::int32_t card_width = truncated(width * 0.8);
  const std::int32_t card_height = truncated(height * 0.8);
  const std::int32_t centre_x = truncated(width / 2.0);
  const std::int32_t centre_y = truncated(height / 2.0);
  const double half_w = card_width / 2.0;
  const double half_h = card_height / 2.0;
  const FlipCorner corners[4] = {{-half_w, -half_h, 0}, {-half_w, half_h, 0}, {half_w, half_h, 0}, {half_w, -half_h, 0}};
  const std::int32_t distance = truncated((card_width + card_height) * 1.5);
  // Past edge-on the card turns on from 279 degrees, so its back is never drawn.
  const std::int32_t drawn = angle > 90 ? angle + 180 : angle;
  // At 180 degrees the drawn angle is 360, which comes to kTwoPi here; rotate_point takes that as
  // 0, so the flip ends exactly face on.
  const double a = drawn * kPi / 180;
  std::array<FlipPoint, 4> points;
  for (std::size_t k = 0; k < 4; ++k) {
    points[k] = rotate_point(corners[k], a, 0, distance);
    points[k].y += centre_y;
  }
  const std::int32_t projected = points[3].x - points[0].x;
  // The near side projects wider than the far side, so the card is recentred after projection. For
  // 200 x 100 at 9 degrees the sides land at -81 and 76, 157 apart; the offset of 102 moves them
  // to 21 and 178.
  const std::int32_t offset = truncated(centre_x - points[0].x - projected / 2.0);
  for (FlipPoint& p : points) p.x += offset;
  return points;
}

// Band k runs from top point k to bottom point k + 1, and source_x adds up the widths so that the
// strip is used without gaps. Top (21, 9), (48, 10) over bottom (21, 91), (48, 90) gives 27 by 81
// from column 0. A list of fewer than two points gives no bands.
std::vector<FlipBand> flip_bands(const std::vector<FlipPoint>& top, const std::vector<FlipPoint>& bottom) {
  std::vector<FlipBand> bands;
  std::int32_t source_x = 0;
  for (std::size_t k = 0; k + 1 < top.size() && k + 1 < bottom.size(); ++k) {
    const FlipBand band{top[k].x, top[k].y, bottom[k + 1].x - top[k].x, bottom[k + 1].y - top[k].y, source_x};
    bands.push_back(band);
    source_x += band.width;
  }
  return bands;
}

void flip_animation(win::HWND window, std::int32_t width, std::int32_t height, win::HDC source, bool reverse) {
  std::int32_t angle = reverse ? 180 : 0;
  for (std::int32_t i = 1; i <= kFlipFrames; ++i) {
    angle = reverse ? angle - kDegreesPerFrame : kDegreesPerFrame * i;
    const std::array<FlipPoint, 4> p = flip_frame_corners(width, height, angle);
    const std::int32_t projected = p[3].x - p[0].x;
    // The window squeezed to the card's projected width, then drawn between the edges band by band.
    const win::UniqueDc strip(create_image_dc(projected, height));
    alpha_blend(strip.get(), 0, 0, projected, height, source, 0, 0, width, height, 255);
    const win::UniqueDc output(create_image_dc(width, height));
    for (const FlipBand& band : flip_bands(trace_edge(p[0], p[3]), trace_edge(p[1], p[2]))) {
      // The alpha climbs from 84 to 255 on the way in and falls from 246 to 75 on the way out.
      alpha_blend(output.get(), band.x, band.y, band.width, band.height, strip.get(), band.source_x, 0, band.width,
                  height, angle + kBandAlphaBase);
    }
    update_layered_window(window, output.get(), 255);
    // Pauses grow from 1 to 20 ms forwards and shrink from 20 to 1 ms in reverse.
    win::Sleep(static_cast<win::DWORD>(reverse ? kFlipFrames + 1 - i : i));
  }
}

void show_flip(win::HWND window, std::int32_t layered) {
  if (get_prop(window, PROP_SKINNED) == 0) return;
  win::RECT client{};
  win::GetClientRect(window, &client);
  if (layered == 0) set_layered_style(window);
  const win::UniqueDc source = copy_window_composition(window);
  flip_animation(window, client.right, client.bottom, source.get(), false);
  if (layered == 0) {
    clear_layered_style(window);
    win::InvalidateRect(window, nullptr, win::FALSE);
  } else {
    // From the card's 80% to the window's full size.
    update_layered_window(window, source.get(), 255);
  }
}

void hide_flip(win::HWND window) {
  if (get_prop(window, PROP_SKINNED) == 0) return;
  win::RECT client{};
  win::GetClientRect(window, &client);
  if (is_click_through(window) == 0) set_layered_style(window);
  const win::UniqueDc source = copy_window_composition(window);
  flip_animation(window, client.right, client.bottom, source.get(), true);
}

}  // namespace toolkit
