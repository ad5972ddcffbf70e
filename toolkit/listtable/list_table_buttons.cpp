// The list and table control's item buttons: small image buttons drawn over a list item (their
// images, tips and shown marks), and how they follow the mouse: the hot item shows its buttons
// (unless every button is always drawn), the button under the pointer shows its hot image and
// puts its tip on the item's tool, a left press on a button of the current item shows the pressed
// image and fires item_button_event, and the release brings the hot image back.
//
// The press is the control's one press behaviour, pressed on the button's own part: it holds the
// mouse until the release, and a move keeps the pressed look only over the button pressed.
#include <string>

#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::box_holds;
using list_table_detail::box_to_rect;

// The press parts of the item buttons: apart from the control's own part, one per button number.
constexpr std::int32_t FIRST_BUTTON_PART = 1000;
constexpr std::int32_t button_part(std::int32_t button) { return FIRST_BUTTON_PART + button; }

}  // namespace

// ---- the buttons of an item ----

std::int32_t ListTable::add_item_images(std::int32_t index, const ListNewButton& wanted) {
  if (!m_model.valid_item(index)) return 0;
  std::vector<ListItemButton>& buttons = m_model.item_at(index).buttons;
  buttons.push_back(ListModel::make_button(wanted));
  return static_cast<std::int32_t>(buttons.size());
}

bool ListTable::set_item_images(std::int32_t index, std::int32_t button, const ListButtonImages& images,
                                const std::string& tip) {
  if (!m_model.valid_item(index)) return false;
  std::vector<ListItemButton>& buttons = m_model.item_at(index).buttons;
  if (button < 1 || button > static_cast<std::int32_t>(buttons.size())) return false;
  ListItemButton& b = buttons[static_cast<std::size_t>(button - 1)];
  b.image = images.image;
  b.hot_image = images.hot_image;
  b.pressed_image = images.pressed_image;
  b.tip = tip;
  ListModel::measure_button(b);
  retext_row_tool(index);
  return true;
}

bool ListTable::replace_item_images(std::int32_t index, const std::vector<ListNewButton>& wanted) {
  if (!m_model.valid_item(index)) return false;
  ListItem& it = m_model.item_at(index);
  it.buttons.clear();
  for (const ListNewButton& w : wanted) it.buttons.push_back(ListModel::make_button(w));
  // The hot button may be gone.
  if (index == m_selection.hot_item && m_selection.hot_button > static_cast<std::int32_t>(it.buttons.size())) {
    m_selection.hot_button = 0;
    it.button_state = LIST_BUTTON_IDLE;
  }
  retext_row_tool(index);
  return true;
}

void ListTable::fill_item_marks(bool shown) {
  for (ListItem& it : m_model.items()) {
    for (ListItemButton& b : it.buttons) b.shown = shown;
  }
}

bool ListTable::set_marks(std::int32_t index, std::int32_t button, bool shown, bool repaint) {
  if (!m_model.valid_item(index)) return false;
  std::vector<ListItemButton>& buttons = m_model.item_at(index).buttons;
  if (button > static_cast<std::int32_t>(buttons.size())) return false;
  if (shown) fill_item_marks(false);
  if (button > 0) {
    buttons[static_cast<std::size_t>(button - 1)].shown = shown;
  } else {
    for (ListItemButton& b : buttons) b.shown = shown;
  }
  if (repaint) paint_list_item(index);
  return true;
}

bool ListTable::set_item_mark(std::int32_t index, std::int32_t button, bool repaint) {
  return set_marks(index, button, true, repaint);
}

bool ListTable::clear_item_mark(std::int32_t index, std::int32_t button, bool repaint) {
  return set_marks(index, button, false, repaint);
}

std::string ListTable::button_tip(std::int32_t index, std::int32_t button) const {
  const ListItem* it = item(index);
  if (it == nullptr || button < 1 || button > static_cast<std::int32_t>(it->buttons.size())) return {};
  return it->buttons[static_cast<std::size_t>(button - 1)].tip;
}

bool ListTable::set_button_tip(std::int32_t index, std::int32_t button, const std::string& tip) {
  if (!m_model.valid_item(index)) return false;
  std::vector<ListItemButton>& buttons = m_model.item_at(index).buttons;
  if (button < 1 || button > static_cast<std::int32_t>(buttons.size())) return false;
  buttons[static_cast<std::size_t>(button - 1)].tip = tip;
  retext_row_tool(index);
  return true;
}

// ---- hit test and tips ----

bool ListTable::button_drawn(const ListItem& it, const ListItemButton& b) const {
  // The list's painter draws the marked buttons, and with always_show_buttons every button of an
  // item whose buttons come after its text; a table's rows draw none.
  return m_view->has_item_buttons() && (b.shown || (m_style.always_show_buttons && it.button_layer == 0));
}

std::int32_t ListTable::item_button_under_point(std::int32_t index, std::int32_t window_x,
                                                std::int32_t window_y) const {
  const ListItem* it = item(index);
  if (it == nullptr) return 0;
  const double x = to_local_x(window_x);
  const double y = to_local_y(window_y);
  for (auto k = static_cast<std::int32_t>(it->buttons.size()); k >= 1; --k) {
    const ListItemButton& b = it->buttons[static_cast<std::size_t>(k - 1)];
    if (b.width <= 0 || b.height <= 0 || !button_drawn(*it, b)) continue;
    const RectF area{it->bounds.x + static_cast<float>(b.offset.a), it->bounds.y + static_cast<float>(b.offset.b),
                     b.width, b.height};
    if (box_holds(area, x, y)) return k;
  }
  return 0;
}

