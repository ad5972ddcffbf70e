/*
 * Wraps an operation in a routine that finds its object again at each call, then builds a window
 * procedure and a timer routine that pack their four parameters into values and call that same
 * routine.
 */
#include "toolkit/core/method_thunk.h"

#include <array>
#include <vector>

#include "toolkit/core/ui_object.h"

namespace toolkit {

MethodThunk::MethodThunk(const UiObject& object, MethodTable::Operation operation, int arg_count)
    : m_arg_count(arg_count) {
  // The id is captured instead of a pointer, so a call made after the object is gone finds null
  // and answers 0.
  const std::int32_t object_id = object.id();
  m_routine = support::Routine(
      [object_id, operation = std::move(operation), arg_count](std::span<const support::Value> args) -> support::Value {
        UiObject* target = UiObject::from_id(object_id);
        if (target == nullptr) return 0;
        // The operation sees exactly its number of values, and a cell of its own.
        std::vector<support::Value> values(static_cast<std::size_t>(arg_count), 0);
        // With arg_count 3, two given values leave the third at 0, and a fourth is ignored.
        for (std::size_t i = 0; i < values.size() && i < args.size(); ++i) values[i] = args[i];
        UiVariable cell(target);
        return operation(cell, values);
      });
  // The procedures capture this copy, not the thunk itself, so they stay usable when the thunk is
  // moved or destroyed.
  const support::Routine routine = m_routine;
  m_window_proc = win::WNDPROC([routine](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
    const std::array<support::Value, 4> values{static_cast<support::Value>(h), static_cast<support::Value>(m),
                                               static_cast<support::Value>(w), static_cast<support::Value>(l)};
    return routine(values);
  });
  m_timer_proc = win::TIMERPROC([routine](win::HWND h, win::UINT m, win::UINT_PTR id, win::DWORD time) {
    const std::array<support::Value, 4> values{static_cast<support::Value>(h), static_cast<support::Value>(m),
                                               static_cast<support::Value>(id), static_cast<support::Value>(time)};
    routine(values);
  });
}

}  // namespace toolkit
