// DropDownList: the caption, layout, hit test, input, painting and the pop-up list.
#include <algorithm>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/core/events.h"
#include "toolkit/core/font_values.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/graphics/image_size.h"
#include "toolkit/listtable/drop_down_list.h"
#include "toolkit/listtable/list_table_images.h"
#include "toolkit/window/window_commands.h"

namespace toolkit {
namespace {

// The caption's plain brush is never quite opaque.
constexpr std::int32_t CAPTION_ALPHA = 254;
// How far the arrow and its wiped area sit left of the button area, and the plain caption right
// of the text area.
constexpr std::int32_t ARROW_SHIFT = 5;
constexpr std::int32_t CAPTION_INDENT = 5;
// A pop-up of this height or less holds no row; it gets DROP_DOWN_EMPTY_LIST_HEIGHT.
constexpr std::int32_t EMPTY_LIST_LIMIT = 6;


// Both far edges count as inside, unlike the usual half-open RECT. The button area depends on
// this: layout gives it a right edge of left + s - 1, so a 16-pixel button still covers 16
// columns. An all-zero rectangle therefore still holds the point (0, 0).
bool holds(const win::RECT& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// `start` moved so that [start, start + length) lies within [low, high) where it can.
std::int32_t keep_inside(std::int32_t start, std::int32_t length, std::int32_t low, std::int32_t high) {
  // The lower bound is applied last, so it wins when the length does not fit. With the range 0 to
  // 1080, a start of 1000 and a length of 160 give 920; a length of 1200 gives min(1000, -120) =
  // -120, then 0.
  return std::max(low, std::min(start, high - length));
}

}  // namespace

// Works on screen coordinates alone and reads no control state. Example: a box from y 1040 to
// 1062, a pop-up 160 high and a work area from 0 to 1080. Below would start at 1063 with 17 pixels
// of room, above has 1040, so the pop-up goes up and starts at 1040 - 160 = 880.
DropDownPlacement place_drop_down(const win::RECT& box, win::SIZE size, const win::RECT& work) {
  const std::int32_t below = box.bottom + 1;
  const std::int32_t above = box.top - size.cy;
  const std::int32_t room_below = work.bottom - below;
  const std::int32_t room_above = box.top - work.top;
  bool up = false;
  // Reached when the pop-up does not fit below. If it fits on neither side, the larger room wins,
  // and equal rooms keep it below.
  if (room_below < size.cy) up = room_above >= size.cy || room_above > room_below;
  // The clamp comes after the side is chosen, so a pop-up that fits on neither side is pushed back
  // into the work area and may cover part of the box.
  return {.origin = {keep_inside(box.left, size.cx, work.left, work.right),
                     keep_inside(up ? above : below, size.cy, work.top, work.bottom)},
          .above = up};
}

// ---- the caption ----

std::string DropDownList::text() const { return ControlBase::text(); }

std::string DropDownList::text(const std::string& text, bool redraw) {
  // The caption is stored before the edit and the painting are touched, because a list-only box
  // draws from the stored caption.
  store_caption(text);
  TextEdit& edit = m_inner_edit;
  // Index 0 means the inner edit was not created, as in list-only mode; the stored caption is then
  // the sole copy of the text.
  if (edit.get_index() != 0) edit.set_text(text, redraw);
  if (redraw) paint(PAINT_FULL);
  return text;
}

void DropDownList::on_edit_changed() {
  const TextEdit& edit = m_inner_edit;
  // Uses store_caption and not text(), which would write the text back into the edit it has just
  // come from. The caption is stored before the event fires, so a change routine that asks for
  // text() gets the new one.
  store_caption(edit.text());
  m_state.change_event.fire(*this);
}

// ---- layout and hit test ----

void DropDownList::layout(std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  const std::int32_t w = width.value_or(this->width());
  const std::int32_t h = height.value_or(this->height());
  const std::int32_t b = m_state.box_border_width;
  // A button size of 0 still reserves the 16 pixels of the arrow button, so the text area ends
  // left of it in both cases.
  const std::int32_t s = m_state.box.button_size > 0 ? m_state.box.button_size : DROP_DOWN_ARROW_BUTTON_SIZE;
  // The icon area is a square as high as the box less its border and one pixel on each side. For a
  // height of 22 and a border of 1 it is 2, 2, 20, 20.
  m_state.icon_area = m_state.box.icon.empty() ? win::RECT{} : win::RECT{b + 1, b + 1, h - b - 1, h - b - 1};
  // Needs the icon area from the line above. For a 120 x 22 box with border 1 and a 16-pixel
  // button, the text runs from x 2 without an icon, or from 20 + 2 = 22 with one, to 120 - 1 - 16
  // - 3 = 100, and from y 2 to 20.
  m_state.text_area = {m_state.box.icon.empty() ? b + 1 : m_state.icon_area.right + 2, b + 1, w - b - s - 3, h - 2 * b};
  const std::int32_t top = (h - s) / 2;
  // Starts two pixels right of the text area and is centred in the height. In the same 120 x 22
  // box, top is (22 - 16) / 2 = 3 and the area is 102, 3, 117, 19.
  m_state.button_area = {m_state.text_area.right + 2, top, m_state.text_area.right + 2 + s - 1, top + s};
}

// The areas are kept relative to the box, so the host-window point is first shifted by the box's
// corner. Whatever is neither button nor icon counts as text, including the border and the gaps
// between the parts.
DropDownPart DropDownList::hit_test(std::int32_t x, std::int32_t y) const {
  const win::RECT bounds = get_bounds();
  const std::int32_t lx = x - bounds.left;
  const std::int32_t ly = y - bounds.top;
  if (holds(m_state.button_area, lx, ly)) return DropDownPart::Button;
  // The test for an icon is needed because without one the icon area is all zero, and holds()
  // would still accept the box's top-left pixel.
  if (!m_state.box.icon.empty() && holds(m_state.icon_area, lx, ly)) return DropDownPart::Icon;
  return DropDownPart::Text;
}

void DropDownList::place_edit() {
  TextEdit& edit = m_inner_edit;
  if (edit.get_index() == 0) return;
  const win::RECT& t = m_state.text_area;
  // The text area holds edges while the edit takes a position and a size, hence the differences.
  // Call layout first when the box size, border or icon changed, or the edit lands on the old
  // area.
  edit.set_bounds({t.left, t.top, t.right - t.left, t.bottom - t.top});
}

std::int32_t DropDownList::popup_height() const {
  // Rows plus both borders plus two pixels. With 20-pixel rows and a border of 1, five items give
  // 100 + 2 + 2 = 104, ten give 204, which is cut to a maximum of 160, and none gives 4, which
  // becomes 26.
  const std::int32_t h = count() * m_list_look.row_height + 2 * m_state.box_border_width + 2;
  // The maximum is tested first, so a very small maximum also holds for an empty list.
  if (h >= m_state.box.max_list_height) return m_state.box.max_list_height;
  return h <= EMPTY_LIST_LIMIT ? DROP_DOWN_EMPTY_LIST_HEIGHT : h;
}

// ---- input ----

std::optional<win::LRESULT> DropDownList::on_message(win::HWND, win::UINT message, win::WPARAM, win::LPARAM lparam) {
  if (message == win::WM_SIZE) {
    // The new size is taken from the message: width in the low word, height in the high word. The
    // edit is placed afterwards because it reads the text area computed here.
    layout(win::LOWORD(static_cast<win::DWORD_PTR>(lparam)), win::HIWORD(static_cast<win::DWORD_PTR>(lparam)));
    place_edit();
  }
  return std::nullopt;
}

InputResult DropDownList::on_focus_gained(const FocusEvent&) {
  // With a button size set, the pressed look belongs to draw_button, which switches it on press
  // and release, so focus leaves it alone.
  if (m_state.box.button_size == 0) m_state.visual.pressed_look = true;
  TextEdit& edit = m_inner_edit;
  // The box keeps no keyboard input of its own in editable mode; the focus message is handed on to
  // the inner edit.
  if (edit.get_index() != 0) send_control_message(edit.get_index(), get_host_window(), win::WM_SETFOCUS, 0, 0);
  return INPUT_PASSED;
}

InputResult DropDownList::on_focus_lost(const FocusEvent&) {
  m_state.visual.pressed_look = false;
  return INPUT_PASSED;
}

void DropDownList::on_pointer_move(const MouseEvent& event) {
  const DropDownPart part = hit_test(event.window_at.x, event.window_at.y);
  // Drawing happens when the pointer crosses from one part to another, not on each move within a
  // part.
  if (part != m_state.visual.hover_part) {
    if (part == DropDownPart::Button) {
      m_state.visual.button_hot = true;
      draw_button(true, false);
    } else {
      draw_button(false, false);
      m_state.visual.button_hot = false;
    }
    m_state.visual.hover_part = part;
  }
}

void DropDownList::on_press(std::int32_t) {
  // Ignored clicks change nothing here: no focus move, no pressed look, no opening or closing.
  if (m_clicks_ignored) return;
  const DropDownPart part = hit_test(press_point().x, press_point().y);
  switch (part) {
    case DropDownPart::Button:
      // When this same press has already closed the list through the loss of focus, the arrow is
      // not drawn as pressed, since the list will not open again.
      draw_button(m_state.visual.button_hot, !m_just_closed);
      m_state.visual.button_pressed = true;
      break;
    case DropDownPart::Text:
      if (m_state.box.list_only) {
        m_state.visual.button_pressed = true;
        draw_button(false, true);
      }
      break;
    case DropDownPart::Icon:
      m_state.visual.button_hot = false;
      m_state.visual.button_pressed = false;
      break;
  }
  // Focus is moved before list_open is tested. If the move makes an open pop-up lose its focus,
  // close_list runs and the tests below see the list closed and m_just_closed set.
  if (!m_state.box.list_only) focus_inner_edit();
  // An open list closes whichever part was pressed. A closed one opens from any part in list-only
  // mode, but from the button alone in editable mode.
  if (m_state.list_open) {
    close_list();
  } else if (m_state.box.list_only || part == DropDownPart::Button) {
    // The press that closed the list by taking the focus from it does not open it again.
    if (m_just_closed) {
      // The flag is used up by this one press, so the next press opens the list.
      m_just_closed = false;
    } else {
      show_drop_down();
    }
  }
}

void DropDownList::on_release(std::int32_t, bool) {
  // Cleared even when clicks are ignored. close_list sets the flag while the button is down, and
  // if it outlived the release the next press would be taken for the closing one and swallowed.
  m_just_closed = false;
  if (!m_clicks_ignored) {
    switch (hit_test(release_point().x, release_point().y)) {
      case DropDownPart::Button:
        draw_button(true, false);
        m_state.visual.button_hot = true;
        break;
      case DropDownPart::Text:
        if (m_state.box.list_only) {
          draw_button(false, false);
          m_state.visual.button_pressed = false;
        }
        break;
      case DropDownPart::Icon:
        m_state.visual.button_hot = false;
        m_state.visual.button_pressed = false;
        break;
    }
  }
}

void DropDownList::on_hover(bool inside) {
  if (inside) {
    m_state.visual.mouse_inside = true;
    paint(PAINT_FULL);
    return;
  }
  // On leaving, the part falls back to text so that coming straight back onto the button counts as
  // a change in on_pointer_move and lights it again.
  if (m_state.visual.hover_part == DropDownPart::Button) m_state.visual.hover_part = DropDownPart::Text;
  m_state.visual.button_hot = false;
  m_state.visual.button_pressed = false;
  m_state.visual.mouse_inside = false;
  // Painted after the flags are cleared, because draw_body and draw_button read them to choose the
  // look.
  paint(PAINT_FULL);
}

void DropDownList::focus_inner_edit() {
  const TextEdit& edit = m_inner_edit;
  // A list-only box has no inner edit, so after a close the focus is not moved from here.
  if (edit.get_index() == 0) return;
  send_window_message(edit.get_host_window(), MSG_MOVE_FOCUS, static_cast<win::WPARAM>(edit.get_index()), 0);
}

// ---- painting ----

void DropDownList::paint(PaintReason reason) {
  ControlPaint paint(*this, {.plain_only = true});
  if (!paint.begin(reason)) return;
  draw_body(paint.canvas());
  paint.end();
}

void DropDownList::draw_body(Canvas& canvas) {
  // A text area of zero width means no layout has been made yet, for instance when painting comes
  // before the first size message.
  if (m_state.text_area.right - m_state.text_area.left == 0) layout();
  const std::int32_t w = width();
  const std::int32_t h = height();
  const std::int32_t b = m_state.box_border_width;
  gdip::GpGraphics* g = canvas.graphics();
  SkinState skin;
  refresh_shadow(&skin);
  const bool skinned = skin.is_ready();
  // The background is clipped to the rounded shape inside the skin's border; without this its
  // square corners would show outside the rounded ones. For 120 x 22 with border 1 the shape
  // starts at 1, 1 and measures 117 x 19.
  if (skinned) {
    gdip::GpPath* raw = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
    const gdip::GdipPtr<gdip::GpPath> clip(raw);
    add_rounded_rect_path(clip.get(), static_cast<float>(b), static_cast<float>(b), static_cast<float>(w - 2 * b - 1),
                          static_cast<float>(h - 2 * b - 1), static_cast<float>(skin.corner_radius()));
    gdip::GdipSetClipPath(g, clip.get(), gdip::CombineModeReplace);
  }
  if (back_colour() >= 0) {
    const auto fill = new_solid_fill(color_to_argb(static_cast<std::uint32_t>(back_colour()), second_colour()));
    canvas.fill_rectangle(fill.get(), 0, 0, static_cast<float>(w), static_cast<float>(h));
  }
  if (skinned) {
    // The clip has to go before the skin is painted, or the skin's border, which lies outside the
    // clip, would be cut away.
    gdip::GdipResetClip(g);
    skin.set_bounds(0, 0, w, h);
    // The order sets the priority: disabled hides the pressed look, and pressed hides hover.
    if (disabled() != 0) {
      skin.paint_disabled(canvas);
    } else if (m_state.visual.pressed_look) {
      skin.paint_pressed(canvas);
    } else if (m_state.visual.mouse_inside) {
      skin.paint_hover(canvas);
    } else {
      skin.paint_normal(canvas);
    }
  } else {
    const auto pen = new_pen(color_to_argb(static_cast<std::uint32_t>(m_state.box.border_colour), m_box_border_alpha));
    // The outline includes its far edges, so width and height less one keep the right and bottom
    // lines inside the box.
    canvas.draw_rectangle_i(pen.get(), 0, 0, w - 1, h - 1);
  }
  if (!m_state.box.icon.empty()) {
    GdipImage icon;
    icon.load_from_stream(m_state.box.icon);
    // Bytes that do not decode to an image leave the handle null, and the box is drawn without its
    // icon.
    if (icon.handle() != nullptr) {
      const ImageSize size = image_size_of(icon.handle());
      const std::int32_t area_w = m_state.icon_area.right - m_state.icon_area.left;
      const std::int32_t area_h = m_state.icon_area.bottom - m_state.icon_area.top;
      // The icon is drawn as a centred square that is shrunk to fit but not enlarged. In an 18 x
      // 18 area a 32 x 32 icon becomes 18 x 18, while a 16 x 16 one keeps its size with a 1-pixel
      // margin.
      const std::int32_t side = std::min(std::min(static_cast<std::int32_t>(size.width), area_w),
                                         std::min(static_cast<std::int32_t>(size.height), area_h));
      canvas.draw_image_sized_i(icon.handle(), m_state.icon_area.left + (area_w - side) / 2,
                                m_state.icon_area.top + (area_h - side) / 2, side, side);
    }
  }
  if (m_state.box.list_only) draw_text(&canvas);
  // This test must stay: with a button size set, draw_button calls paint, which comes back here,
  // and the two would call each other without end.
  if (m_state.box.button_size == 0) draw_button(m_state.visual.button_hot, m_state.visual.button_pressed, &canvas);
}

// A canvas on the layer as it is, with `area` wiped and filled with the box's background; false
// when the control has no layer.
static bool open_part_canvas(DropDownList& control, Canvas& canvas, const win::RECT& area) {
  const win::HDC layer = control.offscreen_dc();
  if (layer == 0 || !canvas.create_from_hdc(layer, std::nullopt, control.get_index(), control.get_host_window())) {
    return false;
  }
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  const std::int32_t w = area.right - area.left;
  const std::int32_t h = area.bottom - area.top;
  // Clearing affects the whole clip region, so the clip limits the wipe to the given area and the
  // rest of the layer keeps its picture.
  gdip::GdipSetClipRectI(g, area.left, area.top, w, h, gdip::CombineModeReplace);
  // The old pixels must go first. The background may be translucent, and filling over the former
  // content would leave the old arrow or caption showing through.
  gdip::GdipGraphicsClear(g, 0);
  gdip::GdipResetClip(g);
  if (control.back_colour() >= 0) {
    const auto fill =
        new_solid_fill(color_to_argb(static_cast<std::uint32_t>(control.back_colour()), control.second_colour()));
    canvas.fill_rectangle_i(fill.get(), area.left, area.top, w, h);
  }
  return true;
}

void DropDownList::draw_button(bool, bool pressed, Canvas* canvas) {
  // In this mode there is no arrow to draw, so the given canvas is not used and the whole box is
  // painted again with the new look.
  if (m_state.box.button_size > 0) {
    m_state.visual.pressed_look = pressed;
    paint(PAINT_FULL);
    return;
  }
  const win::RECT& a = m_state.button_area;
  const std::int32_t w = a.right - a.left;
  const std::int32_t h = a.bottom - a.top;
  Canvas own;
  if (canvas == nullptr) {
    // The wiped area is shifted left by the same 5 pixels as the arrow below. For a button area
    // from 102 to 117 that is 97 to 112.
    if (!open_part_canvas(*this, own, {a.left - ARROW_SHIFT, a.top, a.left - ARROW_SHIFT + w, a.bottom})) return;
    canvas = &own;
  }
  // The grey arrow is made at the first drawing of a disabled box and kept for later ones.
  if (disabled() != 0 && m_grey_arrow.empty()) m_grey_arrow = grey_copy(arrow_image());
  GdipImage arrow;
  arrow.load_from_stream(disabled() != 0 ? m_grey_arrow : arrow_image());
  if (arrow.handle() != nullptr) {
    // The stored image points right: a clockwise turn of 90 degrees points it down, 270 degrees
    // up. An open list keeps it up even when pressed is false, so callers that close the list must
    // clear list_open before drawing.
    gdip::GdipImageRotateFlip(arrow.handle(),
                              pressed || m_state.list_open ? gdip::Rotate270FlipNone : gdip::Rotate90FlipNone);
    // Measured after the turn, since a quarter turn swaps width and height.
    const ImageSize size = image_size_of(arrow.handle());
    const auto iw = static_cast<std::int32_t>(size.width);
    const auto ih = static_cast<std::int32_t>(size.height);
    // For a button area of 102, 3, 117, 19 and a 10 x 10 arrow, x is 102 + 5 / 2 = 104, drawn at
    // 99 after the shift, and y is 3 + 6 / 2 = 6.
    std::int32_t ix = a.left + (w - iw) / 2;
    std::int32_t iy = a.top + (h - ih) / 2;
    // A position at or left of the box's edge is replaced by one counted from the right: for a
    // width of 120, border 1 and a 10-pixel arrow, 120 - 10 - 1 - 4 = 105 before the shift.
    if (ix <= 0) ix = width() - iw - m_state.box_border_width - 4;
    if (iy <= 0) iy = ih + m_state.box_border_width + 2;
    canvas->draw_image_sized_i(arrow.handle(), ix - ARROW_SHIFT, iy, iw, ih);
  }
  // Applies to a canvas opened here: it is released before refresh, so the drawing is on the layer
  // when the window is brought up to date. A caller's canvas is left for the caller to finish.
  if (canvas == &own) {
    own.release();
    refresh();
  }
}

void DropDownList::draw_text(Canvas* canvas) {
  const win::RECT& t = m_state.text_area;
  const auto tw = static_cast<float>(t.right - t.left);
  const auto th = static_cast<float>(t.bottom - t.top);
  const FontSpec font = resolve_theme_font();
  Canvas own;
  if (canvas == nullptr) {
    if (!open_part_canvas(*this, own, t)) return;
    canvas = &own;
  }
  gdip::GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  gdip::GpStringFormat* raw = nullptr;
  // The generic typographic format is one object shared by all of GDI+, so the alignments are set
  // on a clone, which the handle below frees.
  gdip::GdipCloneStringFormat(generic, &raw);
  const gdip::GdipPtr<gdip::GpStringFormat> format(raw);
  gdip::GdipSetStringFormatLineAlign(format.get(), static_cast<gdip::StringAlignment>(m_box_text_line_align));
  gdip::GdipSetStringFormatAlign(format.get(), static_cast<gdip::StringAlignment>(m_box_text_align));
  // This replaces the flags taken over from the generic format; it does not add to them.
  gdip::GdipSetStringFormatFlags(format.get(), gdip::StringFormatFlagsNoWrap);
  const auto x = static_cast<float>(t.left);
  const auto y = static_cast<float>(t.top);
  draw_control_caption(*canvas, text(), font,
                       {.glow_rect = {x, y, tw - 1, th - 1},
                        .plain_rect = {x + CAPTION_INDENT, y, tw - 1, th - 1},
                        .colour = disabled() != 0 ? DROP_DOWN_DISABLED_TEXT_COLOUR : font.colour,
                        .alpha = CAPTION_ALPHA,
                        .align = m_box_text_align,
                        .line_align = m_box_text_line_align,
                        .format = format.get()});
  if (canvas == &own) {
    own.release();
    refresh();
  }
}

// ---- the pop-up list ----

void DropDownList::show_drop_down() {
  SkinWindow& window = list_window();
  // The pop-up's close is posted, so its window can outlive list_open for a moment. Opening in
  // that gap would reuse a window that is about to go.
  if (m_state.list_open || (window.hwnd() != 0 && win::IsWindow(window.hwnd()) != 0)) return;
  SkinState skin;
  if (m_state.box.button_size == 0) refresh_shadow(&skin);
  const bool skinned = skin.is_ready();

  const win::HWND host = get_host_window();
  const win::RECT bounds = get_bounds();
  win::POINT origin{bounds.left, bounds.top};
  // The box's bounds are relative to the host's client area, while the pop-up is placed on the
  // screen.
  win::ClientToScreen(host, &origin);
  const win::RECT box{origin.x, origin.y, origin.x + (bounds.right - bounds.left),
                      origin.y + (bounds.bottom - bounds.top)};
  const std::int32_t w = width();
  const std::int32_t h = popup_height();

  // Fired before the window is created; build_list_window reads the items later, so those added by
  // the routine get their rows.
  m_state.open_event.fire(*this);

  const DropDownPlacement place = place_drop_down(box, {w, h}, menu_work_area());
  SkinWindow::CreateOptions o;
  o.owner = host;
  o.x = place.origin.x;
  o.y = place.origin.y;
  o.width = w;
  o.height = h;
  o.background_colour = m_list_back_colour;
  o.opacity = m_list_back_alpha;
  o.resizable = 0;
  o.click_through = 0;
  o.layered = 1;
  o.in_taskbar = 0;
  o.topmost = 0;
  o.caption = "";
  o.shadow_skin = skin;
  // The skin brings its own shape and border, so the rounding and the plain frame are used when
  // there is none.
  o.rounded = skinned ? 0 : 1;
  o.frame_option = skinned ? 0 : 1;
  o.border_colour = m_state.box.border_colour;
  o.show_effect = 0;
  // The pop-up rolls back toward the box, so the effect follows the side it was placed on.
  o.hide_effect = place.above ? DROP_DOWN_HIDE_DOWN : DROP_DOWN_HIDE_UP;
  o.show_title = 0;
  // Runs while create is still at work: the table is built and list_open set there, and the focus
  // call after create relies on both.
  o.on_created = support::make_routine([this](std::intptr_t) {
    build_list_window();
    return 0;
  });
  if (window.create(o) == 0) {
    // The flag is put back because build_list_window may have set it before the creation failed;
    // left set, it would block every later opening.
    m_state.list_open = false;
    return;
  }
  ListTable& table = list_table();
  // The table needs the focus for its keys to reach on_list_key.
  if (table.get_index() != 0) table.set_focus(true);
}

void DropDownList::build_list_window() {
  SkinWindow& window = list_window();
  SkinState skin;
  refresh_shadow(&skin);
  win::RECT area{};
  if (skin.is_ready()) {
    area = inner_rect(window);
  } else {
    win::GetClientRect(window.hwnd(), &area);
  }
  // Each opening replaces the former table, so do not keep a reference to the table from one
  // opening to the next.
  std::unique_ptr<ListTable>& fresh = m_list_table;
  fresh = std::make_unique<ListTable>();
  ListTable& table = *fresh;
  table.create_table(window.hwnd(),
                     {.place = {.left = area.left,
                                .top = area.top,
                                .width = area.right - area.left + m_list_look.width_extra,
                                .height = area.bottom - area.top},
                      .row_height = m_list_look.row_height,
                      .header_visible = false,
                      .multi_select = false,
                      .look = {.hot_highlight = true, .grid_mode = m_list_grid_mode},
                      .show_border = m_list_frame_shown,
                      .back_colour = m_list_back_colour,
                      .back_alpha = m_list_back_alpha,
                      .square_highlight = true,
                      .scroll_bar = {.colour = m_list_look.scroll_colour,
                                     .strong = m_list_look.scroll_style != 0,
                                     .thickness = m_list_look.scroll_thickness,
                                     .arrows = false,
                                     .margin = m_list_look.width_extra},
                      .keep_vscroll = m_list_vscroll_shown,
                      .first_column_width = 0});
  // An empty face means no list font was set; the pop-up then uses the theme font, as the box
  // does.
  const FontSpec font = m_list_font.face.empty() ? resolve_theme_font() : m_list_font;
  table.set_font(font_values(font));
  table.set_colours({.hot_colour = m_state.highlight_colour,
                     .hot_alpha = m_state.highlight_alpha,
                     .selected_colour = m_state.highlight_colour,
                     .selected_alpha = m_state.highlight_alpha});
  table.set_keep_visible(true);
  table.set_row_style_value(m_list_look.grid_colour);
  table.set_colour_b(m_list_selected_text_colour);
  // Rows are added in item order, so a table row number is also the 1-based item index that
  // on_list_select stores. Layout is held back for each row and done once at the end.
  for (const DropDownItem& item : m_state.items) {
    table.add_item({.image = item.icon, .text = " " + item.text, .tip = item.text, .relayout = 0});
  }
  if (m_state.current_index > 0) table.select_item(m_state.current_index);
  table.on_resize();
  // Set before the handlers are attached, since on_list_key and close_list do nothing while the
  // flag is false.
  m_state.list_open = true;
  // Attached after the current row was selected above, so that selection cannot be taken for a
  // pick.
  table.when_item_clicked([this](std::int32_t item, std::int32_t) { on_list_select(item); });
  table.when_key_down([this](std::uint32_t key, Modifiers) { return on_list_key(key); });
  window.set_focus_lost_handler(support::make_routine([this](std::intptr_t) {
    close_list();
    return 0;
  }));
  table.relayout();
}

bool DropDownList::on_list_select(std::int32_t item) {
  ListTable& table = list_table();
  // Text and icon are read from the table, so this must run while the pop-up still exists.
  const std::string picked = table.item_text(item);
  if (m_state.box.list_only) {
    text(picked);
  } else {
    store_caption(picked);
    TextEdit& edit = m_inner_edit;
    edit.set_text(picked);
    if (m_state.select_text_on_pick) edit.select_all();
  }
  // Cleared before the close is posted: when the pop-up then loses the focus, close_list returns
  // at once and the close event does not fire twice. It also makes the repaint in set_icon draw
  // the arrow pointing down again.
  m_state.list_open = false;
  m_state.current_index = item;
  set_icon(table.item_image(item), true);
  m_state.select_event.fire(*this, item);
  // Posted and not done at once, because this runs inside a handler of the very table that goes
  // with the pop-up.
  post_close(list_window());
  m_state.close_event.fire(*this);
  focus_inner_edit();
  return true;
}

bool DropDownList::on_list_key(std::uint32_t key) {
  // Keys can still arrive between a close and the end of the window; they must not pick a second
  // time.
  if (!m_state.list_open) return false;
  ListTable& table = list_table();
  if ((key == win::VK_DOWN || key == win::VK_UP) && table.item_count() > 0) {
    // Nothing was current: the first arrow takes the first row; else the table has moved it.
    const bool first = table.current_item() == 0;
    if (first) {
      table.select_item(1);
      table.paint(PAINT_FULL);
    }
    // The whole row is kept in view, so that Enter picks a row the user sees.
    table.ensure_visible(table.current_item(), true);
    // True tells the table that the key is used up, so the first arrow stops on row 1. In an empty
    // list an arrow does not get here and ends at the final false.
    return first;
  }
  if (key == win::VK_RETURN) {
    const std::int32_t row = list_table().current_item();
    if (row > 0) on_list_select(row);
    // Enter is used up even with no current row; the list then stays open.
    return true;
  }
  if (key == win::VK_ESCAPE) {
    close_list();
    return true;
  }
  return false;
}

void DropDownList::close_list() {
  // Both a press on the box and the pop-up's loss of focus lead here; the second call finds the
  // flag cleared and fires nothing.
  if (!m_state.list_open) return;
  SkinWindow& window = list_window();
  if (window.hwnd() != 0) post_close(window);
  m_state.list_open = false;
  // Drawn after list_open is cleared, or the arrow would still point up.
  draw_button(false, false);
  m_state.close_event.fire(*this);
  focus_inner_edit();
  // Tells apart why the list closed: true when the mouse button is down on the box, so that
  // on_press does not open the list again; false when it closed by Escape or a press elsewhere.
  m_just_closed = press_on_box();
}

bool DropDownList::press_on_box() const {
  // The top bit of the returned short is set while the key is down, which makes the value
  // negative; zero or more means the button is up.
  if (win::GetAsyncKeyState(win::VK_LBUTTON) >= 0) return false;
  win::POINT at{};
  win::GetCursorPos(&at);
  // The cursor comes in screen coordinates and the bounds are in those of the host window.
  win::ScreenToClient(get_host_window(), &at);
  return holds(get_bounds(), at.x, at.y);
}

void DropDownList::close_drop_down() {
  // Setting the flag gets past the test in close_list, so the close event fires and the focus
  // moves even if the list was closed already.
  m_state.list_open = true;
  close_list();
}

}  // namespace toolkit
