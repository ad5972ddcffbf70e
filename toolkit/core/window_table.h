// WindowTable: the registry of managed windows, indexed from 1. A managed window carries its
// index in the window property "Qv_lbID"; every part of the toolkit that holds a window handle
// finds the window's record through it. A record that is no longer used stays in the table,
// marked free, and is handed to the next window that asks for one.
//
// Used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win/types.h"
#include "toolkit/core/window_record.h"

namespace toolkit {

class UiObject;

// The window property that holds a managed window's index in the WindowTable.
inline constexpr const char* PROP_WINDOW_INDEX = "Qv_lbID";

class WindowTable {
 public:
  // The one table of the process.
  static WindowTable& global();

  std::int32_t count() const { return static_cast<std::int32_t>(m_records.size()); }
  // The record at `index` (from 1), or null outside 1..count(). Records keep their address while
  // they are in the table.
  WindowRecord* record(std::int32_t index);
  // The lowest index of a free record, 0 when none is free.
  std::int32_t find_free_window_record() const;
  // The first free record, or a new empty one appended; answers its index.
  std::int32_t take_record();
  // Takes a record for a window object: marks it in use, binds the object and a new callback of
  // its window procedure, and empties what the previous owner left (reset_for_new_owner). The
  // window handle and "Qv_lbID" are set once the window exists. Answers the record's index.
  std::int32_t acquire_record(UiObject& owner);
  // Drops the last record when its window is gone (hwnd 0); answers whether it did.
  bool prune_last();
  // Empties the table.
  void clear();

 private:
  std::vector<std::unique_ptr<WindowRecord>> m_records;
};

// The "Qv_lbID" index of a window; 0 for a window the toolkit does not manage.
std::int32_t window_index_of(win::HWND window);
// The record of a managed window (index within the table), else null.
WindowRecord* window_record_of(win::HWND window);
// The lowest index of a free record of the global table, 0 when none is free.
std::int32_t find_free_window_record();
// The control that took the mouse gives it back (cursor_claimed 0); nothing for an unmanaged window.
void release_claimed_control(win::HWND window);
// Calls a managed window's own window procedure directly, with `override_window` in place of the
// window as first value when given; -1 for a window the toolkit does not manage.
win::LRESULT send_window_message(win::HWND window, win::UINT message, win::WPARAM wparam = 0, win::LPARAM lparam = 0,
                                 std::optional<win::HWND> override_window = std::nullopt);

}  // namespace toolkit
