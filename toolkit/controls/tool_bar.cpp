// The button bar's model: creation, the buttons and their fields, layout, hit test and the check
// modes. Input and drawing are in tool_bar_input.cpp.
#include "toolkit/controls/tool_bar.h"

#include <algorithm>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

ToolBar::~ToolBar() = default;

// Unlike clear(), this leaves the options, the hot button and the click routine in m_state as they
// were.
void ToolBar::release_members() {
  ControlBase::release_members();
  m_tooltip.destroy();
  m_images.reset();
  m_state.buttons.clear();
  m_state.rects.clear();
}

std::int32_t ToolBar::create(win::HWND host, const ImageList& images, const CreateOptions& o) {
  // A bar that already sits on a window keeps its images, options and buttons: a second create
  // ignores its arguments.
  if (get_index() > 0 && has_host_window() != 0) return get_index();
  if (window_index_of(host) < 1) return 0;
  m_images = images;
  m_state.options = o;
  // parent_size() asks for the parent of the stored host window, so the host has to be set before
  // the next line.
  set_host_window(host);
  const win::SIZE parent = parent_size();
  m_state.parent_width = parent.cx;
  m_state.parent_height = parent.cy;
  // The image list's own size is the fallback handed to the placement, which is why m_images is
  // assigned before this point.
  const std::int32_t index = create_control(host, {.place = o.place.sized({m_images.width(), m_images.height()}),
                                                   .focusable = true,
                                                   .visible = true,
                                                   .disabled = false,
                                                   .type = CT_TOOLBAR});
  if (index <= 0) return index;
  set_font({.face = default_face(), .colour = 0, .size = 12, .glow_colour = 0xFFFFFF});
  m_tooltip.create(host);
  // The bar has a single tool, known by the control index. It starts with no text and an empty
  // rectangle; track_hot moves it from button to button.
  m_tooltip.add_tool(std::string(), index, win::RECT{});
  return index;
}

std::int32_t ToolBar::create(win::HWND host, const ImageList& images) { return create(host, images, CreateOptions{}); }

std::int32_t ToolBar::insert_button(const ButtonOptions& o) {
  const std::int32_t n = count();
  std::int32_t position = o.position.value_or(-1);
  // With 3 buttons, an unset position, -1 and 9 all become 4 (appended), 2 puts the new button
  // before the present second one, and 0 or -2 is refused below.
  if (position == -1 || position > n) position = n + 1;
  if (position < 1) return 0;
  ToolBarButton b;
  b.checked = m_state.options.check_mode != TOOLBAR_CHECK_NONE ? o.checked : 0;
  b.width = o.width.value_or(m_images.frame_width(o.normal));
  b.height = o.height.value_or(m_images.frame_height(o.normal));
  b.text = o.text;
  b.tip = o.tip;
  b.image_normal = o.normal;
  b.image_hot = o.hot.value_or(o.normal);
  b.image_pressed = o.pressed.value_or(o.normal);
  b.image_disabled = o.disabled.value_or(o.normal);
  b.value = o.value;
  // The buttons from this position on move up by one, so an index the program kept for one of them
  // has to go up too.
  m_state.buttons.insert(m_state.buttons.begin() + (position - 1), std::move(b));
  // The rectangles come before the paint, because render_button takes a button's size from its
  // rectangle, not from the button record.
  layout();
  paint(PAINT_FULL);
  return position;
}

bool ToolBar::set_button_state(std::int32_t index, std::int32_t state) {
  if (!valid(index)) return false;
  // The value is stored unchecked. Only TOOLBAR_BUTTON_ENABLED reacts to the mouse and only
  // TOOLBAR_BUTTON_DISABLED selects the disabled frame.
  at(index).state = state;
  paint(PAINT_FULL);
  return true;
}

bool ToolBar::set_button(std::int32_t index, const ButtonChange& c) {
  if (!valid(index)) return false;
  ToolBarButton& b = at(index);
  store_given(b.image_normal, c.normal);
  store_given(b.image_hot, c.hot);
  store_given(b.image_pressed, c.pressed);
  store_given(b.image_disabled, c.disabled);
  store_given(b.text, c.text);
  store_given(b.tip, c.tip);
  // A change carries no width or height, so new frames are shown in the size the button already
  // has.
  layout();
  m_tooltip.update_text(get_index(), b.tip);
  if (c.redraw) paint(PAINT_FULL);
  return true;
}

bool ToolBar::delete_button(std::int32_t index) {
  if (!valid(index)) return false;
  // The buttons after the deleted one move down by one index, and layout() closes the gap.
  m_state.buttons.erase(m_state.buttons.begin() + (index - 1));
  layout();
  paint(PAINT_FULL);
  return true;
}

// Rebuilds the rectangles in button order, so that rects[i] belongs to buttons[i]. It has to run
// after a change to the buttons and before they are painted. In a row with spacing 4, buttons 24
// and 30 wide get 0 to 24 and 28 to 58.
void ToolBar::layout() {
  m_state.rects.clear();
  const std::int32_t w = width();
  const std::int32_t h = height();
  std::int32_t along = 0;
  for (const ToolBarButton& b : m_state.buttons) {
    win::RECT r{};
    if (m_state.options.vertical) {
      // Integer division truncates toward zero, as the centring wants: (21 - 24) / 2 is -1.
      r.left = (w - b.width) / 2;
      r.right = r.left + b.width;
      r.top = along;
      r.bottom = r.top + b.height;
      along = r.bottom + m_state.options.spacing;
    } else {
      r.top = (h - b.height) / 2;
      r.bottom = r.top + b.height;
      r.left = along;
      r.right = r.left + b.width;
      along = r.right + m_state.options.spacing;
    }
    m_state.rects.push_back(r);
  }
}

