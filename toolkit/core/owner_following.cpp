/*
 * Walks the embedded windows in a skinned owner's record, either moving each one or matching its
 * visibility, and finds free entries in the same list. Messages are processed between entries, so
 * the record is looked up by index again at each step.
 */
#include "toolkit/core/owner_following.h"

#include "platform/win/user.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

void place_relative_to_owner(win::HWND owner, std::int32_t mode, std::int32_t hold_back, std::int32_t showing) {
  win::RECT owner_rect;
  win::GetWindowRect(owner, &owner_rect);
  if (get_prop(owner, PROP_SKINNED) != 1) return;
  const std::int32_t index = window_index_of(owner);
  WindowRecord* record = WindowTable::global().record(index);
  if (record == nullptr) return;
  // The count is fixed here, so entries that a handler appends during the walk are not visited.
  const std::size_t count = record->embedded_windows.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A handler run below may shorten the list or give the record away.
    record = WindowTable::global().record(index);
    if (record == nullptr || i >= record->embedded_windows.size()) break;
    // A copy, because a reference into the list could dangle once a handler changes it.
    const EmbeddedWindow entry = record->embedded_windows[i];
    if (win::IsWindow(entry.child_hwnd) != 0) {
      if (mode != 0) {
        const bool hidden = win::IsWindowVisible(owner) == 0;
        const bool shown = win::IsWindowVisible(entry.child_hwnd) != 0;
        // Visibility is still the old one: a hidden owner is about to appear, so its hidden
        // followers are shown.
        if (hidden && !shown) {
          win::ShowWindow(entry.child_hwnd, win::SW_SHOWNA);
        } else if (!hidden && shown && !(hold_back != 0 && showing != 0)) {
          win::ShowWindow(entry.child_hwnd, win::SW_HIDE);
        }
      } else {
        win::RECT r;
        win::GetWindowRect(entry.child_hwnd, &r);
        // An owner at left 100 with offset 20 puts the window at 120; its own width and height are
        // kept.
        win::MoveWindow(entry.child_hwnd, owner_rect.left + entry.offset_x, owner_rect.top + entry.offset_y,
                        r.right - r.left, r.bottom - r.top, 1);
      }
    }
    process_pending_messages();
  }
}

std::int32_t find_free_embedded_slot(win::HWND owner) {
  if (get_prop(owner, PROP_SKINNED) != 1) return 0;
  const WindowRecord* record = window_record_of(owner);
  if (record == nullptr) return 0;
  for (std::size_t i = 0; i < record->embedded_windows.size(); ++i) {
    // The third entry answers 3, which keeps 0 for "none".
    if (record->embedded_windows[i].is_free) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

}  // namespace toolkit
