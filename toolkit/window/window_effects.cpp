#include "toolkit/window/window_effects.h"

#include "support/invoke.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/graphics/skin_helpers.h"
#include "toolkit/render/hide_effects.h"
#include "toolkit/render/show_effects.h"
#include "toolkit/render/window_extras.h"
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
  bool played = false;
  bool push_waited = false;
  {
    const EffectPushHold hold(window);
    played = play_show_effect(f.hwnd, number, f.layered ? 1 : 0);
    push_waited = hold.push_waited();
  }
  // Effect 11's one push cannot reach a window that is not layered, which would stay blank; and a
  // push that waited for the effect may have had a newer picture than the effect's source. Either
  // way the window is presented the normal way.
  if (!played || push_waited || (number == kShowAtOnce && is_layered_window(f.hwnd) == 0)) refresh(window, false);
}

bool hide_with_effect(SkinWindow& window, win::HWND hwnd) {
  const SkinWindowFields& f = window.fields();
  if (f.on_close_query && f.on_close_query.call(hwnd) != 1) {
    return false;
  }
  // The window is still visible here, so a skin shadow stays shown during the effect and goes
  // with the window.
  sync_shadow_window(hwnd, 0, 1);
  // What the window's controls push while the frames move it waits, and is dropped: the window
  // is hidden and destroyed right after.
  const EffectPushHold hold(window);
  play_hide_effect(hwnd, f.hide_effect, f.layered ? 1 : 0);
  return true;
}

}  // namespace toolkit