std::int32_t ToolBar::hit_test(std::int32_t x, std::int32_t y) { return button_at({to_local_x(x), to_local_y(y)}); }

std::int32_t ToolBar::button_at(win::POINT point) const {
  const std::int32_t local_x = point.x;
  const std::int32_t local_y = point.y;
  // Bounding the loop by both lists keeps each lookup in range even when the rectangles and the
  // buttons differ in number.
  for (std::int32_t i = 1; i <= static_cast<std::int32_t>(m_state.rects.size()) && i <= count(); ++i) {
    const win::RECT& r = m_state.rects[static_cast<std::size_t>(i - 1)];
    // With spacing 0, neighbours share an edge: buttons 24 wide both contain x = 24. The lower
    // index wins, unless that button is not enabled, in which case the search goes on to the next.
    const bool inside = local_x >= r.left && local_x <= r.right && local_y >= r.top && local_y <= r.bottom;
    if (inside && at(i).state == TOOLBAR_BUTTON_ENABLED) return i;
  }
  return 0;
}

void ToolBar::clear() {
  m_tooltip.destroy();
  stop_animations();
  m_images.reset();
  cancel_press();
  // Replacing the whole record drops the click routine and the check mode as well, so a bar that
  // is created again needs its handler set again.
  m_state = {};
}

bool ToolBar::set_checked(std::int32_t index, std::optional<std::int32_t> value, bool exclusive) {
  if (m_state.options.check_mode == TOOLBAR_CHECK_NONE || !valid(index)) return false;
  const std::int32_t old = at(index).checked;
  // An unset value unchecks this button and leaves the others alone, even when `exclusive` is set.
  const std::int32_t now = value.value_or(0);
  at(index).checked = now;
  bool others_drawn = false;
  if (exclusive && value) {
    // Only the lowest bit counts: a value of 1 gives the others 0, while 0 or 2 gives them 1.
    const std::int32_t others = 1 - (now & 1);
    for (std::int32_t i = 1; i <= count(); ++i) {
      if (i == index) continue;
      at(i).checked = others;
      // This draws on the layer without updating the window; one refresh after the loop shows all
      // the buttons together.
      draw_button(i);
      others_drawn = true;
    }
  }
  // The stored values are compared, not the looks, so going from 1 to 2 redraws the button too.
  if (now != old) {
    draw_button(index, {.refresh = true});
  } else if (others_drawn) {
    // The other buttons changed although this one did not: they are shown too.
    refresh();
  }
  return true;
}

std::int32_t ToolBar::checked(std::int32_t index) const {
  return m_state.options.check_mode != TOOLBAR_CHECK_NONE && valid(index) ? at(index).checked : 0;
}

bool ToolBar::uncheck(std::optional<std::int32_t> index) {
  if (m_state.options.check_mode == TOOLBAR_CHECK_NONE) return false;
  if (index && !valid(*index)) return false;
  // Without an index the range is the whole bar. An empty bar then has nothing to loop over and
  // still answers true.
  const std::int32_t first = index.value_or(1);
  const std::int32_t last = index.value_or(count());
  for (std::int32_t i = first; i <= last; ++i) {
    // A button that is already unchecked is skipped, which saves a drawing and a window refresh.
    if (at(i).checked == 0) continue;
    at(i).checked = 0;
    draw_button(i, {.refresh = true});
  }
  return true;
}

std::string ToolBar::button_tip(std::int32_t index) const { return valid(index) ? at(index).tip : std::string(); }

bool ToolBar::set_button_value(std::int32_t index, std::int32_t value) {
  if (!valid(index)) return false;
  at(index).value = value;
  return true;
}

std::int32_t ToolBar::button_value(std::int32_t index) const { return valid(index) ? at(index).value : 0; }

win::RECT ToolBar::button_rect(std::int32_t index) const {
  // A button without a rectangle gets an empty one, which render_button treats as nothing to draw.
  if (!valid(index) || index > static_cast<std::int32_t>(m_state.rects.size())) return {};
  return m_state.rects[static_cast<std::size_t>(index - 1)];
}

// The buttons keep their frame numbers and sizes: the numbers now pick frames from the new list,
// drawn in the old button sizes.
ImageList ToolBar::image_list(const ImageList& images) {
  m_images.reset();
  m_images = images;
  layout();
  paint(PAINT_FULL);
  return m_images;
}

// The pointer leads into the button vector, so it must not be kept across an insert, a delete or
// clear().
const ToolBarButton* ToolBar::button(std::int32_t index) const { return valid(index) ? &at(index) : nullptr; }

win::SIZE ToolBar::parent_size() const {
  // For a pop-up window GetParent answers the owner; a top-level window without one gives 0 and so
  // an empty size.
  const win::HWND parent = win::GetParent(get_host_window());
  if (parent == 0) return {0, 0};
  win::RECT r{};
  win::GetWindowRect(parent, &r);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace toolkit
