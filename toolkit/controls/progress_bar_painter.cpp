/*
 * Paints a progress bar in layers from back to front: border, background, filled part, frame and
 * text. draw_progress_bar() builds one outline path for the shape and uses it both to stroke the
 * edges and as a clip, which is what gives plain rectangular fills their rounded ends. The filled
 * width and the percentage are computed separately from the same maximum and position. The order
 * of the steps matters, because the clip set midway affects everything drawn after it.
 */
#include "toolkit/controls/progress_bar_painter.h"

#include <cmath>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/core/fonts.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/skin_helpers.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {
namespace {

using gdip::ARGB;

// Alphas of the look.
constexpr std::int32_t BORDER_ALPHA = 100;
constexpr std::int32_t TEXT_ALPHA = 254;
constexpr std::int32_t SHEEN_ALPHA = 80;
constexpr std::int32_t FLAT_HIGHLIGHT_ALPHA = 220;
constexpr std::int32_t CAPSULE_TAIL_ALPHA = 180;
constexpr std::int32_t CAPSULE_TINT_ALPHA = 60;
constexpr std::int32_t CAPSULE_GLOSS_ALPHA = 20;
constexpr std::int32_t CAPSULE_EDGE_ALPHA = 40;
constexpr std::int32_t WHITE = 0xFFFFFF;

void add_capsule(gdip::GpPath* path, float x, float y, float width, float height) {
  add_arc_rect_path(path, x, y, width, height, height);
}

void fill_gradient_path(Canvas& canvas, gdip::GpPath* path, gdip::GdipPtr<gdip::GpLineGradient> brush) {
  canvas.fill_path(brush.get(), path);
}

// The filled part of a capsule bar: a base gradient, a tint of the fill colour, a gloss and a faint
// edge.
void fill_capsule(Canvas& canvas, const ProgressBarLook& bar, std::int32_t filled) {
  const auto x = static_cast<float>(bar.x);
  const auto y = static_cast<float>(bar.y);
  const auto bottom = static_cast<float>(bar.y + bar.height);
  // The horizontal gradients run to the right end of the whole bar, not of the filled part, so the
  // colours stay in place while the fill grows and a half-full bar shows half of the gradient.
  const auto right = static_cast<float>(bar.x + bar.width);
  const auto path = new_path();
  add_capsule(path.get(), x, y, static_cast<float>(filled), static_cast<float>(bar.height - 1));

  if (bar.gradient)
    fill_gradient_path(canvas, path.get(),
                       new_line_gradient(x, bottom, right, bottom, argb(bar.fill_colour, 255),
                                    argb(bar.gradient_end, CAPSULE_TAIL_ALPHA)));
  else
    fill_gradient_path(canvas, path.get(),
                       new_line_gradient(x, y, x, bottom, argb(bar.fill_colour, 255), argb(WHITE, CAPSULE_TAIL_ALPHA)));

  // This tint and the layer after it are translucent and blend with the base below, so changing
  // the order changes the resulting colour.
  const auto tint = new_solid_fill(argb(bar.fill_colour, CAPSULE_TINT_ALPHA));
  canvas.fill_path(tint.get(), path.get());

  if (bar.gradient)
    fill_gradient_path(canvas, path.get(),
                       new_line_gradient(x, bottom, right, bottom, argb(bar.gradient_start, bar.fill_alpha),
                                    argb(bar.gradient_end, bar.fill_alpha)));
  else
    fill_gradient_path(canvas, path.get(),
                       new_line_gradient(x, y, x, bottom, argb(WHITE, CAPSULE_GLOSS_ALPHA),
                                    argb(bar.fill_colour, bar.fill_alpha)));

  const auto edge = new_pen(argb(0, CAPSULE_EDGE_ALPHA), 1);
  canvas.draw_path(edge.get(), path.get());
}

void draw_text(Canvas& canvas, const ProgressBarLook& bar, std::int32_t percentage) {
  const std::string face = bar.font_face.value_or(default_face());
  const std::string text = progress_text(bar.text_format, percentage);
  const RectF layout{static_cast<float>(bar.x), static_cast<float>(bar.y), static_cast<float>(bar.width),
                     static_cast<float>(bar.height)};
  gdip::GpStringFormat* raw_format = nullptr;
  gdip::GdipCreateStringFormat(0, 0, &raw_format);
  // Owned from here on, so the early return of the glow branch releases the format too.
  const gdip::GdipPtr<gdip::GpStringFormat> format(raw_format);
  gdip::GdipSetStringFormatAlign(format.get(), gdip::StringAlignmentCenter);
  gdip::GdipSetStringFormatLineAlign(format.get(), gdip::StringAlignmentCenter);
  // The glow helper takes the face, size and format and draws the text itself, so the font and
  // brush below are made for plain text alone.
  if (bar.glow) {
    GlowTextOptions options;
    options.glow_radius = bar.glow_radius;
    options.face = face;
    options.style = 0;
    options.size = static_cast<float>(bar.font_size);
    options.format = format.get();
    draw_glow_text(canvas, text, layout, bar.text_colour, bar.glow_colour, options);
    return;
  }
  const gdip::GdipPtr<gdip::GpFont> font(create_font(face, static_cast<float>(bar.font_size), 0, gdip::UnitWorld));
  const auto brush = new_solid_fill(argb(bar.text_colour, TEXT_ALPHA));
  canvas.draw_string(text, font.get(), brush.get(), &layout, format.get());
}

}  // namespace

