#include "toolkit/window/window_effects.h"

#include "support/invoke.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/graphics/skin_helpers.h"
#include "toolkit/render/hide_effects.h"
#include "toolkit/render/show_effects.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit {

namespace {

// The effect played when none is named.
constexpr std::int32_t kDefaultShowEffect = 2;
constexpr std::int32_t kShowAtOnce = 11;

}  // namespace

void show_with_effect(SkinWindow& window, std::optional<std::int32_t> effect) {
  const SkinWindowFields& f = window.fields();
  const std::int32_t number = effect.value_or(kDefaultShowEffect);
  if (!play_show_effect(f.hwnd, number, f.layered ? 1 : 0)) {
    refresh(window, false);
  } else if (number == kShowAtOnce && is_layered_window(f.hwnd) == 0) {
    // Its one push cannot reach a window that is not layered, which would stay blank: such a window
    // is presented the normal way.
    refresh(window, false);
  }
}

bool hide_with_effect(SkinWindow& window, win::HWND hwnd) {
  const SkinWindowFields& f = window.fields();
  if (f.on_close_query && support::invoke_with_args(f.on_close_query, {static_cast<support::Value>(hwnd)}) != 1) {
    return false;
  }
  // The window is still visible here, so a skin shadow stays shown during the effect and goes
  // with the window.
  sync_shadow_window(hwnd, 0, 1);
  play_hide_effect(hwnd, f.hide_effect, f.layered ? 1 : 0);
  return true;
}

}  // namespace toolkit
