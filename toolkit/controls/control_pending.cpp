// Temporary definitions of the control base operations that are still being written, so that
// everything links meanwhile. Each block goes when its operations get their own file.
#include "toolkit/controls/control_base.h"
#include "toolkit/core/gdi_helpers.h"

namespace toolkit {

// timers and animations
win::UINT_PTR ControlBase::start_timer(std::int32_t) { return 0; }
void ControlBase::stop_timer(win::UINT_PTR) {}
std::int32_t ControlBase::first_finished_animation() const { return 0; }
std::int32_t ControlBase::find_animation(std::int32_t) const { return 0; }
bool ControlBase::queue_animation(win::HDC source, std::optional<std::int32_t>, std::optional<std::int32_t>,
                                  std::optional<std::int32_t>, std::optional<std::int32_t>, std::optional<std::int32_t>,
                                  std::optional<std::int32_t>, std::optional<std::int32_t>, std::optional<std::int32_t>) {
  delete_dc(source);
  return false;
}
bool ControlBase::draw_animation_step(std::int32_t) { return false; }
void ControlBase::stop_animations(std::optional<std::int32_t>) {}
void ControlBase::on_animation_timer(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {}
void ControlBase::free_thunks() { UiObject::reset(); }
MethodThunk ControlBase::message_thunk() { return {}; }
MethodThunk ControlBase::timer_thunk() { return {}; }
MethodThunk ControlBase::animation_timer_thunk() { return {}; }
MethodThunk ControlBase::aux_thunk() { return {}; }
MethodThunk ControlBase::paint_thunk() { return {}; }
MethodThunk ControlBase::method_thunk(std::int32_t, std::int32_t) { return {}; }

// fonts
void ControlBase::set_font(std::optional<std::string>, std::optional<std::int32_t>, std::optional<std::int32_t>,
                           std::optional<std::int32_t>, std::optional<bool>, std::optional<std::int32_t>,
                           std::optional<std::int32_t>) {}
void ControlBase::reset_font(std::optional<std::string>, std::optional<std::int32_t>, std::optional<std::int32_t>,
                             std::optional<std::int32_t>, std::optional<bool>, std::optional<std::int32_t>,
                             std::optional<std::int32_t>) {}
FontSpec ControlBase::resolve_theme_font() { return {}; }
FontSpec ControlBase::font() const { return {}; }

}  // namespace toolkit
