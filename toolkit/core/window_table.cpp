/*
 * Keeps the window records in a vector and connects them to window handles through a 1-based index
 * stored as a window property. A lookup reads the property, then the table; an absent property
 * reads as 0, which the table answers with null. Indices must stay stable while windows carry
 * them, so freed records are reused in place and only the last one can be removed.
 */
#include "toolkit/core/window_table.h"

#include <array>

#include "platform/win/user.h"
#include "toolkit/core/ui_object.h"

namespace toolkit {

WindowTable& WindowTable::global() {
  static WindowTable table;
  return table;
}

WindowRecord* WindowTable::record(std::int32_t index) {
  if (index < 1 || index > count()) return nullptr;
  return m_records[static_cast<std::size_t>(index - 1)].get();
}

std::int32_t WindowTable::find_free_window_record() const {
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    if (m_records[i]->is_free) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Does not mark the record as used; until the caller does, a free record would be found again by
// the next call.
std::int32_t WindowTable::take_record() {
  std::int32_t index = find_free_window_record();
  if (index != 0) return index;
  m_records.push_back(std::make_unique<WindowRecord>());
  return count();
}

std::int32_t WindowTable::acquire_record(UiObject& owner) {
  const std::int32_t index = take_record();
  // The reference survives growth of the vector, since each record is allocated separately.
  WindowRecord& r = *record(index);
  r.is_free = false;
  r.owner_object = owner.id();
  r.wndproc_thunk = owner.make_message_thunk();
  r.reset_for_new_owner();
  return index;
}

// Looks at the handle, not at is_free, so a record whose handle has not been stored yet also
// counts as gone.
bool WindowTable::prune_last() {
  if (m_records.empty() || m_records.back()->hwnd != 0) return false;
  m_records.pop_back();
  return true;
}

void WindowTable::clear() {
  // Timers end while all records still exist; destruction starts only afterwards.
  for (const auto& r : m_records) r->end_control_timers();
  m_records.clear();
}

std::int32_t window_index_of(win::HWND window) {
  if (window == 0) return 0;
  return static_cast<std::int32_t>(win::GetPropA(window, PROP_WINDOW_INDEX));
}

WindowRecord* window_record_of(win::HWND window) { return WindowTable::global().record(window_index_of(window)); }

std::int32_t find_free_window_record() { return WindowTable::global().find_free_window_record(); }

void release_claimed_control(win::HWND window) {
  if (WindowRecord* record = window_record_of(window)) record->cursor_claimed = 0;
}

win::LRESULT send_window_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                                 std::optional<win::HWND> override_window) {
  WindowRecord* record = window_record_of(window);
  if (record == nullptr) return -1;
  // The override replaces only the first value passed; the record, and so the procedure called,
  // still comes from window.
  const std::array<support::Value, 4> values{static_cast<support::Value>(override_window.value_or(window)),
                                             static_cast<support::Value>(message), static_cast<support::Value>(wparam),
                                             static_cast<support::Value>(lparam)};
  return support::invoke_with_args(record->wndproc_thunk.routine(), values);
}

}  // namespace toolkit
