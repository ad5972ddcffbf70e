// The progress-bar painter: one horizontal bar (outline, background, filled part, border and an
// optional percentage text) drawn onto a canvas. The glow progress bar and the cell progress bars
// of lists and tables both draw through it; it keeps no state between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/base/geometry_records.h"

namespace toolkit {

class Canvas;

// The outline of a bar. Every value not listed is a rounded rectangle without background.
enum class ProgressShape : std::int32_t {
  RoundedWithBackground = 0,
  Rectangle = 1,
  Capsule = 2,
  Rounded = 3,
};

// The background's lower colour: white at alpha 80, or the background colour opaque.
inline constexpr std::int32_t PROGRESS_SOLID_STYLE = 1;

struct ProgressBarLook {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t minimum = 0;  // kept for the callers; the bar runs from 0 to the maximum
  std::int32_t maximum = 100;
  std::int32_t position = 0;
  bool show_text = false;
  std::int32_t background_colour = 0;
  std::int32_t background_alpha = 255;
  std::int32_t fill_colour = 0;
  std::int32_t fill_alpha = 255;
  std::int32_t text_colour = 0;
  std::int32_t shape = static_cast<std::int32_t>(ProgressShape::RoundedWithBackground);
  bool no_border = false;
  std::int32_t border_colour = 0;
  std::optional<std::string> font_face;  // the toolkit's default face
  std::int32_t font_size = 12;
  bool glow = false;
  std::int32_t glow_colour = 0xFFFFFF;
  std::optional<Int4Record> clip;  // left, top, right, bottom; the bar and one pixel more
  std::int32_t glow_radius = 4;
  // Empty: the percentage and "%"; otherwise every "$" becomes the percentage.
  std::string text_format;
  std::int32_t gradient_start = 0;
  std::int32_t gradient_end = 0;
  bool gradient = false;
  std::int32_t solid_style = 0;
  std::int32_t frame = 0;  // positive: the outline stroked again after the fill (with a border)
};

// The width of the filled part: position / (maximum / width), halves upward; 0 when the maximum or
// the width is 0.
std::int32_t progress_filled_width(std::int32_t maximum, std::int32_t position, std::int32_t width);
// The percentage, halves upward; 0 when the maximum is 0. Not clamped: 150 of 100 is 150.
std::int32_t progress_percentage(std::int32_t maximum, std::int32_t position);
// The text of the bar for a percentage.
std::string progress_text(const std::string& format, std::int32_t percentage);

// Draws the bar. The canvas's clip is reset to none afterwards.
void draw_progress_bar(Canvas& canvas, const ProgressBarLook& bar);

}  // namespace toolkit
