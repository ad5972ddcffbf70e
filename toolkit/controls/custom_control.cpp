#include "toolkit/controls/custom_control.h"

#include <algorithm>

#include "toolkit/core/window_table.h"

namespace toolkit {

std::int32_t CustomControl::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = creation_answer(host)) return *answer;
  return create_control(host, o);
}

win::UINT_PTR CustomControl::set_timer(std::int32_t interval_ms) { return start_timer(interval_ms); }

bool CustomControl::kill_timer(win::UINT_PTR timer_id) {
  const ControlRecord* record = control_record();
  const bool held = record != nullptr && std::ranges::any_of(record->timers, [timer_id](const TimerEntry& t) {
                      return t.timer_id == timer_id;
                    });
  stop_timer(timer_id);
  return held;
}

Slot CustomControl::own_slot(std::int32_t method_number) {
  return static_cast<Slot>(FIRST_CONTROL_SLOT + OWN_OPERATIONS + method_number - 1);
}

MethodThunk CustomControl::record_method_thunk(std::int32_t method_number, std::int32_t arg_count) {
  WindowRecord* window = WindowTable::global().record(host_window_index());
  if (window == nullptr) return {};
  const ControlRecord* record = window->control(get_index());
  if (record == nullptr || record->is_free) return {};
  // The control's own thunk cache holds these callbacks too, counted after this class's six.
  return method_thunk(OWN_OPERATIONS + method_number, arg_count);
}

std::int32_t CustomControl::create(win::HWND host) { return create(host, CreateOptions{}); }

}  // namespace toolkit
