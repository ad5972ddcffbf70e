/*
 * Paints one line of caption as a link and opens its address when clicked. A mouse click arrives
 * as a message and a key click through its own hook; both run the same click step, which checks
 * the clickable flag, asks the handler and then opens the address. Creation works out the frame's
 * inset and corner radius once, and the paint uses them for the background, the text and the plain
 * frame. Hovering and the visited mark only ask for a redraw, and the paint picks the caption's
 * colour from them.
 */
#include "toolkit/controls/link_label.h"

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/window/input_routing.h"

namespace toolkit {
namespace {

// The standard cursor number of the hand (window_helpers.h).
constexpr std::int32_t HAND_CURSOR = 12;
// The inset of the plain frame.
constexpr std::int32_t PLAIN_FRAME_INSET = 2;
// Alphas of the caption and of the frame lines.
constexpr std::int32_t LINK_TEXT_ALPHA = 254;
constexpr std::int32_t FRAME_LINE_ALPHA = 150;
constexpr std::uint32_t FRAME_INNER_COLOUR = 0xFFFFFF;

// A colour below 0 has to be kept out by the caller, as the cast would turn it into a large
// unsigned number; the paint tests the back colour before coming here.
gdip::GdipPtr<gdip::GpSolidFill> solid_fill(std::int32_t colour, std::int32_t alpha) {
  gdip::GpSolidFill* raw = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(colour), alpha), &raw);
  return gdip::GdipPtr<gdip::GpSolidFill>(raw);
}

gdip::GdipPtr<gdip::GpPen> frame_pen(std::uint32_t colour) {
  gdip::GpPen* raw = nullptr;
  gdip::GdipCreatePen1(color_to_argb(colour, FRAME_LINE_ALPHA), 1.0F, gdip::UnitPixel, &raw);
  return gdip::GdipPtr<gdip::GpPen>(raw);
}

}  // namespace

std::int32_t LinkLabel::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.link = o.link;
  // A ready skin decides the geometry even when the plain frame is asked for too, and a skin that
  // is not ready counts as none. Both numbers are stored for the paint and also passed to the
  // control base.
  if (o.skin != nullptr && o.skin->is_ready()) {
    m_state.frame_inset = o.skin->border_width();
    m_state.corner_radius = o.skin->corner_radius();
  } else if (o.link.frame) {
    m_state.frame_inset = PLAIN_FRAME_INSET;
    m_state.corner_radius = 0;
  } else {
    m_state.frame_inset = 0;
    m_state.corner_radius = 0;
  }
  const std::int32_t index = create_control(host, {.place = o.place.sized(CreateOptions::DEFAULT_SIZE),
                                                   .caption = o.caption,
                                                   .back_colour = o.back_colour,
                                                   .second_colour = o.background_alpha,
                                                   .focusable = true,
                                                   .visible = true,
                                                   .disabled = false,
                                                   .skin = o.skin,
                                                   .type = CT_LINK,
                                                   .border_width = m_state.frame_inset,
                                                   .corner_radius = m_state.corner_radius});
  // An index of 0 means that no control was made, so there is nothing to give the cursor to.
  if (index > 0) set_cursor(HAND_CURSOR);
  return index;
}

std::int32_t LinkLabel::create(win::HWND host) { return create(host, CreateOptions{}); }

const std::string& LinkLabel::set_url(const std::string& url) {
  // The visited mark is not touched: a link opened once keeps its visited colour under a new
  // address.
  m_state.link.url = url;
  return m_state.link.url;
}

const std::string& LinkLabel::set_extra_text(const std::string& text) {
  m_state.extra_text = text;
  return m_state.extra_text;
}

OpenUrlResult LinkLabel::open_url() {
  // The mark comes before the opening and does not depend on its result, so a refused address also
  // leaves the link visited. Later openings skip the redraw because the mark no longer changes.
  if (!m_state.visited) {
    m_state.visited = true;
    redraw();
  }
  return m_state.link.url.empty() ? OpenUrlResult::Refused : toolkit::open_url(m_state.link.url);
}

void LinkLabel::set_style(std::optional<std::int32_t> text_colour, std::optional<std::int32_t> link_colour,
                          std::optional<std::int32_t> visited_colour) {
  // The text colour goes through the font because the paint takes it from there; the other two
  // live in the link's own record.
  if (text_colour) set_font({.colour = *text_colour});
  store_given(m_state.link.link_colour, link_colour);
  store_given(m_state.link.visited_colour, visited_colour);
  redraw();
}

bool LinkLabel::set_clickable(std::int32_t flag) {
  // A flag of 1 or 3 makes the link clickable and answers false; 0 or 2 makes it ignore clicks and
  // answers true.
  m_clicks_ignored = (flag & 1) == 0;
  return m_clicks_ignored;
}

