// The handle table: every platform object that calling code holds by handle (windows, device
// contexts, bitmaps, regions, cursors, icons, threads, events, timers, ...) is issued a 32-bit
// handle here. 0 means none. A handle of the wrong kind, or one whose object was closed, is
// refused (the look-up answers null), never dereferenced.
//
// The table is safe to use from any thread. Objects are held by shared_ptr, so an object looked
// up by one thread stays alive while another closes its handle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/types.h"

namespace win {

enum class HandleKind : std::uint8_t {
  Window = 1,
  DeviceContext,
  Bitmap,
  Brush,
  Pen,
  Font,
  Region,
  Cursor,
  Icon,
  Thread,
  Event,
  WaitableTimer,
  Drop,
  Global,
  Other,
};

namespace detail {
HANDLE handle_insert(HandleKind kind, std::shared_ptr<void> object);
std::shared_ptr<void> handle_find(HANDLE h, HandleKind kind);
HandleKind handle_kind(HANDLE h);  // HandleKind{0} for a handle that is not live
bool handle_erase(HANDLE h, HandleKind kind);
std::vector<HANDLE> handles_of_kind(HandleKind kind);
}  // namespace detail

// Issues a handle for an object of type T.
template <class T>
HANDLE handle_insert(HandleKind kind, std::shared_ptr<T> object) {
  return detail::handle_insert(kind, std::static_pointer_cast<void>(std::move(object)));
}

// The object behind a live handle of the given kind, or null. T must be the type it was issued
// with for that kind.
template <class T>
std::shared_ptr<T> handle_find(HANDLE h, HandleKind kind) {
  return std::static_pointer_cast<T>(detail::handle_find(h, kind));
}

using detail::handle_erase;
using detail::handle_kind;
using detail::handles_of_kind;

}  // namespace win
