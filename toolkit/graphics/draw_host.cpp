#include "toolkit/graphics/draw_host.h"

namespace toolkit {

namespace {

// The host before one is installed: it knows no window.
class NoWindows final : public DrawHost {
 public:
  std::int32_t window_index(win::HWND) const override { return 0; }
  std::optional<DrawHook> draw_hook(std::int32_t, support::Value) const override { return std::nullopt; }
  std::int32_t control_mouse_state(win::HWND, support::Value) const override { return 0; }
  std::int32_t flat_brush_mode(std::int32_t) const override { return 0; }
  win::RECT control_rect(win::HWND, std::int32_t) const override { return {}; }
};

const NoWindows no_windows;
DrawHost* installed = nullptr;

}  // namespace

DrawHost* install_draw_host(DrawHost* host) {
  DrawHost* previous = installed;
  installed = host;
  return previous;
}

const DrawHost& draw_host() {
  if (installed != nullptr) return *installed;
  return no_windows;
}

}  // namespace toolkit
