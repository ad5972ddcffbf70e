/*
 * Takes the window's picture once, then plays it back as a series of stretched frames, each with
 * its own alpha, or as a single full-size frame. play_show_effect turns an effect number into a
 * routine, and nine of those routines only pass their number on to play_show_frames. There the
 * source picture, the run and the frame list are ready before the layered style is touched.
 */
#include "toolkit/render/show_effects.h"

#include "platform/win/user.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/render/effect_frames.h"
#include "toolkit/render/flip_animation.h"

namespace toolkit {

namespace {

// The bouncing effect's frame image is larger than the window by this much each way.
constexpr std::int32_t kBounceMargin = 24;

// Effects 1 to 9: the window composed once, then its frames.
void play_show_frames(win::HWND window, std::int32_t layered, std::int32_t effect) {
  win::UniqueDc composed;
  win::HDC source = 0;
  // Only effect 3 can use the host's picture, when PROP_SKINNED is not 1. `composed` then stays
  // empty, so leaving the function deletes no DC that belongs to the host.
  if (effect != 3 || get_prop(window, PROP_SKINNED) == 1) {
    composed = copy_window_composition(window);
    source = composed.get();
  } else {
    source = static_cast<win::HDC>(get_prop(window, PROP_HOST_PICTURE_DC));
  }
  const EffectRun run = begin_effect_run(window, effect == 3 ? kBounceMargin : 0);
  const std::vector<EffectFrame> frames = show_effect_frames(effect, run.window);
  // Windows applies a frame's alpha only to a layered window, so the style must be on before the
  // first push.
  if (layered == 0) set_layered_style(window);
  for (const EffectFrame& frame : frames) {
    run.stretch_into_frame(source, frame);
    push_effect_frame(window, run.frame_image.get(), frame);
  }
  // The same test as before the loop, so a window that came in layered keeps its style.
  if (layered == 0) {
    clear_layered_style(window);
    win::InvalidateRect(window, nullptr, win::FALSE);
  }
}

}  // namespace

void show_zoom_in(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 1); }
void show_fade_in(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 2); }
void show_zoom_bounce(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 3); }
void show_unfold_right(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 4); }
void show_unfold_left(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 5); }
void show_unfold_up(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 6); }
void show_unfold_down(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 7); }
void show_open_vertical(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 8); }
void show_open_horizontal(win::HWND window, std::int32_t layered) { play_show_frames(window, layered, 9); }

// The unnamed parameter lets the routine fit the table in play_show_effect.
void show_at_once(win::HWND window, std::int32_t) {
  const win::UniqueDc source = copy_window_composition(window);
  const EffectRun run = begin_effect_run(window);
  const EffectFrame whole{.x = run.window.left, .y = run.window.top, .width = run.width, .height = run.height,
                          .alpha = 255, .source_height = run.height};
  run.stretch_into_frame(source.get(), whole);
  push_effect_frame(window, run.frame_image.get(), whole);
}

bool play_show_effect(win::HWND window, std::int32_t effect, std::int32_t layered) {
  using Routine = void (*)(win::HWND, std::int32_t);
  // The position is the effect number less one: effect 1 takes entry 0 and effect 11 entry 10,
  // while 0 and 12 are refused below. Reordering the entries renumbers the effects.
  static constexpr Routine kRoutines[] = {show_zoom_in,      show_fade_in,       show_zoom_bounce,
                                          show_unfold_right, show_unfold_left,   show_unfold_up,
                                          show_unfold_down,  show_open_vertical, show_open_horizontal,
                                          show_flip,         show_at_once};
  if (effect < 1 || effect > static_cast<std::int32_t>(std::size(kRoutines))) return false;
  kRoutines[effect - 1](window, layered);
  return true;
}

}  // namespace toolkit