// Converts a position to pixels, rounding halves up. With maximum 200 and width 100 one pixel
// stands for 2 units, so position 25 gives 12.5 and then 13. The check for zero keeps both
// divisions valid. The result is not limited to the width: position 300 gives 150, and the
// caller's clip cuts off the excess.
std::int32_t progress_filled_width(std::int32_t maximum, std::int32_t position, std::int32_t width) {
  if (maximum == 0 || width == 0) return 0;
  const auto ratio = static_cast<float>(static_cast<double>(maximum) / width);
  return static_cast<std::int32_t>(std::floor(position / static_cast<double>(ratio) + 0.5));
}

// Rounds halves up as well: position 25 of 200 is 12.5 and shows as 13. A position beyond the
// maximum gives more than 100.
std::int32_t progress_percentage(std::int32_t maximum, std::int32_t position) {
  if (maximum == 0) return 0;
  return static_cast<std::int32_t>(std::floor(static_cast<double>(position) / maximum * 100 + 0.5));
}

std::string progress_text(const std::string& format, std::int32_t percentage) {
  const std::string number = std::to_string(percentage);
  if (format.empty()) return number + "%";
  std::string text;
  // Each `$` becomes the number and there is no way to write a literal one: "$ of 100" at 13
  // percent gives "13 of 100". The percent sign is added just for an empty format.
  for (const char c : format) {
    if (c == '$')
      text += number;
    else
      text += c;
  }
  return text;
}