std::string ListTable::row_tip(std::int32_t row) const {
  const ListItem* it = item(row);
  if (it == nullptr) return {};
  const ListSelection& s = m_selection;
  const bool on_button = row == s.hot_item && s.hot_button >= 1 &&
                         s.hot_button <= static_cast<std::int32_t>(it->buttons.size()) &&
                         it->button_state != LIST_BUTTON_IDLE;
  return on_button ? it->buttons[static_cast<std::size_t>(s.hot_button - 1)].tip : it->tip;
}

void ListTable::retext_row_tool(std::int32_t row) {
  const ListItem* it = item(row);
  if (it == nullptr) return;
  if (m_tooltip.tool_rect(row_tool_id(row))) {
    // Emptied, the tool stays where the layout put it and shows nothing.
    m_tooltip.update_text(row_tool_id(row), row_tip(row));
  } else if (m_view->has_item_buttons() && item_in_view(row)) {
    sync_row_tool(row, box_to_rect(it->bounds));
  }
}

// ---- the mouse ----

void ListTable::follow_item_buttons(std::int32_t x, std::int32_t y) {
  ListSelection& s = m_selection;
  const std::int32_t old_item = s.previous_hot_item;
  const std::int32_t old_button = s.hot_button;
  const bool item_changed = old_item != s.hot_item;
  if (!m_style.always_show_buttons) {
    if (old_item > 0 && item_changed) clear_item_mark(old_item, 0, true);
    if (s.hot_item > 0 && item_changed) set_item_mark(s.hot_item, 0, false);
  }
  if (item_changed && m_model.valid_item(old_item)) m_model.item_at(old_item).button_state = LIST_BUTTON_IDLE;
  s.hot_button = 0;
  if (m_model.valid_item(s.hot_item)) {
    ListItem& it = m_model.item_at(s.hot_item);
    const std::int32_t k = item_button_under_point(s.hot_item, x, y);
    const std::int32_t old_state = it.button_state;
    // A press held keeps its look over the button pressed (a button of the current item);
    // elsewhere the hot look follows.
    const bool held = k > 0 && s.hot_item == s.current_item && m_press.pressed_part() == button_part(k);
    it.button_state = held ? LIST_BUTTON_PRESSED : (k > 0 ? LIST_BUTTON_HOT : LIST_BUTTON_IDLE);
    s.hot_button = k;
    m_press.move(button_part(k));
    // A new hot item is repainted by the hot tracking.
    if (!item_changed && (k != old_button || it.button_state != old_state)) repaint_item(s.hot_item);
  }
  if (item_changed || s.hot_button != old_button) {
    retext_row_tool(old_item);
    if (item_changed) retext_row_tool(s.hot_item);
  }
}

bool ListTable::press_item_button(std::int32_t x, std::int32_t y) {
  ListSelection& s = m_selection;
  const std::int32_t index = s.current_item;
  const std::int32_t k = item_button_under_point(index, x, y);
  if (k == 0) return false;
  ListItem& it = m_model.item_at(index);
  it.button_state = LIST_BUTTON_PRESSED;
  s.hot_button = k;
  m_press.press(button_part(k), this);
  const bool fires = static_cast<bool>(m_events.item_button_event);
  if (fires) {
    // The tip is the routine's for the call only; the routine may well remove the item.
    const std::string tip = it.buttons[static_cast<std::size_t>(k - 1)].tip;
    m_events.item_button_event.fire(*this, index, k, reinterpret_cast<support::Value>(tip.c_str()));
  }
  repaint_item(s.current_item);
  return fires;
}

void ListTable::release_item_button(std::int32_t x, std::int32_t y) {
  ListSelection& s = m_selection;
  // The item pressed on is the current one: removals move the current number along with it.
  const std::int32_t pressed = s.current_item;
  const bool was_pressed = m_model.valid_item(pressed) && m_model.item_at(pressed).button_state == LIST_BUTTON_PRESSED;
  if (was_pressed) m_model.item_at(pressed).button_state = LIST_BUTTON_IDLE;
  const std::int32_t k = item_button_under_point(s.hot_item, x, y);
  if (k > 0) {
    m_model.item_at(s.hot_item).button_state = LIST_BUTTON_HOT;
    s.hot_button = k;
    if (m_view->has_item_buttons()) repaint_item(s.hot_item);
  }
  if (was_pressed && (k == 0 || pressed != s.hot_item)) repaint_item(pressed);
}

void ListTable::leave_item_buttons() {
  ListSelection& s = m_selection;
  if (m_view->has_item_buttons() && !m_style.always_show_buttons) fill_item_marks(false);
  const std::int32_t row = s.previous_hot_item;
  if (m_model.valid_item(row)) m_model.item_at(row).button_state = LIST_BUTTON_IDLE;
  if (s.hot_button == 0) return;
  s.hot_button = 0;
  retext_row_tool(row);
}

}  // namespace toolkit
