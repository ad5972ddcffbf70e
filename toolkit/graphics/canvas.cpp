// Canvas: creation, release and the interception of drawing operations by custom-draw routines.
#include "toolkit/graphics/canvas.h"

#include <array>
#include <utility>

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/graphics/draw_host.h"

namespace toolkit {

// The members start at their defaults, so the assignment it hands over to finds nothing to delete
// and only takes over what `other` holds.
Canvas::Canvas(Canvas&& other) noexcept { *this = std::move(other); }

// Takes over DC, graphics, window and hook context together, and leaves `other` with window 0 and
// an empty context, so that a later release of `other` does nothing and calls no routine.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this != &other) {
    // The old graphics was made on the old DC, so it has to go before the next line replaces that
    // DC.
    m_graphics.reset();
    m_window_dc = std::move(other.m_window_dc);
    m_graphics = std::move(other.m_graphics);
    m_window = std::exchange(other.m_window, win::HWND{0});
    m_hook = std::exchange(other.m_hook, HookContext{});
  }
  return *this;
}

// Only a flag of exactly 1 picks the whole-window DC; any other value gives the client-area DC.
// With window 0 the context stays empty and no operation reaches a routine.
bool Canvas::create_from_window(win::HWND window, std::optional<std::int32_t> whole_window,
                                std::optional<win::HANDLE> device, std::optional<Value> control_index) {
  release();
  const win::HDC dc = whole_window.value_or(0) == 1 ? win::GetWindowDC(window) : win::GetDC(window);
  m_window_dc = win::WindowDc(window, dc);
  gdip::GpGraphics* created = nullptr;
  last_gdip_status = device ? gdip::GdipCreateFromHDC2(dc, *device, &created) : gdip::GdipCreateFromHDC(dc, &created);
  m_window = window;
  // This clears the hook context, so the context can only be set after it. When the creation
  // failed, `created` is still null and set_hook_context leaves the context empty.
  attach_graphics(created);
  if (window != 0)
    set_hook_context(dc, window, draw_host().window_index(window), control_index.value_or(0), HOOK_MODE_REGISTERED);
  return status_ok();
}

// The DC never goes into m_window_dc, so release leaves it to the caller.
bool Canvas::create_from_hdc(win::HDC dc, std::optional<win::HANDLE> device, std::optional<Value> control_index,
                             std::optional<win::HWND> window, std::optional<std::int32_t> hook_mode) {
  release();
  gdip::GpGraphics* created = nullptr;
  last_gdip_status = device ? gdip::GdipCreateFromHDC2(dc, *device, &created) : gdip::GdipCreateFromHDC(dc, &created);
  attach_graphics(created);
  m_window = window.value_or(0);
  // Without a window the context's DC stays 0, and fire_draw_hook then declines every offer.
  if (m_window != 0)
    set_hook_context(dc, m_window, draw_host().window_index(m_window), control_index.value_or(0),
                     hook_mode.value_or(HOOK_MODE_REGISTERED));
  return status_ok();
}

bool Canvas::create_from_image(gdip::GpImage* image) {
  release();
  gdip::GpGraphics* created = nullptr;
  last_gdip_status = gdip::GdipGetImageGraphicsContext(image, &created);
  attach_graphics(created);
  return status_ok();
}

bool Canvas::release() {
  m_window_dc.reset();
  if (!m_graphics) {
    m_window = 0;
    return false;
  }
  support::Routine routine;
  // Only a canvas made for a control (index not 0) announces the end; one made for the window
  // itself is released silently.
  if (m_window != 0 && m_hook.control_index != 0 && find_draw_hook(&routine)) {
    // One value longer than a drawing call: the text takes the place of the names, the 0 after it
    // is the op, and the answer is ignored.
    const std::array<Value, 17> values{static_cast<Value>(m_window),
                                       m_hook.control_index,
                                       as_pointer(m_graphics.get()),
                                       static_cast<Value>(m_hook.dc),
                                       0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       as_pointer(DRAWING_FINISHED_TEXT),
                                       0, 0, 0};
    support::invoke_with_args(routine, values);
  }
  // m_graphics gives up its pointer here, so the handle is deleted once and the status of that
  // deletion can be kept.
  last_gdip_status = gdip::GdipDeleteGraphics(m_graphics.release());
  attach_graphics(nullptr);
  m_window = 0;
  return status_ok();
}

void Canvas::attach_graphics(gdip::GpGraphics* graphics) {
  m_graphics.reset(graphics);
  set_hook_context();
}

// Replaces the whole context: an argument left out becomes 0 or the registered mode, not the value
// held before.
void Canvas::set_hook_context(std::optional<win::HDC> dc, std::optional<win::HWND> window,
                              std::optional<std::int32_t> window_index, std::optional<Value> control_index,
                              std::optional<std::int32_t> mode) {
  if (!m_graphics) {
    m_hook = {};
    return;
  }
  m_hook = {dc.value_or(0), window.value_or(0), window_index.value_or(0), control_index.value_or(0),
            mode.value_or(HOOK_MODE_REGISTERED)};
}

bool Canvas::find_draw_hook(support::Routine* routine) const {
  if (m_hook.mode == HOOK_MODE_ROUTINE_NUMBER) {
    // In this mode the control index is a routine number, so the lookup uses index 0, the window's
    // own record. That record must exist, but its enabled flag is not consulted.
    if (m_hook.control_index == 0 || !draw_host().draw_hook(m_hook.window_index, 0)) return false;
    if (routine != nullptr) *routine = support::Routine::from_id(m_hook.control_index);
    return true;
  }
  const std::optional<DrawHook> hook = draw_host().draw_hook(m_hook.window_index, m_hook.control_index);
  if (!hook || !hook->routine || !hook->enabled) return false;
  if (routine != nullptr) *routine = hook->routine;
  return true;
}

bool Canvas::fire_draw_hook(const Offer& offer, std::int32_t op) const {
  support::Routine routine;
  if (m_hook.dc == 0 || !find_draw_hook(&routine)) return false;
  // The places not listed start at 0. In routine-number mode 9 to 13 and 15 stay so, because no
  // registered record supplies them.
  std::array<Value, 16> values{static_cast<Value>(m_hook.window),
                               m_hook.control_index,
                               as_pointer(m_graphics.get()),
                               static_cast<Value>(m_hook.dc),
                               offer.shape,
                               offer.detail1,
                               offer.detail2,
                               offer.detail3,
                               offer.detail4};
  if (m_hook.mode != HOOK_MODE_ROUTINE_NUMBER) {
    // The lookup can be dereferenced because find_draw_hook has just found the same record in this
    // mode.
    const DrawHook hook = *draw_host().draw_hook(m_hook.window_index, m_hook.control_index);
    if (hook.args != nullptr) {
      values[9] = hook.args->value1;
      values[10] = hook.args->value2;
      values[11] = hook.args->value3;
      values[12] = hook.args->value4;
      values[13] = as_pointer(hook.args->names.c_str());
    }
    values[15] = draw_host().control_mouse_state(m_hook.window, m_hook.control_index);
  }
  values[14] = op;
  return support::invoke_with_args(routine, values) != 0;
}

}  // namespace toolkit
