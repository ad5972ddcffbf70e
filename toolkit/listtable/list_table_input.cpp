// The list and table control's mouse: hot tracking with the cursor and the element tips, column
// resizing by dragging a header divider, element presses, click selection with its events, the
// right button, the double click and the wheel. The base decodes the messages; these are the
// typed handlers, each ending in the base's common handling.
#include <algorithm>

#include "platform/win/user.h"
#include "support/invoke.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_host.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit {

namespace {

// The part a left press holds the mouse for.
constexpr std::int32_t PRESSED_CONTROL = 1;

}  // namespace

// Turns a record of numbers into the element it names, or null when the numbers no longer fit.
// Elements count from 1, so element 3 is index 2. Column 1 is accepted even when the model has no
// such column. The pointer leads into the cell's own list, so do not keep it across changes to the
// elements.
ListCellElement* ListTable::element_of(const ListHotRecord& record) {
  if (record.element <= 0 || !m_model.valid_item(record.item)) return nullptr;
  if (record.column != 1 && !m_model.valid_column(record.column)) return nullptr;
  ListCell& at = m_model.cell_at(record.item, record.column);
  if (record.element > static_cast<std::int32_t>(at.elements.size())) return nullptr;
  return &at.elements[static_cast<std::size_t>(record.element - 1)];
}

// Finds the element through hot_record and clears its flags, but leaves the record as it is;
// callers that drop the hot state must reset the record afterwards, not before.
void ListTable::clear_hot_element(bool relayout_now) {
  ListCellElement* element = element_of(m_selection.hot_record);
  if (element == nullptr) return;
  element->hot = false;
  element->badge_hot = false;
  element->pressed = false;
  element->badge_pressed = false;
  if (relayout_now) relayout();
}

void ListTable::release_pressed_element() {
  ListHotRecord& press = m_selection.press_record;
  if (press.element <= 0) return;
  if (ListCellElement* element = element_of(press)) {
    element->pressed = false;
    element->badge_pressed = false;
  }
  // The record is emptied even when its element is gone, so a stale press cannot be released later
  // on another element.
  press = {};
}

// A hidden bar is not asked, so its old rectangle cannot swallow the pointer.
bool ListTable::pointer_on_bar(std::int32_t x, std::int32_t y) {
  if (m_view->geometry().vscroll_shown && m_vscroll->hit_test(x, y) != ScrollPart::None) return true;
  return m_view->geometry().hscroll_shown && m_hscroll->hit_test(x, y) != ScrollPart::None;
}

// Looks only inside hot_item, which must be up to date before the call. The badge is asked first
// and wins over its element; part is 1 for the badge and 0 otherwise, and the column is 0 when
// nothing was hit.
void ListTable::find_hit(std::int32_t x, std::int32_t y) {
  ListSelection& s = m_selection;
  std::int32_t column = 0;
  std::int32_t element = 0;
  if (element_badge_under_point(s.hot_item, column, element, x, y)) {
    s.hit_record = {s.hot_item, column, element, 1};
    return;
  }
  element = element_under_point(s.hot_item, x, y, &column);
  s.hit_record = {s.hot_item, element > 0 ? column : 0, element, 0};
}

void ListTable::show_cursor(win::HCURSOR cursor) {
  if (cursor != 0) win::SetCursor(cursor);
}

// The tooltip gets the rectangle moved by the control's origin: with the control at (100, 50), a
// local left and top of (5, 5) become (105, 55).
void ListTable::set_element_tip(std::int32_t tool, const win::RECT& local, const std::string& text) {
  const win::RECT control = get_bounds();
  m_tooltip.set_tip(tool, text);
  m_tooltip.set_tool_rect(tool, {local.left + control.left, local.top + control.top, local.right + control.left,
                                 local.bottom + control.top});
}

void ListTable::drop_element_tips() {
  m_tooltip.delete_tool(LIST_ELEMENT_TOOL_ID);
  m_tooltip.delete_tool(LIST_BADGE_TOOL_ID);
}

void ListTable::repaint_hot(std::int32_t item) {
  if (!m_model.valid_item(item)) return;
  m_view->repaint_hot(view_host(), item);
}

// The width is worked out from the start of the drag, not from the last move, so skipped or
// refused moves add no error: a start width of 120 grabbed at x 100 gives 150 at x 130. A width of
// zero or less is ignored and the column keeps its last one.
void ListTable::drag_divider(std::int32_t x) {
  const ListColumnDrag& drag = m_column_drag;
  if (!m_selection.left_button_down || !m_model.valid_column(drag.divider_column)) return;
  const std::int32_t width = drag.resize_start_width + x - drag.resize_start_x;
  if (width <= 0) return;
  // A handler can refuse the new width: any answer but 1 leaves the column alone. Without a
  // handler the width is applied directly.
  if (m_events.column_resize_event && m_events.column_resize_event.call(get_index(), drag.divider_column, width) != 1) {
    return;
  }
  set_column_width(drag.divider_column, width);
}

