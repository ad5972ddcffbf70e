/*
 * Turns composed window images into pixels on the screen. The helpers take an image from the
 * compositor and either push it to a layered window or copy it to the window's DC with the visible
 * children cut out; both routes give up while composition_push_waits holds. A running fade is kept
 * in window properties (running flag, alpha, outgoing layer), so a repaint between two timer ticks
 * is composed with the same blend as the last tick. start_background_fade sets that state,
 * background_fade_step moves it on and end_background_fade clears it.
 */
#include "toolkit/window/window_presentation.h"

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_effects.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit {

namespace {

win::HDC prop_dc(win::HWND window, const char* name) { return static_cast<win::HDC>(get_prop(window, name)); }

// Composes a window whole with its own running fade.
win::HDC compose_fading(win::HWND hwnd) {
  if (get_prop(hwnd, PROP_FADE_RUNNING) == 1) {
    const std::int32_t alpha = get_prop(hwnd, PROP_FADE_ALPHA);
    // A running fade whose alpha property reads 0 is composed at 255 instead, so the frame does
    // not show the outgoing layer alone.
    return compose_window(hwnd, prop_dc(hwnd, PROP_FADE_LAYER), alpha == 0 ? 255 : alpha).image;
  }
  return compose_window(hwnd).image;
}

void copy_to_window(win::HWND hwnd, win::HDC composed, std::int32_t width, std::int32_t height) {
  if (composition_push_waits(hwnd)) return;
  const win::HDC dc = window_dc_without_children(hwnd);
  win::BitBlt(dc, 0, 0, width, height, composed, 0, 0, win::SRCCOPY);
  win::ReleaseDC(hwnd, dc);
}

// Pushes a composition of a layered window whole, unless the window's pushes wait for its effect.
void push_composition(win::HWND hwnd, win::HDC composed) {
  if (!composition_push_waits(hwnd)) update_layered_window(hwnd, composed);
}

// Whether the embedded window's parent is presented directly.
bool parent_presented_directly(win::HWND parent) {
  // A positive foreign index decides by itself. With index 0 the window table is asked, and a
  // parent it does not hold counts as direct; a negative index gives false.
  const std::int32_t foreign = get_prop(parent, PROP_FOREIGN_INDEX);
  return foreign > 0 || (foreign == 0 && window_index_of(parent) == 0);
}

}  // namespace

void end_background_fade(SkinWindow& window) {
  const win::HWND hwnd = window.hwnd();
  // The running flag drops before the layer is replaced by an empty one, so compose_fading has
  // already left its blending branch when the old DC goes. The timer and the fade_alpha field are
  // not touched here.
  set_prop(hwnd, PROP_FADE_RUNNING, 0);
  set_prop(hwnd, PROP_FADE_ALPHA, 0);
  WindowExtras::of(window).set_fade_layer(hwnd, win::UniqueDc());
}

void start_background_fade(SkinWindow& window, std::int32_t interval) {
  SkinWindowFields& f = window.fields();
  set_prop(f.hwnd, PROP_FADE_RUNNING, 1);
  WindowExtras::of(window).publish_fade_layer(f.hwnd);
  // The first frame is at 25, a tenth of the 250 that background_fade_step takes as the end of the
  // fade.
  f.fade_alpha = 25;
  set_prop(f.hwnd, PROP_FADE_ALPHA, 25);
  // With a null callback the ticks arrive as WM_TIMER in the window procedure. Starting again with
  // the same id replaces the timer rather than adding a second one.
  const win::UINT_PTR timer = win::SetTimer(f.hwnd, FADE_TIMER_ID, static_cast<win::UINT>(interval), nullptr);
  if (timer == 0) {
    // Without a timer the fade could never advance: show the new background at full strength.
    background_fade_step(window, 250);
    // The step at 250 clears just the running flag; the alpha property and the outgoing layer stay
    // until this call.
    end_background_fade(window);
    f.fade_alpha = 0;
    return;
  }
  f.fade_timer_id = timer;
}

void background_fade_step(SkinWindow& window, std::int32_t alpha) {
  SkinWindowFields& f = window.fields();
  const win::HWND hwnd = f.hwnd;
  win::RECT client{};
  win::GetClientRect(hwnd, &client);
  win::HDC composed = 0;
  if (alpha == 250) {
    set_prop(hwnd, PROP_FADE_RUNNING, 0);
    composed = compose_window(hwnd).image;
  } else {
    // Stored before composing, so that compose_fading repeats this same frame if a repaint comes
    // before the next tick.
    set_prop(hwnd, PROP_FADE_ALPHA, alpha);
    composed = compose_window(hwnd, WindowExtras::of(window).fade_layer(), alpha).image;
  }
  const bool layered = get_prop(hwnd, PROP_LAYERED) == 1;
  if (layered) {
    push_composition(hwnd, composed);
  } else {
    copy_to_window(hwnd, composed, client.right, client.bottom);
  }
  if (!layered) {
    if (WindowRecord* record = window_record_of(hwnd)) {
      // Works on a copy of the list: SendMessageA runs the child's window procedure, and a change
      // to hosted_windows from there would invalidate an iterator into the record.
      const std::vector<win::HWND> children = record->hosted_windows;
      for (win::HWND child : children) {
        // The copy above leaves visible children out of the clip, so hosted windows have to redraw
        // themselves to pick up the new background.
        win::SendMessageA(child, MSG_WINDOW_REDRAW, 0, 0);
        win::InvalidateRect(child, nullptr, win::FALSE);
      }
    }
  }
}

void present(SkinWindow& window, win::HWND hwnd) {
  SkinWindowFields& f = window.fields();
  win::HDC composed = 0;
  if (f.is_embedded) {
    const win::HWND parent = f.owner_hwnd;
    if (get_prop(parent, PROP_LAYERED) == 1) {
      // The parent's own fade properties apply here, not those of the embedded window, because the
      // whole parent is composed and pushed.
      push_composition(parent, compose_fading(parent));
      return;
    }
    composed = compose_fading(hwnd);
  } else {
    if (get_prop(hwnd, PROP_FIRST_SHOWN) == 0) return;
    composed = compose_fading(hwnd);
    if (get_prop(hwnd, PROP_LAYERED) == 1) {
      push_composition(hwnd, composed);
      return;
    }
  }
  copy_to_window(hwnd, composed, f.window_width, f.window_height);
}

void present_first(SkinWindow& window, win::HWND hwnd) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  const win::HWND parent = f.owner_hwnd;
  if (x.first_show_pending) {
    if (f.is_embedded) {
      paint_window(window, parent_presented_directly(parent), true);
    } else {
      if (f.show_effect >= 1 && get_prop(hwnd, PROP_SHOW_EFFECT_STARTED) == 0) {
        // Set before the effect runs, so a repaint handled while first_show_pending is still true
        // takes the else branch instead of starting the effect twice.
        set_prop(hwnd, PROP_SHOW_EFFECT_STARTED, 1);
        paint_window(window, false, true);
        show_with_effect(window, f.show_effect);
      } else {
        paint_window(window, true, true);
      }
      sync_shadow_window(hwnd, 1, 1);
    }
    x.first_show_pending = false;
    // From here on present accepts this window, and windows embedded in it get past their wait for
    // the parent in this method.
    set_prop(hwnd, PROP_FIRST_SHOWN, 1);
    return;
  }
  if (f.is_embedded) {
    if (parent_presented_directly(parent)) {
      paint_window(window, true, false);
      return;
    }
    // A managed parent that has not been shown yet holds back its embedded window; the later
    // repaint finds the property set and goes on to compose.
    if (get_prop(parent, PROP_FIRST_SHOWN) == 0) return;
  }
  const win::HDC composed = compose_fading(hwnd);
  if (get_prop(hwnd, PROP_LAYERED) == 1) {
    push_composition(hwnd, composed);
  } else if (has_dialog_frame(hwnd) != 0) {
    refresh(window);
  } else {
    copy_to_window(hwnd, composed, f.window_width, f.window_height);
  }
}

