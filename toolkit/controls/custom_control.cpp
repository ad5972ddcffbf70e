#include "toolkit/controls/custom_control.h"

#include "toolkit/core/window_table.h"

namespace toolkit {

std::int32_t CustomControl::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = creation_answer(host)) return *answer;
  return create_control(host, o);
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
