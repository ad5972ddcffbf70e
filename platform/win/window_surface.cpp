// The window side of the pixel contract with GDI (surface.h).
#include "platform/win/surface.h"
#include "platform/win/window_manager.h"

namespace win::detail {

// Lets drawing code reach a window's pixels by handle, with the WindowManager doing the work.
// Where a function looks the window up itself, an unknown handle yields null, a zero origin or no
// action.
std::shared_ptr<OwnedImage> window_paint_image(HWND hwnd) {
  auto& wm = WindowManager::instance();
  auto w = wm.find(hwnd);
  if (!w) return nullptr;
  return wm.paint_image(*w);
}

// The client area's offset from the window's own top left corner, not a screen position.
POINT window_client_origin(HWND hwnd) {
  auto w = WindowManager::instance().find(hwnd);
  if (!w) return POINT{};
  return POINT{w->client_insets.left, w->client_insets.top};
}

void window_paint_image_changed(HWND hwnd) {
  auto& wm = WindowManager::instance();
  if (auto w = wm.find(hwnd)) wm.present(*w);
}

bool window_set_layered_image(HWND hwnd, const POINT* position, const LayeredPush& push) {
  return WindowManager::instance().set_layered_image(hwnd, position, push);
}

bool window_set_layered_image(HWND hwnd, const POINT* position, const OwnedImage& source, BYTE constant_alpha) {
  // Only pixels, size and alpha are set; other fields stay as LayeredPush starts them.
  LayeredPush push;
  // Read only: the push never writes to its pixels.
  push.pixels = const_cast<OwnedImage&>(source).buffer();
  push.size = SIZE{source.width, source.height};
  push.constant_alpha = constant_alpha;
  return window_set_layered_image(hwnd, position, push);
}

}  // namespace win::detail