void draw_progress_bar(Canvas& canvas, const ProgressBarLook& bar) {
  gdip::GpGraphics* g = canvas.graphics();
  // The record holds left, top, right and bottom, while GDI+ wants a width and a height. A bar at
  // 10, 20 of size 200 by 24 gets 10, 20, 211, 45 by default, which is a clip of 201 by 25.
  const Int4Record clip =
      bar.clip.value_or(Int4Record{bar.x, bar.y, bar.x + bar.width + 1, bar.y + bar.height + 1});
  gdip::GdipSetClipRectI(g, clip.a, clip.b, clip.c - clip.a, clip.d - clip.b, gdip::CombineModeIntersect);

  const auto x = static_cast<float>(bar.x);
  const auto y = static_cast<float>(bar.y);
  // One less than the size, so that a one-pixel line along the right and bottom edges falls on the
  // bar's last column and row.
  const auto w = static_cast<float>(bar.width - 1);
  const auto h = static_cast<float>(bar.height - 1);
  const auto shape = static_cast<ProgressShape>(bar.shape);
  const auto outline = new_path();
  if (shape == ProgressShape::Rectangle)
    gdip::GdipAddPathRectangle(outline.get(), x, y, w, h);
  else if (shape == ProgressShape::Capsule)
    add_capsule(outline.get(), x, y, w, h);
  else
    add_round_rect_path(outline.get(), x, y, w, h, bar.height - 1);

  // Drawn before the clip to the outline is set: the pen straddles the path, and that clip would
  // cut away the outer half of the line.
  if (!bar.no_border) {
    const auto border = new_pen(argb(bar.border_colour, BORDER_ALPHA), 1);
    canvas.draw_path(border.get(), outline.get());
  }
  // From here on nothing shows outside the shape. The rounded shapes rely on this, as their filled
  // part is drawn below as a plain rectangle.
  gdip::GdipSetClipPath(g, outline.get(), gdip::CombineModeIntersect);

  const auto bottom = static_cast<float>(bar.y + bar.height);
  if (shape == ProgressShape::RoundedWithBackground || shape == ProgressShape::Capsule) {
    // The lower end of the background gradient: the opaque background colour in the solid style,
    // otherwise a translucent white. Other shapes get no background at all.
    const ARGB lower = bar.solid_style == PROGRESS_SOLID_STYLE ? argb(bar.background_colour, 255)
                                                                : argb(WHITE, SHEEN_ALPHA);
    fill_gradient_path(canvas, outline.get(),
                       new_line_gradient(x, y, x, bottom, argb(bar.background_colour, bar.background_alpha), lower));
  }

  // A bar without a maximum or a width has no filled part.
  const std::int32_t filled = progress_filled_width(bar.maximum, bar.position, bar.width);
  if (filled != 0) {
    // With a border the fill leaves its top and bottom lines free. For y 20 and height 24 it
    // covers rows 21 to 42, and without a border rows 20 to 42.
    const std::int32_t top = bar.no_border ? bar.y : bar.y + 1;
    const std::int32_t height = bar.no_border ? bar.height - 1 : bar.height - 2;
    if (shape == ProgressShape::Rectangle) {
      const auto brush = new_solid_fill(argb(bar.fill_colour, bar.fill_alpha));
      canvas.fill_rectangle_i(brush.get(), bar.x, top, filled, height);
    } else if (shape == ProgressShape::Capsule) {
      fill_capsule(canvas, bar, filled);
    } else {
      const auto right = static_cast<float>(bar.x + bar.width);
      // With `gradient` the colours run from left to right across the whole bar; without it they
      // run from a white highlight at the top to the fill colour at the bottom.
      const auto brush = bar.gradient ? new_line_gradient(x, bottom + 1, right, bottom + 1,
                                                     argb(bar.gradient_start, bar.fill_alpha),
                                                     argb(bar.gradient_end, bar.fill_alpha))
                                      : new_line_gradient(x, y, x, bottom, argb(WHITE, FLAT_HIGHLIGHT_ALPHA),
                                                     argb(bar.fill_colour, bar.fill_alpha));
      canvas.fill_rectangle_i(brush.get(), bar.x, top, filled, height);
    }
  }

  // Strokes the outline again on top of the fill. The clip is active by now, so just the part of
  // the line inside the shape appears.
  if (!bar.no_border && bar.frame > 0) {
    const bool solid = bar.solid_style == PROGRESS_SOLID_STYLE;
    const auto frame = new_pen(argb(bar.border_colour, solid ? 255 : BORDER_ALPHA), solid ? 2.0f : 1.0f);
    canvas.draw_path(frame.get(), outline.get());
  }

  if (bar.show_text) draw_text(canvas, bar, progress_percentage(bar.maximum, bar.position));
  // Removes the clip altogether rather than going back to an earlier one, so a caller that had its
  // own clip must set it again.
  gdip::GdipResetClip(g);
}

}  // namespace toolkit
