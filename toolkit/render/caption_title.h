// The caption of a skinned window (its icon and title, plain or glowing), the text measuring the
// toolkit shares, and draw_glow_text, the glowing-text renderer of every control that asks for
// glow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class Canvas;
class SkinWindow;

// Recomputes the title rectangle from the border, the icon and the window text's width.
void layout_title_rect(SkinWindow& window);
// Draws the title: with `full_paint` on `canvas` (a canvas on the background layer); without, the
// canvas is attached here, the title area restored from its backdrop and the window presented.
void draw_window_title(SkinWindow& window, Canvas& canvas, bool full_paint);
// Draws the icon image at the icon rectangle (defaults filled in on first drawing).
void draw_window_icon(SkinWindow& window, Canvas& canvas);
// Copies the client area of `source` into the window's composed layer.
void blit_shape_layer(SkinWindow& window, win::HDC source);

// The width in pixels of the text (rounded down, plus 1); the height likewise, the box as it is.
std::int32_t measure_text_width(const std::string& text, const std::string& face, std::int32_t size,
                                std::int32_t style, gdip::GpStringFormat* format = nullptr,
                                std::int32_t* height = nullptr, RectF* bounds = nullptr);

// The values of draw_glow_text after the colours, each optional.
struct GlowTextOptions {
  std::optional<std::int32_t> glow_radius;  // 4
  std::optional<std::string> face;          // the default UI face
  std::optional<std::int32_t> style;        // 0
  std::optional<float> size;                // 12
  std::optional<std::int32_t> align;        // the format's, else near
  std::optional<std::int32_t> line_align;   // the format's, else near
  std::optional<std::int32_t> wrap;         // 1
  std::optional<std::int32_t> trimming;     // off
  gdip::GpStringFormat* format = nullptr;
  std::optional<std::int32_t> clear_type;   // 0
};

// Draws the text in the layout rectangle with a soft halo (the text scaled down by the radius and
// up again, shifted one pixel), a one-pixel outline in the glow colour and the text on top.
void draw_glow_text(Canvas& canvas, const std::string& text, const RectF& layout, std::int32_t colour,
                    std::int32_t glow_colour, const GlowTextOptions& options = {});

}  // namespace toolkit