void show_composition(win::HWND hwnd, const Composition& composition) {
  if (!composition) return;
  const win::RECT& r = composition.changed;
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (composition_push_waits(hwnd)) return;
  if (get_prop(hwnd, PROP_LAYERED) == 1) {
    if (composition.parts.empty()) {
      update_layered_window(hwnd, composition.image, 255, {}, {}, {}, {}, {}, {}, &r);
    } else {
      update_layered_window_parts(hwnd, composition.image, composition.parts);
    }
    return;
  }
  const win::HDC dc = window_dc_without_children(hwnd);
  win::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, composition.image, r.left, r.top, win::SRCCOPY);
  win::ReleaseDC(hwnd, dc);
}

void present_control(win::HWND hwnd, std::int32_t control_index, std::span<const win::RECT> parts) {
  WindowRecord* record = window_record_of(hwnd);
  const ControlRecord* control = record != nullptr ? record->control(control_index) : nullptr;
  if (control == nullptr) return;
  if (get_prop(hwnd, PROP_EMBEDDED) == 1) {
    const win::HWND parent = static_cast<win::HWND>(get_prop(hwnd, PROP_EMBED_TOP));
    if (get_prop(parent, PROP_LAYERED) == 1) {
      const win::RECT at = rect_relative_to(hwnd, parent);
      win::RECT area = control_placement_rect(*control);
      // Moves the area from the embedded window's coordinates to the parent's. Both sides shift by
      // the same origin, so the size is kept: {5, 5, 25, 15} in a window at (100, 40) becomes
      // {105, 45, 125, 55}.
      area = win::RECT{area.left + at.left, area.top + at.top, area.right + at.left, area.bottom + at.top};
      show_composition(parent, compose_window(parent, std::nullopt, std::nullopt, std::nullopt, area));
      return;
    }
  }
  if (!parts.empty()) {
    show_composition(hwnd, compose_control_parts(hwnd, control_index, parts));
    return;
  }
  show_composition(hwnd, compose_window(hwnd, std::nullopt, std::nullopt, control_index));
}

win::HDC window_dc_without_children(win::HWND hwnd) {
  const win::HDC dc = win::GetWindowDC(hwnd);
  win::RECT outer{};
  win::GetWindowRect(hwnd, &outer);
  // Passing the previous child back in walks the direct children one by one. Grandchildren need no
  // visit, as they are clipped to their parents.
  for (win::HWND child = win::FindWindowExA(hwnd, 0, nullptr, nullptr); child != 0;
       child = win::FindWindowExA(hwnd, child, nullptr, nullptr)) {
    if (win::IsWindowVisible(child) == 0) continue;
    win::RECT r{};
    win::GetWindowRect(child, &r);
    // A window DC has its origin at the window's outer corner, so screen coordinates are reduced
    // by that corner: with the window at (200, 100), a child at (250, 130) to (300, 160) cuts out
    // (50, 30) to (100, 60).
    win::ExcludeClipRect(dc, r.left - outer.left, r.top - outer.top, r.right - outer.left, r.bottom - outer.top);
  }
  return dc;
}

}  // namespace toolkit
