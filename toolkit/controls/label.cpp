/*
 * Draws a caption aligned in its rectangle over an optional background and skin. Creation stores
 * the layout values and hands the rest to the control base; a paint then reads the stored
 * alignment and flags together with the base's colours, font, state and skin. The alignment
 * setters change one stored value and ask for a redraw, so the paint is where a change takes
 * effect. Within a paint the background, the skin and the text follow in that order, because later
 * drawing covers earlier drawing.
 */
#include "toolkit/controls/label.h"

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {
namespace {

// The alpha of a label's plain text brush: never quite opaque.
constexpr std::int32_t LABEL_TEXT_ALPHA = 254;

// Both ends count as valid, so 0, 1 and 2 pass while -1 and 3 are refused. The paint casts these
// numbers straight to GDI+ string alignments, whose near, centre and far have the same values.
bool valid_align(std::int32_t align) { return align >= LABEL_ALIGN_NEAR && align <= LABEL_ALIGN_FAR; }

// The caption as one line: every CR LF pair removed, joining the words around it.
std::string single_line(std::string text) {
  // The search goes on from the place of the erased pair, since the rest of the text has moved
  // down to it. No space is put in: "one", CR LF, "two" becomes "onetwo". A CR or LF standing
  // alone stays.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
  return text;
}

// The rounded area inside the skin's border, which clips the label's background and text.
gdip::GdipPtr<gdip::GpPath> skin_clip_path(const SkinState& skin, std::int32_t width, std::int32_t height) {
  // The area shrinks by the border on each side: a 100 x 30 label with a border of 3 gets a path
  // of 94 x 24 at 3, 3.
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  gdip::GdipPtr<gdip::GpPath> path(raw);
  const auto b = static_cast<float>(skin.border_width());
  add_rounded_rect_path(path.get(), b, b, static_cast<float>(width) - 2 * b, static_cast<float>(height) - 2 * b,
                        static_cast<float>(skin.corner_radius()));
  return path;
}

}  // namespace

std::int32_t Label::create(win::HWND host, const CreateOptions& o) {
  // An answer here ends the call before anything is stored, so a second create leaves the existing
  // label's layout alone.
  if (const auto answer = begin_create(host)) return *answer;
  m_state = o.layout;
  m_vertical_align = o.vertical_align;
  return create_control(host, {.place = o.place.sized(CreateOptions::DEFAULT_SIZE),
                               .caption = o.caption,
                               .back_colour = o.back_colour,
                               .second_colour = o.background_alpha,
                               .focusable = o.focusable,
                               .visible = true,
                               .disabled = false,
                               .skin = o.skin,
                               .type = CT_LABEL});
}

std::int32_t Label::set_horizontal_alignment(std::int32_t align) {
  // A refused value returns before the redraw; the caller can tell by getting the old alignment
  // back.
  if (!valid_align(align)) return m_state.horizontal_align;
  m_state.horizontal_align = align;
  redraw();
  return m_state.horizontal_align;
}

std::int32_t Label::set_vertical_alignment(std::int32_t align) {
  if (!valid_align(align)) return m_vertical_align;
  m_vertical_align = align;
  redraw();
  return m_vertical_align;
}

void Label::paint(PaintReason reason) {
  ThemedPaint paint(*this);
  if (!paint.begin(reason)) return;
  const std::int32_t w = paint.width();
  const std::int32_t h = paint.height();

  gdip::GdipPtr<gdip::GpPath> clip;
  if (paint.skin().is_ready()) {
    clip = skin_clip_path(paint.skin(), w, h);
    gdip::GdipSetClipPath(paint.graphics(), clip.get(), gdip::CombineModeReplace);
  }
  if (back_colour() >= 0 && second_colour() >= 1) {
    gdip::GpSolidFill* raw = nullptr;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(back_colour()), second_colour()), &raw);
    const gdip::GdipPtr<gdip::GpSolidFill> fill(raw);
    paint.canvas().fill_rectangle(fill.get(), 0, 0, static_cast<float>(w), static_cast<float>(h));
  }
  if (paint.skin().is_ready()) {
    // The skin's border lies outside the clip path, so the clip is lifted while the skin is drawn
    // and set again for the text. Disabled wins over hot: a disabled label under the mouse is
    // drawn disabled.
    gdip::GdipResetClip(paint.graphics());
    paint.skin().set_bounds(0, 0, w, h);
    if (disabled() != 0) {
      paint.skin().paint_disabled(paint.canvas());
    } else if (is_hot()) {
      paint.skin().paint_hover(paint.canvas());
    } else {
      paint.skin().paint_normal(paint.canvas());
    }
    gdip::GdipSetClipPath(paint.graphics(), clip.get(), gdip::CombineModeReplace);
  }

  // The text is laid out in the whole label, not in the skin's inside: alignment counts from the
  // outer edges, and the clip alone keeps the text off the border.
  const RectF layout{0, 0, static_cast<float>(w), static_cast<float>(h)};
  std::string caption = text();
  gdip::GpStringFormat* format_raw = nullptr;
  gdip::GdipCreateStringFormat(0, 0, &format_raw);
  const gdip::GdipPtr<gdip::GpStringFormat> format(format_raw);
  // Matters for wrapped text only; one-line text gets the same trimming below whatever the flag
  // says.
  if (m_state.ellipsis) gdip::GdipSetStringFormatTrimming(format.get(), gdip::StringTrimmingEllipsisCharacter);
  if (!m_state.multi_line) {
    gdip::GdipSetStringFormatFlags(format.get(), gdip::StringFormatFlagsLineLimit |
                                                     gdip::StringFormatFlagsMeasureTrailingSpaces |
                                                     gdip::StringFormatFlagsNoWrap);
    gdip::GdipSetStringFormatTrimming(format.get(), gdip::StringTrimmingEllipsisCharacter);
    caption = single_line(std::move(caption));
  }
  gdip::GdipSetStringFormatAlign(format.get(), static_cast<gdip::StringAlignment>(m_state.horizontal_align));
  gdip::GdipSetStringFormatLineAlign(format.get(), static_cast<gdip::StringAlignment>(m_vertical_align));

  draw_control_caption(paint.canvas(), caption, paint.font(),
                       {.glow_rect = layout,
                        .plain_rect = layout,
                        .colour = paint.font().colour,
                        .alpha = LABEL_TEXT_ALPHA,
                        .align = m_state.horizontal_align,
                        .line_align = m_vertical_align,
                        .format = format.get()});
  paint.end();
}

std::int32_t Label::create(win::HWND host) { return create(host, CreateOptions{}); }

}  // namespace toolkit
