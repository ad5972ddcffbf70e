// PopupMenu: the window, its placement on the screen, the item layout and the hit tests.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/controls/popup_menu_state.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/window_classes.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"

namespace toolkit {
namespace {

// The menu window: a layered tool pop-up above other windows that a click does not activate.
constexpr win::DWORD MENU_EX_STYLE =
    win::WS_EX_LAYERED | win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE;
constexpr win::DWORD MENU_STYLE =
    win::WS_POPUP | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::WS_MINIMIZEBOX | win::WS_SYSMENU;

// `start` moved so that [start, start + length) lies within [low, high) where it can; a length
// larger than the range starts at `low`.
std::int32_t keep_within(std::int32_t start, std::int32_t length, std::int32_t low, std::int32_t high) {
  // The upper limit is applied first and the lower one last, so `low` wins when both cannot hold.
  // In a range of 0 to 1920, a start of 1900 with length 180 becomes 1740; with length 2000 the
  // inner value is -80 and the result is 0.
  return std::max(low, std::min(start, high - length));
}

}  // namespace

win::RECT menu_work_area() {
  // The full screen size is filled in first and stands as the answer if the query below writes
  // nothing.
  win::RECT work{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
  win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

win::POINT place_popup_menu(win::POINT at, win::SIZE size, const win::RECT& work, std::int32_t y_offset) {
  // The menu opens to the right of and below the point, and on an axis without room it ends at the
  // point instead. With a work area ending at 1920, x 1800 and width 180 leave -60, so the left
  // edge becomes 1620. `y_offset` is added after that choice, and the final clamp still applies to
  // it.
  const std::int32_t left = work.right - at.x - size.cx >= 0 ? at.x : at.x - size.cx;
  const std::int32_t top = (work.bottom - at.y - size.cy >= 0 ? at.y : at.y - size.cy) + y_offset;
  return win::POINT{keep_within(left, size.cx, work.left, work.right),
                    keep_within(top, size.cy, work.top, work.bottom)};
}

win::POINT place_submenu(const win::RECT& menu, const win::RECT& item, std::int32_t border, win::SIZE size,
                         const win::RECT& work) {
  // `menu` is in screen coordinates and `item` in those of the menu window, hence the sums. With
  // 120 pixels free to the right of the menu, a submenu 180 wide goes to the left: menu.left 1620,
  // item.left 2 and border 1 give 1441.
  const std::int32_t x = size.cx > work.right - menu.right ? menu.left + item.left + border - size.cx - 2
                                                           : menu.left + item.right - border + 2;
  std::int32_t y = menu.top + item.top - border;
  // Without room below, the submenu grows upwards, its bottom edge lined up with the item's bottom
  // plus the border.
  if (size.cy > work.bottom - y) y = menu.top + item.bottom + border - size.cy;
  return win::POINT{keep_within(x, size.cx, work.left, work.right), keep_within(y, size.cy, work.top, work.bottom)};
}

std::int32_t screen_work_area() {
  // The height of the strip below the work area: a screen of 1080 with a work area ending at 1040
  // gives 40. It is 0 when the work area reaches the bottom of the screen.
  return std::max(0, win::GetSystemMetrics(win::SM_CYSCREEN) - static_cast<std::int32_t>(menu_work_area().bottom));
}

win::HWND PopupMenu::create(win::HWND parent, std::optional<std::int32_t> width, std::optional<std::int32_t> item_height,
                            const ImageList& image_list, bool flat, std::optional<bool> icon_column_shown) {
  State& s = *m_state;
  // An existing window is returned as it is, and the arguments are then ignored.
  if (s.window != 0) return s.window;

  // A new menu with its defaults; the routines that only a caller installs stay.
  PopupMenuModel fresh;
  // Whatever is not carried over here, such as the items and click_event, starts again from the
  // model's defaults.
  fresh.message_hook = s.m.message_hook;
  fresh.hook_phase = s.m.hook_phase;
  fresh.custom_draw_routine = s.m.custom_draw_routine;
  fresh.custom_draw_flag = s.m.custom_draw_flag;
  fresh.before_close_event = s.m.before_close_event;
  fresh.default_font_face = default_face();
  fresh.width = width.value_or(MENU_DEFAULT_WIDTH);
  fresh.item_height = item_height.value_or(MENU_DEFAULT_ITEM_HEIGHT);
  fresh.icon_column_shown = icon_column_shown.value_or(true);
  if (!fresh.icon_column_shown) fresh.icon_column_width = 0;
  fresh.flat = flat;
  fresh.image_list = image_list;
  s.m = std::move(fresh);
  s.hidden = true;
  s.hovered = false;
  s.forget_items();
  s.parent_window = parent;

  WindowTable& table = WindowTable::global();
  s.table_index = table.take_record();
  WindowRecord& record = *table.record(s.table_index);
  // No object of the window table's kind: the menu keeps its own procedure.
  record.reset_for_new_owner();
  record.owner_object = 0;
  record.is_free = false;

  // The state owns the procedure, so a shared pointer captured in it would be a cycle that keeps
  // the state alive for good.
  const std::weak_ptr<State> weak = m_state;
  s.procedure = win::WNDPROC([weak](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
    // Held for the whole message: a routine called from here may drop the menu object.
    if (const std::shared_ptr<State> state = weak.lock()) return state->procedure_of(h, m, w, l);
    return win::DefWindowProcA(h, m, w, l);
  });
  const std::string name = MENU_CLASS_PREFIX + std::to_string(s.table_index);
  // The class name is built from the table index, which can come round again once a record is
  // given back. Windows refuses to register a name that is still registered, so leftovers under
  // both forms of the name go first.
  unregister_window_class(name);
  unregister_window_class(name + std::to_string(s.procedure.id()));
  register_window_class(name, s.procedure, s.class_name);

  // Windows sends the first messages, WM_CREATE among them, from inside this call, so the
  // procedure already runs while `window` is still 0.
  s.window = win::CreateWindowExA(MENU_EX_STYLE, s.class_name.c_str(), "", MENU_STYLE, 0, 0, s.m.width,
                                  MENU_INITIAL_HEIGHT, parent, 0, 0, nullptr);
  if (s.window == 0) {
    // Without a window nothing would reach window_gone() to give the record back, so it is done
    // here.
    record.give_back();
    return 0;
  }
  record.hwnd = s.window;
  set_prop(s.window, PROP_WINDOW_INDEX, s.table_index);
  win::SetWindowPos(s.window, win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  return s.window;
}

void PopupMenu::destroy_window() {
  const win::HWND window = m_state->window;
  if (window != 0 && win::IsWindow(window) != 0) win::DestroyWindow(window);
  // DestroyWindow delivers WM_DESTROY before it returns. If its handling already ran
  // window_gone(), `window` is 0 and nothing is left to do; otherwise, as for a handle that was
  // already dead, the clean-up happens here.
  if (m_state->window != 0) m_state->window_gone();
}

win::HWND PopupMenu::window_handle() const { return m_state->window; }

// Returns the state to that of a menu without a window, so that create() can run again. The record
// and the class are released before `table_index` and `class_name`, which identify them, are
// cleared. The look in `m` stays until the next create(); the items do not.
void PopupMenu::State::window_gone() {
  m.items.clear();
  layer_dc.reset();
  if (cursor != 0) win::DestroyCursor(cursor);
  cursor = 0;
  forget_items();
  tracking = hovered = false;
  hidden = true;
  if (WindowRecord* record = WindowTable::global().record(table_index)) record->give_back();
  unregister_window_class(class_name);
  class_name.clear();
  table_index = 0;
  parent_window = 0;
  window = 0;
}

void PopupMenu::popup(std::optional<std::int32_t> x, std::optional<std::int32_t> y, std::optional<bool> close_on_leave,
                      std::int32_t y_offset) {
  State& s = *m_state;
  if (s.window == 0) return;
  s.hidden = false;
  win::POINT cursor{};
  win::GetCursorPos(&cursor);
  // Each coordinate falls back to the mouse pointer on its own, so a caller may fix just one of
  // them.
  const win::POINT at{x.value_or(cursor.x), y.value_or(cursor.y)};
  store_given(s.m.close_on_leave, close_on_leave);
  win::RECT rect{};
  // The placement uses the window's present size, so layout() has to run after the items change
  // and before this; a window never laid out still has its initial height.
  win::GetWindowRect(s.window, &rect);
  const win::POINT place = place_popup_menu(at, win::SIZE{rect.right - rect.left, rect.bottom - rect.top}, menu_work_area(),
                                            y_offset);
  win::SetWindowPos(s.window, win::HWND_TOPMOST, place.x, place.y, 0, 0, win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  win::ShowWindow(s.window, win::SW_SHOWNA);
  // The menu takes the activation (a click on it never does), so that its keys reach it and a
  // click anywhere else takes the activation away and closes it.
  win::SetForegroundWindow(s.window);
}

void PopupMenu::layout() { m_state->layout(); }

// Stacks the items from top to bottom and fits the window to them. With border 1, rows of 28 and
// separators of 10, an item, a separator and an item get 2 to 30, 30 to 40 and 40 to 68; the total
// of 66 makes the window 72 high. A hidden item keeps its index but takes no height.
void PopupMenu::State::layout() {
  const std::int32_t b = m.border_width;
  std::int32_t top = b + 1;
  std::int32_t total = 0;
  for (PopupMenuItem& item : m.items) {
    const std::int32_t height = item.hidden ? 0 : item.separator ? m.separator_height : m.item_height;
    item.rect = win::RECT{b + 1, top, m.width - b - 3, top + height};
    top += height;
    total += height;
  }
  // The rectangles are worked out even without a window; just the resize and the repaint need one.
  if (window == 0) return;
  win::SetWindowPos(window, win::HWND_TOP, 0, 0, m.width, 2 * b + total + 4,
                    win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  if (win::IsWindowVisible(window) != 0) paint_background();
}

// Answers a 1-based index, or 0 for no item that can be chosen. Both edges count as inside, so
// neighbours share a line and the first one wins: with rows 2 to 30 and 30 to 58, y 30 is item 1.
// Hidden items must be skipped, since their empty rectangles would still match on their own line.
std::int32_t PopupMenu::State::item_at(std::int32_t x, std::int32_t y, bool row_only) const {
  for (std::int32_t i = 1; valid(i); ++i) {
    const PopupMenuItem& it = item(i);
    if (it.disabled || it.separator || it.hidden) continue;
    const bool in_row = it.rect.top <= y && y <= it.rect.bottom;
    if (in_row && (row_only || (it.rect.left <= x && x <= it.rect.right))) return i;
  }
  return 0;
}

std::int32_t PopupMenu::item_at_point(std::int32_t x, std::int32_t y) const { return m_state->item_at(x, y, false); }
std::int32_t PopupMenu::item_at_y(std::int32_t y) const { return m_state->item_at(0, y, true); }

}  // namespace toolkit