// ---- moves ----

InputResult ListTable::on_mouse_move(const MouseEvent& event) {
  const std::int32_t x = event.window_at.x;
  const std::int32_t y = event.window_at.y;
  m_selection.hot_column = column_under_point(x, y);
  // The attempt lives until the end of the if statement, so the lock covers the whole step. When
  // it is not obtained the move is skipped, apart from hot_column above.
  if (const LockAttempt attempt(lock()); attempt.held()) follow_pointer(x, y);
  return INPUT_PASSED;
}

void ListTable::follow_pointer(std::int32_t x, std::int32_t y) {
  ListSelection& s = m_selection;
  ListColumnDrag& drag = m_column_drag;
  const bool on_bar = pointer_on_bar(x, y);
  // During a column drag neither the hot item nor the divider is looked up again; otherwise the
  // drag could jump to another column as the pointer crosses it.
  if (!drag.resizing) s.hot_item = item_under_point(x, y, &drag.divider_column);
  m_view->follow_pointer(view_host(), x, y, on_bar);

  if (!on_bar) {
    track_hot(x, y);
  } else {
    // Over a bar no item is hot. The element is cleared while hot_record still names it, and the
    // records are emptied last.
    leave_item_buttons();
    clear_hot_element(false);
    if (m_model.valid_item(s.previous_hot_item)) {
      m_model.item_at(s.previous_hot_item).hot = false;
      repaint_hot(s.previous_hot_item);
    }
    s.hot_item = s.previous_hot_item = 0;
    s.hot_record = s.hit_record = {};
  }
  m_view->after_pointer(view_host());
}

void ListTable::track_hot(std::int32_t /*x*/, std::int32_t /*y*/) {
  ListSelection& s = m_selection;
  // A hot item of -1 is not taken as a change: the previous item keeps its number, and the view's
  // element tracking runs instead.
  if (s.hot_item != s.previous_hot_item && s.hot_item != -1) {
    if (m_model.valid_item(s.previous_hot_item)) {
      m_model.item_at(s.previous_hot_item).hot = false;
      clear_hot_element(false);
      repaint_hot(s.previous_hot_item);
    }
    if (m_model.valid_item(s.hot_item)) {
      m_model.item_at(s.hot_item).hot = true;
      if (ListCellElement* element = element_of(s.hit_record)) {
        element->hot = true;
        element->badge_hot = s.hit_record.part > 0;
      }
      repaint_hot(s.hot_item);
    }
    // Fired before the previous number is overwritten, so the handler learns both the new and the
    // old item.
    m_events.hot_change_event.fire(*this, s.hot_item, s.previous_hot_item);
    s.previous_hot_item = s.hot_item;
    s.hot_record = s.hit_record;
    return;
  }
  m_view->track_hot_element(view_host());
}

InputResult ListTable::on_pointer_left(const PointerEvent&) {
  ListSelection& s = m_selection;
  s.left_button_down = false;
  // Leaving ends a column drag too: no sizing cursor and no frozen hot item stay behind.
  m_column_drag.resizing = false;
  m_press.cancel();
  if (m_model.valid_item(s.previous_hot_item)) m_model.item_at(s.previous_hot_item).hot = false;
  leave_item_buttons();
  clear_hot_element(false);
  // The row loses its hot look, and the element under the pointer its hover face, at once.
  repaint_hot(s.previous_hot_item);
  // The numbers go to zero only after the flags are cleared and the row repainted, because those
  // steps look the item and element up by them.
  s.previous_hot_item = s.hot_item = 0;
  s.hot_record = s.hit_record = {};
  if (s.press_record.element > 0) release_pressed_element();
  drop_element_tips();
  return INPUT_PASSED;
}

// ---- buttons ----

InputResult ListTable::on_mouse_down(const MouseEvent& event) {
  const std::int32_t x = event.window_at.x;
  const std::int32_t y = event.window_at.y;
  // The right button only reports the item under the pointer; selection and hot state stay
  // untouched.
  if (event.button == MouseButton::Right) {
    m_events.right_down_event.fire(*this, item_under_point(x, y, nullptr));
    return INPUT_PASSED;
  }
  if (event.button != MouseButton::Left) return INPUT_PASSED;
  left_press(x, y, event.modifiers);
  return INPUT_PASSED;
}

