/*
 * Answers drawing questions by looking up records in the window table, and falls back to an empty
 * hook, 0 or the window's own hook when no record fits. Control lookups by record go through
 * control_of(), while control_rect() hands its index on unchecked.
 */
#include "toolkit/core/window_draw_host.h"

#include "toolkit/core/events.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

class WindowTableDrawHost final : public DrawHost {
 public:
  std::int32_t window_index(win::HWND window) const override { return window_index_of(window); }

  // The hook points into the record's arguments, so it must not outlive that record. With 3
  // controls, index 2 gives that control's hook, 0 gives the window's routine with its arguments,
  // and 5 gives the window's routine with null arguments.
  std::optional<DrawHook> draw_hook(std::int32_t window_index, support::Value control_index) const override {
    const WindowRecord* window = WindowTable::global().record(window_index);
    if (window == nullptr) return std::nullopt;
    const ControlRecord* control = control_of(*window, control_index);
    if (control != nullptr)
      return DrawHook{control->custom_draw_routine, control->custom_draw_enabled, &control->custom_draw_args};
    return DrawHook{window->custom_draw_routine, window->custom_draw_enabled,
                    control_index <= 0 ? &window->custom_draw_args : nullptr};
  }

  std::int32_t control_mouse_state(win::HWND window, support::Value control_index) const override {
    const WindowRecord* record = window_record_of(window);
    const ControlRecord* control = record != nullptr ? control_of(*record, control_index) : nullptr;
    return control != nullptr ? control->mouse_state : 0;
  }

  std::int32_t flat_brush_mode(std::int32_t window_index) const override {
    const WindowRecord* record = WindowTable::global().record(window_index);
    return record != nullptr ? record->flat_brush_mode : 0;
  }

  win::RECT control_rect(win::HWND window, std::int32_t control_index) const override {
    return query_control_rect(window, control_index);
  }

 private:
  // Control indexes start at 1. The range is checked before the cast, so an oversized value is
  // refused instead of being narrowed to some other control.
  static const ControlRecord* control_of(const WindowRecord& window, support::Value control_index) {
    if (control_index < 1 || control_index > window.control_count()) return nullptr;
    return window.control(static_cast<std::int32_t>(control_index));
  }
};

}  // namespace

DrawHost& window_draw_host() {
  static WindowTableDrawHost host;
  return host;
}

void install_window_draw_host() { install_draw_host(&window_draw_host()); }

}  // namespace toolkit
