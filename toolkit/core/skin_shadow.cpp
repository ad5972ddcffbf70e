/*
 * Creates and maintains the separate pop-up that draws a window's shadow. Owner and shadow find
 * each other through window properties, and the painter is stored as a number that
 * shadow_painter_of looks up again. The properties must be set before sync_shadow_window can place
 * the shadow, because it reads the size from them.
 */
#include "toolkit/core/skin_shadow.h"

#include "platform/win/user.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

namespace {

win::HWND shadow_of(win::HWND owner) { return static_cast<win::HWND>(get_prop(owner, PROP_SHADOW_WINDOW)); }

}  // namespace

win::HWND create_shadow_popup(win::HWND owner, SkinState& painter, std::int32_t visible) {
  win::HWND shadow = shadow_of(owner);
  const std::int32_t size = painter.border_width();
  const std::int32_t radius = painter.corner_radius();
  // The property may still hold the handle of a destroyed window, so the handle is checked before
  // it is reused.
  if (shadow == 0 || win::IsWindow(shadow) == 0) {
    win::DWORD style = win::WS_POPUP | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::WS_MINIMIZEBOX |
                       win::WS_SYSMENU | win::WS_DISABLED;
    if (visible == 1) style |= win::WS_VISIBLE;
    shadow = win::CreateWindowExA(win::WS_EX_LAYERED | win::WS_EX_TOOLWINDOW | win::WS_EX_TRANSPARENT,
                                  SHADOW_CLASS_NAME, "", style, 0, 0, 100, 100, owner, 0, 0, nullptr);
  }
  // The links and measurements are written on every call with a ready painter, so a reused shadow
  // picks up changed values too.
  if (painter.is_ready() == 1) {
    set_prop(owner, PROP_SHADOW_WINDOW, shadow);
    set_prop(shadow, PROP_SHADOW_OWNER, owner);
    set_prop(shadow, PROP_SHADOW_SIZE, size);
    set_prop(shadow, PROP_SHADOW_RADIUS, radius);
    set_prop(shadow, PROP_SHADOW_PAINTER, painter.id());
  }
  return shadow;
}

void update_shadow_props(win::HWND owner, SkinState& painter, std::int32_t repaint) {
  const win::HWND shadow = shadow_of(owner);
  if (shadow == 0) return;
  set_prop(shadow, PROP_SHADOW_PAINTER, painter.id());
  set_prop(shadow, PROP_SHADOW_SIZE, painter.border_width());
  set_prop(shadow, PROP_SHADOW_RADIUS, painter.corner_radius());
  if (repaint == 1) window_rendering().paint_skin_shadow(shadow);
}

void sync_shadow_window(win::HWND owner, std::int32_t show, std::int32_t mode) {
  const win::HWND shadow = shadow_of(owner);
  if (shadow == 0) return;
  if (mode == 0) {
    win::RECT r;
    win::GetWindowRect(owner, &r);
    const std::int32_t s = get_prop(shadow, PROP_SHADOW_SIZE);
    // With size 5, an owner at (100, 100) to (400, 300) gets a shadow at (95, 95), 310 wide and
    // 210 high.
    win::MoveWindow(shadow, r.left - s, r.top - s, r.right - r.left + 2 * s, r.bottom - r.top + 2 * s, 0);
    return;
  }
  const bool owner_visible = win::IsWindowVisible(owner) != 0;
  if (!owner_visible) {
    win::ShowWindow(shadow, win::SW_HIDE);
  } else if (show != 0 || win::IsWindowVisible(shadow) == 0) {
    win::ShowWindow(shadow, win::SW_SHOWNA);
  }
}

SkinState* shadow_painter_of(win::HWND shadow) { return SkinState::from_id(get_prop(shadow, PROP_SHADOW_PAINTER)); }

}  // namespace toolkit