// Offers the press to the header, the bars, the item image and the element in turn; the first to
// take it ends the handling. Only a press that none of them takes reaches the selection.
void ListTable::left_press(std::int32_t x, std::int32_t y, Modifiers modifiers) {
  ListSelection& s = m_selection;
  ListColumnDrag& drag = m_column_drag;
  s.current_column = column_under_point(x, y);
  s.left_button_down = true;
  s.hot_item = item_under_point(x, y, &drag.divider_column);
  // The press is registered before the lock is tried, so it is in place even when the rest is
  // skipped; on_mouse_up and on_pointer_left cancel it.
  m_press.press(PRESSED_CONTROL, this);
  const LockAttempt attempt(lock());
  if (!attempt.held()) return;

  if (m_view->press_header(view_host(), x, y)) return;
  if (pointer_on_bar(x, y)) return;

  // The hit is looked up afresh from the hot item set above, since a record left by an earlier
  // move may name another place.
  find_hit(x, y);
  if (m_events.image_click_enabled && point_on_image(s.hot_item, x, y)) {
    m_events.image_click_event.fire(*this, s.hot_item);
    return;
  }
  if (ListCellElement* element = element_of(s.hit_record)) {
    // The copy keeps the pressed element's numbers for the repaint and the event, whatever happens
    // to hit_record in between.
    const ListHotRecord hit = s.hit_record;
    if (!element->disabled && element->face_mode == 0) show_cursor(m_style.hand_cursor);
    if (hit.part > 0) {
      s.press_record = hit;
      element->badge_pressed = true;
      repaint_hot(hit.item);
      // A disabled badge still takes the press and its look; only the event is held back. The same
      // goes for a disabled element below.
      if (!element->badge_disabled) m_events.element_press_event.fire(*this, hit.item, hit.column, hit.element);
    } else {
      s.press_record = {hit.item, hit.column, hit.element, 0};
      element->pressed = true;
      repaint_hot(hit.item);
      if (!element->disabled) m_events.element_toggle_event.fire(*this, hit.item, hit.column, hit.element);
    }
    return;
  }

  // The selection event compares with the current item before the press, so a Shift range, which
  // moves the previous item along, is reported too.
  const std::int32_t before = s.previous_item;
  click_select(x, y, modifiers);
  // A button of the current item whose routine fired took the press: no click, no selection event.
  const bool button_took = press_item_button(x, y);
  // The click is reported for each press on an item, the selection only when the current item
  // differs from before. If item 4 is already current and stays so, only the click event fires.
  if (s.hot_item > 0 && !button_took) m_events.item_click_event.fire(*this, s.hot_item, s.current_column);
  if (s.current_item != before && !button_took) m_events.selection_event.fire(*this, s.current_item);
  // Becomes the value the next press compares with.
  s.previous_item = s.current_item;
}

InputResult ListTable::on_mouse_up(const MouseEvent& event) {
  const std::int32_t x = event.window_at.x;
  const std::int32_t y = event.window_at.y;
  if (event.button == MouseButton::Right) {
    m_events.right_up_event.fire(*this, item_under_point(x, y, nullptr));
    return INPUT_PASSED;
  }
  if (event.button != MouseButton::Left) return INPUT_PASSED;
  ListSelection& s = m_selection;
  m_press.cancel();
  s.current_column = column_under_point(x, y);
  s.left_button_down = false;
  m_column_drag.resizing = false;
  if (m_view->press_look(view_host()) && m_model.valid_item(s.hot_item)) repaint_hot(s.hot_item);
  release_item_button(x, y);
  ListHotRecord& press = s.press_record;
  if (press.part > 0) {
    if (ListCellElement* element = element_of(press)) {
      element->badge_pressed = true;
      element->hot = false;
      element->pressed = false;
      repaint_hot(press.item);
    }
    press.part = 0;
    relayout();
  } else if (press.element > 0) {
    // Releasing only clears the flags and the record; the layout after it brings the change to the
    // screen.
    release_pressed_element();
    relayout();
  }
  return INPUT_PASSED;
}

InputResult ListTable::on_double_click(const MouseEvent& event) {
  if (event.button == MouseButton::Left) {
    const std::int32_t x = event.window_at.x;
    const std::int32_t y = event.window_at.y;
    // Both bars are asked, shown or not.
    const bool on_bar =
        m_vscroll->hit_test(x, y) != ScrollPart::None || m_hscroll->hit_test(x, y) != ScrollPart::None;
    if (!on_bar) m_events.double_click_event.fire(*this, item_under_point(x, y, nullptr), column_under_point(x, y));
  }
  return INPUT_PASSED;
}

InputResult ListTable::on_wheel(const WheelEvent& event) {
  if (m_view->geometry().vscroll_shown) {
    if (event.delta > 0) {
      // Position 1 is the top, so nothing is sent once the bar is there; the branch below does the
      // same at the maximum.
      if (m_vscroll->position() != 1) m_vscroll->scroll(ScrollMode::Wheel, 0);
    } else if (m_vscroll->position() != m_vscroll->maximum()) {
      m_vscroll->scroll(ScrollMode::Wheel, 1);
    }
  }
  return INPUT_PASSED;
}

InputResult ListTable::on_key_down(const KeyEvent& event) {
  on_keydown(event.key);
  return INPUT_PASSED;
}

}  // namespace toolkit