void LinkLabel::on_click() {
  // The flag is tested first, so an ignored click does not reach the handler either. Both checks
  // belong to clicks: a program calling open_url itself passes them by.
  if (m_clicks_ignored) return;
  if (m_click_handler && m_click_handler.fire(*this) != 1) return;
  open_url();
}

std::optional<win::LRESULT> LinkLabel::on_message(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
  // The empty result is returned for a click too, so handling it here gives the message no answer
  // of its own.
  if (message == MSG_CONTROL_CLICK) on_click();
  return std::nullopt;
}

// Entering and leaving both need a redraw, and the paint asks hovered() itself, so the argument is
// not used.
void LinkLabel::on_hover(bool) { redraw(); }

void LinkLabel::on_click_key() {
  // The click routine below runs whatever happens here, also after an ignored click or a handler
  // that kept the link closed.
  on_click();
  fire_click_routine();
}

void LinkLabel::paint(PaintReason reason) {
  ThemedPaint paint(*this);
  if (!paint.begin(reason)) return;
  const std::int32_t w = paint.width();
  const std::int32_t h = paint.height();
  const auto i = static_cast<float>(m_state.frame_inset);
  // With the plain frame's inset of 2, a 150 x 25 link has an inside of 146 x 21 at 2, 2.
  const RectF inner{i, i, static_cast<float>(w) - 2 * i, static_cast<float>(h) - 2 * i};

  gdip::GpPath* path_raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &path_raw);
  const gdip::GdipPtr<gdip::GpPath> path(path_raw);
  // One path serves both the background fill and the outer line of the plain frame, so their edges
  // agree.
  if (paint.skin().is_ready() && m_state.corner_radius > 0) {
    add_rounded_rect_path(path.get(), inner.x, inner.y, inner.width, inner.height,
                          static_cast<float>(m_state.corner_radius));
  } else {
    gdip::GdipAddPathRectangle(path.get(), inner.x, inner.y, inner.width, inner.height);
  }
  if (back_colour() >= 0 && second_colour() > 0) {
    paint.canvas().fill_path(solid_fill(back_colour(), second_colour()).get(), path.get());
  }

  // The default is written back, so text_hint() answers 3 instead of 0 once the link has been
  // painted.
  if (m_text_hint == 0) m_text_hint = LINK_DEFAULT_TEXT_HINT;
  gdip::GdipSetTextRenderingHint(paint.graphics(), static_cast<gdip::TextRenderingHint>(m_text_hint));
  gdip::GpStringFormat* typographic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&typographic);
  gdip::GpStringFormat* format_raw = nullptr;
  // GDI+ hands out a shared typographic format, so the changes below go into a clone, and only the
  // clone is freed.
  gdip::GdipCloneStringFormat(typographic, &format_raw);
  const gdip::GdipPtr<gdip::GpStringFormat> format(format_raw);
  gdip::GdipSetStringFormatFlags(format.get(), gdip::StringFormatFlagsNoWrap);
  gdip::GdipSetStringFormatTrimming(format.get(), gdip::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatAlign(format.get(), gdip::StringAlignmentNear);
  gdip::GdipSetStringFormatLineAlign(format.get(), gdip::StringAlignmentCenter);

  const std::string caption = text();
  // Hovering is tested before visited: a visited link shows the link colour under the mouse and
  // its visited colour again afterwards.
  draw_control_caption(paint.canvas(), caption, paint.font(),
                       {.glow_rect = inner,
                        .plain_rect = inner,
                        .colour = paint.font().colour,
                        .plain_colour = hovered()         ? m_state.link.link_colour
                                        : m_state.visited ? m_state.link.visited_colour
                                                          : paint.font().colour,
                        .alpha = LINK_TEXT_ALPHA,
                        .format = format.get()});

  // The skin is drawn in its normal state here; hovering shows in the caption's colour alone.
  if (paint.skin().is_ready()) {
    paint.skin().set_bounds(0, 0, w, h);
    paint.skin().paint_normal(paint.canvas());
  } else if (m_state.frame_inset > 0) {
    paint.canvas().draw_path(frame_pen(static_cast<std::uint32_t>(m_state.link.frame_colour)).get(), path.get());
    // The white line runs one pixel inside the outer one: for a 150 x 25 link with an inset of 2
    // it starts at 3, 3 and measures 144 x 19.
    paint.canvas().draw_rectangle(frame_pen(FRAME_INNER_COLOUR).get(), i + 1, i + 1, static_cast<float>(w) - 2 * i - 2,
                          static_cast<float>(h) - 2 * i - 2);
  }
  paint.end();
}

}  // namespace toolkit
