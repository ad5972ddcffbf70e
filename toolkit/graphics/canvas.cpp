// Canvas: creation, release and the interception of drawing operations by custom-draw routines.
#include "toolkit/graphics/canvas.h"

#include <array>

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

// The record that decides for control `c` of a window: the control's own when `c` is one of the
// window's controls, else the window's. Null for a window index outside the table.
struct HookRecord {
  const WindowRecord* window = nullptr;
  const ControlRecord* control = nullptr;

  const support::Routine& routine() const {
    return control != nullptr ? control->custom_draw_routine : window->custom_draw_routine;
  }
  std::int32_t enabled() const { return control != nullptr ? control->custom_draw_enabled : window->custom_draw_enabled; }
};

HookRecord hook_record(std::int32_t window_index, support::Value control_index) {
  HookRecord r;
  r.window = WindowTable::global().record(window_index);
  if (r.window != nullptr && control_index >= 1 && control_index <= r.window->control_count())
    r.control = r.window->control(static_cast<std::int32_t>(control_index));
  return r;
}

}  // namespace

bool Canvas::create_from_window(win::HWND window, std::optional<std::int32_t> whole_window,
                                std::optional<win::HANDLE> device, std::optional<Value> control_index) {
  release();
  m_window_dc = whole_window.value_or(0) == 1 ? win::GetWindowDC(window) : win::GetDC(window);
  m_created_graphics = nullptr;
  last_gdip_status = device ? gdip::GdipCreateFromHDC2(m_window_dc, *device, &m_created_graphics)
                            : gdip::GdipCreateFromHDC(m_window_dc, &m_created_graphics);
  m_window = window;
  m_device = device.value_or(0);
  attach_graphics(m_created_graphics);
  if (window != 0)
    set_hook_context(m_window_dc, window, window_index_of(window), control_index.value_or(0), 0);
  return status_ok();
}

bool Canvas::create_from_hdc(win::HDC dc, std::optional<win::HANDLE> device, std::optional<Value> control_index,
                             std::optional<win::HWND> window, std::optional<std::int32_t> hook_mode) {
  gdip::GpGraphics* created = nullptr;
  last_gdip_status = device ? gdip::GdipCreateFromHDC2(dc, *device, &created) : gdip::GdipCreateFromHDC(dc, &created);
  attach_graphics(created);
  m_window = window.value_or(0);
  if (m_window != 0)
    set_hook_context(dc, m_window, window_index_of(m_window), control_index.value_or(0), hook_mode.value_or(0));
  m_given_dc = dc;
  return status_ok();
}

bool Canvas::create_from_image(gdip::GpImage* image) {
  gdip::GpGraphics* created = nullptr;
  last_gdip_status = gdip::GdipGetImageGraphicsContext(image, &created);
  attach_graphics(created);
  return status_ok();
}

bool Canvas::release() {
  if (m_window_dc != 0) {
    win::ReleaseDC(m_window, m_window_dc);
    m_window_dc = 0;
  }
  if (m_created_graphics == nullptr) return false;
  support::Routine routine;
  if (m_window != 0 && m_hook_control_index != 0 && find_draw_hook(m_hook_window_index, m_hook_control_index, &routine)) {
    const std::array<Value, 17> values{static_cast<Value>(m_window),
                                       m_hook_control_index,
                                       as_pointer(m_graphics),
                                       static_cast<Value>(m_hook_dc),
                                       0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       as_pointer(DRAWING_FINISHED_TEXT),
                                       0, 0, 0};
    support::invoke_with_args(routine, values);
  }
  last_gdip_status = gdip::GdipDeleteGraphics(m_created_graphics);
  attach_graphics(nullptr);
  return status_ok();
}

void Canvas::attach_graphics(gdip::GpGraphics* graphics) {
  m_graphics = graphics;
  set_draw_graphics(graphics);
  set_hook_context();
}

void Canvas::set_draw_graphics(gdip::GpGraphics* graphics) {
  m_draw_graphics = graphics;
  set_created_graphics(graphics);
}

void Canvas::set_hook_context(std::optional<win::HDC> dc, std::optional<win::HWND> window,
                              std::optional<std::int32_t> window_index, std::optional<Value> control_index,
                              std::optional<std::int32_t> mode) {
  const bool keep = m_graphics != nullptr;
  m_hook_dc = keep ? dc.value_or(0) : 0;
  m_hook_window = keep ? window.value_or(0) : 0;
  m_hook_window_index = keep ? window_index.value_or(0) : 0;
  m_hook_control_index = keep ? control_index.value_or(0) : 0;
  m_hook_mode = keep ? mode.value_or(0) : 0;
}

bool Canvas::find_draw_hook(std::int32_t window_index, Value control_index, support::Routine* routine) const {
  if (window_index < 1 || window_index > WindowTable::global().count()) return false;
  if (m_hook_mode == 1) {
    if (control_index == 0) return false;
    if (routine != nullptr) *routine = support::Routine::from_id(control_index);
    return true;
  }
  const HookRecord r = hook_record(window_index, control_index);
  if (!r.routine() || r.enabled() != 1) return false;
  if (routine != nullptr) *routine = r.routine();
  return true;
}

bool Canvas::fire_draw_hook(win::HWND window, std::int32_t window_index, Value control_index, win::HDC dc, Value shape,
                            Value detail1, Value detail2, Value detail3, Value detail4, std::int32_t op) const {
  if (window_index <= 0) return false;
  support::Routine routine;
  HookRecord r;
  if (m_hook_mode == 1) {
    if (control_index == 0) return false;
    routine = support::Routine::from_id(control_index);
  } else {
    r = hook_record(window_index, control_index);
    if (r.window == nullptr || !r.routine() || r.enabled() == 0) return false;
    routine = r.routine();
  }
  if (dc == 0) return false;
  std::array<Value, 16> values{static_cast<Value>(window), control_index, as_pointer(m_graphics),
                               static_cast<Value>(dc), shape, detail1, detail2, detail3, detail4};
  if (m_hook_mode != 1) {
    const CustomDrawArgs* args = nullptr;
    if (control_index <= 0) args = &r.window->custom_draw_args;
    if (r.control != nullptr) args = &r.control->custom_draw_args;
    if (args != nullptr) {
      values[9] = args->value1;
      values[10] = args->value2;
      values[11] = args->value3;
      values[12] = args->value4;
      values[13] = as_pointer(args->names.c_str());
    }
    values[15] = control_record_word(window, control_index);
  }
  values[14] = op;
  return support::invoke_with_args(routine, values) != 0;
}

std::int32_t Canvas::control_record_word(win::HWND window, Value control_index) const {
  const WindowRecord* record = window_record_of(window);
  if (record == nullptr || control_index < 1 || control_index > record->control_count()) return 0;
  return record->control(static_cast<std::int32_t>(control_index))->mouse_state;
}

}  // namespace toolkit
