// ControlBase: destruction of a control and its descendants, the control's cursor, the caller's
// lock and the parent look-up.
#include <algorithm>
#include <vector>

#include "platform/win/cursor_files.h"
#include "platform/win/user.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit {

namespace {

// Removes the first occurrence of a value; answers whether there was one.
bool erase_first(std::vector<std::int32_t>& list, std::int32_t value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

// Takes the descendants of `index` below its own children out of the drawing order.
void remove_descendants(WindowRecord& window, std::int32_t index, bool remove_self) {
  const ControlRecord* record = window.control(index);
  if (record != nullptr) {
    const std::vector<std::int32_t> kids = record->children;
    for (std::int32_t child : kids) {
      // A control listed as its own child would otherwise recurse without end.
      if (child == index) continue;
      if (std::find(window.draw_order.begin(), window.draw_order.end(), child) != window.draw_order.end()) {
        remove_descendants(window, child, true);
      }
    }
  }
  if (remove_self) erase_first(window.draw_order, index);
}

}  // namespace

void ControlBase::fire_destroy() {
  if (get_index() == 0) return;
  send_control_message(get_index(), get_host_window(), win::WM_DESTROY, 0, 0);
}

void ControlBase::destroy() {
  const win::HWND host = get_host_window();
  if (host == 0 || get_index() == 0) return;
  end_input(InputEnd::Destroyed);
  release_cursor();
  // Both numbers are kept in locals because the record's parent and index are zeroed further down,
  // while later steps still need them.
  const std::int32_t parent = get_parent_index();
  const std::int32_t index = get_index();
  if (parent < 1) set_visible(0);
  WindowRecord* window = window_record_of(host);
  const ControlRecord* own = window != nullptr ? window->control(index) : nullptr;
  notify_control_lifecycle(host, parent, index, own != nullptr ? own->control_type : 0, true, *this);
  if (parent > 0) send_control_message(parent, host, MSG_CHILD_DESTROYED, static_cast<win::WPARAM>(index), 0);
  // Iterates over a copy: a child that runs destroy() in answer erases itself from its parent's
  // list, which would upset a loop over the list itself.
  const std::vector<std::int32_t> kids = children();
  for (std::int32_t child : kids) send_control_message(child, host, win::WM_DESTROY, 0, 0);

  stop_timer(m_animation_timer);
  m_animation_timer = 0;
  for (AnimationEntry& entry : m_animations) {
    delete_dc(entry.source_dc);
    entry.source_dc = 0;
  }
  m_animations.clear();

  // The messages sent above can run other code that changes the window's records, so the record is
  // looked up again instead of reusing the earlier pointers.
  window = window_record_of(host);
  ControlRecord* record = window != nullptr ? window->control(index) : nullptr;
  // The slot is cleared only while it still names this object; if another control holds the index,
  // its record stays untouched.
  if (record != nullptr && record->control_object == id()) {
    delete_dc(record->layer_dc);
    record->layer_dc = 0;
    notify_container_parent(host, parent, index, MSG_CHILD_REMOVED, 0);
    window = window_record_of(host);
    record = window->control(index);
    record->is_free = true;
    record->parent_index = 0;
    record->index = 0;
    record->created_hidden = false;
    erase_first(window->top_layer, index);
    if (std::find(window->draw_order.begin(), window->draw_order.end(), index) != window->draw_order.end()) {
      if (ControlRecord* p = window->control(parent); parent > 0 && p != nullptr) erase_first(p->children, index);
      erase_first(window->draw_order, index);
      remove_descendants(*window, index, false);
    }
    // The record's callbacks call nothing once it is free; a new control replaces them.
    if (ControlThunks* thunks = window->thunks(index)) *thunks = ControlThunks{};
  }
  // Comes after the record's thunks were reset, so this control's record no longer refers to them
  // when they are freed.
  free_thunks();
  m_thunk_cache.clear();
}

void ControlBase::DestroyOwnCursor::operator()(OwnCursor& cursor) const {
  // A shared cursor belongs to the system and must not be destroyed here.
  if (cursor.handle != 0 && !cursor.shared) win::DestroyCursor(cursor.handle);
}

void ControlBase::release_cursor() { m_cursor.discard(); }

// The old cursor is destroyed last, after a hot control has put the new one into the window class,
// and is spared when both handles are equal.
void ControlBase::replace_cursor(win::HCURSOR cursor, bool shared, bool show_now) {
  const OwnCursor old = m_cursor;
  m_cursor.handle = cursor;
  m_cursor.shared = shared;
  if (is_hot()) {
    win::SetClassLongA(get_host_window(), win::GCL_HCURSOR, static_cast<win::LONG>(cursor));
    if (show_now) win::SetCursor(cursor);
  }
  if (old.handle != 0 && old.handle != cursor && !old.shared) win::DestroyCursor(old.handle);
}

// The first usable source wins, in the order handle, path, bytes, number. A zero handle counts as
// not given, and with no source at all the current cursor is released and the answer is false.
bool ControlBase::set_cursor(std::optional<std::int32_t> number, std::optional<std::string> path,
                             std::optional<Bytes> bytes, std::optional<win::HCURSOR> handle) {
  if (handle && *handle != 0) {
    if (*handle == m_cursor.handle) return true;
    // Stored as not shared, so the control takes ownership and destroys the caller's handle when
    // it is replaced.
    replace_cursor(*handle, false);
    return true;
  }
  if (!number && !path && !bytes) {
    release_cursor();
    return false;
  }
  if (path) {
    // A given path settles the matter: if it is empty or fails to load, bytes and number are not
    // tried and the current cursor stays.
    if (path->empty()) return false;
    const win::HCURSOR loaded = win::LoadCursorFromFileA(path->c_str());
    if (loaded == 0) return false;
    replace_cursor(loaded, false);
    return true;
  }
  if (bytes && !bytes->empty()) {
    // A single byte is taken as a system cursor number, so one byte of 5 loads the same cursor as
    // number 5. Empty bytes fall through to the number.
    if (bytes->size() == 1) {
      replace_cursor(load_system_cursor(bytes->front()), true, true);
      return true;
    }
    const win::HCURSOR made = cursor_from_bytes(*bytes);
    if (made == 0) return false;
    replace_cursor(made, false, true);
    return true;
  }
  if (!number) return false;
  replace_cursor(load_system_cursor(*number), true);
  return true;
}

// The pointer is only borrowed: replacing or clearing it deletes nothing, so the caller must keep
// the lock alive while it is set.
void ControlBase::set_lock(ControlLock* lock) { m_lock = lock; }
void ControlBase::clear_lock() { m_lock = nullptr; }
ControlLock* ControlBase::lock() const { return m_lock; }

std::int32_t ControlBase::parent_control() const { return get_parent_index(); }

}  // namespace toolkit
