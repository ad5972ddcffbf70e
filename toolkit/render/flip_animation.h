// Show and hide effect 10: the window turns like a card about its vertical axis, seen in
// perspective, in 20 frames.
//
// In each frame the corners of a card of 80% of the window's size are turned by the frame's angle
// and projected with a viewer distance of 1.5 times the card's width plus height; the card's top
// and bottom edges are traced into step points, and the window's image, squeezed to the card's
// projected width, is drawn between them in vertical bands (one blend per run of columns in which
// both edges keep their height) at a constant alpha that follows the angle. Each frame is pushed
// at the window's own rectangle and alpha 255, then the thread sleeps (210 ms in all), processing
// no messages. Angles above 90 degrees are drawn as their value plus 180, so the card never shows
// its back. The value of pi is 3.141592 (2 pi 6.283184), as the frame tables were made with.
//
// User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/win/types.h"

namespace toolkit {

struct FlipCorner {
  double x = 0, y = 0, z = 0;
};

struct FlipPoint {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const FlipPoint&, const FlipPoint&) = default;
};

std::ostream& operator<<(std::ostream& out, const FlipPoint& point);

// Turns the corner by `a` about the vertical axis and `b` about the horizontal one (radians) and
// projects it for a viewer at distance `distance`; (0, 0) behind the viewer. An `a` within 1e-7 of
// 6.283184 counts as 0.
FlipPoint rotate_point(const FlipCorner& corner, double a, double b, std::int32_t distance);

// The step points of an edge from `from` to `to`: its start, one point at each step of its shorter
// axis, and its end.
std::vector<FlipPoint> trace_edge(FlipPoint from, FlipPoint to);

// One frame of the flip of a window of width x height at `angle` degrees (0 to 180): the projected
// corners in window coordinates (top left, bottom left, bottom right, top right), the card's top
// edge centred on the window's middle column.
std::array<FlipPoint, 4> flip_frame_corners(std::int32_t width, std::int32_t height, std::int32_t angle);

// The bands drawn between the top and bottom edges: each at (x, y) of width x height, taken from
// column `source_x` of the squeezed image.
struct FlipBand {
  std::int32_t x = 0, y = 0, width = 0, height = 0, source_x = 0;
  friend bool operator==(const FlipBand&, const FlipBand&) = default;
};
std::ostream& operator<<(std::ostream& out, const FlipBand& band);
std::vector<FlipBand> flip_bands(const std::vector<FlipPoint>& top, const std::vector<FlipPoint>& bottom);

// Renders the 20 frames from `source` (the caller's W x H layer) to the window: angles 9, 18, ...
// 180, or with `reverse` 171, 162, ... 0.
void flip_animation(win::HWND window, std::int32_t width, std::int32_t height, win::HDC source, bool reverse);

// Show effect 10: on a window bound to a SkinWindow ("CK_Qvck" 1; any other is left alone), the
// flip, then the whole composition at the window's own rectangle (`layered` 1), or, for a window
// whose layered option is 0, WS_EX_LAYERED taken off again and the window invalidated.
void show_flip(win::HWND window, std::int32_t layered);
// Hide effect 10: the flip back, on a window bound to a SkinWindow; a click-through window's style
// is left alone, any other is made layered. The window keeps the last frame.
void hide_flip(win::HWND window);

}  // namespace toolkit
