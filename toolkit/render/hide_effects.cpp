/*
 * Plays a numbered hide effect by drawing a list of precomputed frames. play_hide_effect maps the
 * number to a small wrapper, and the wrappers, apart from hide_flip with its own loop, lead to
 * play_hide_frames. That copies the window's composition, gets the frame list, makes the window
 * layered where needed, then draws each frame into one shared frame image and pushes it.
 */
#include "toolkit/render/hide_effects.h"

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/effect_frames.h"
#include "toolkit/render/flip_animation.h"

namespace toolkit {

namespace {

// Washes the frame image white and draws the glow line across its middle (switch-off frames).
void draw_switch_off_line(win::HDC frame_image, const EffectFrame& frame) {
  Canvas canvas;
  canvas.create_from_hdc(frame_image);
  // Clear replaces the pixels, alpha included, instead of blending over them, so nothing of the
  // window's picture drawn earlier in this frame shows beneath the line.
  gdip::GdipGraphicsClear(canvas.graphics(), color_to_argb(0xFFFFFF, frame.wash_alpha));
  GdipImage line;
  line.load_from_stream(builtin_images().glow_line_image);
  if (line.handle() != nullptr) {
    gdip::UINT line_height = 0;
    gdip::GdipGetImageHeight(line.handle(), &line_height);
    // The line is stretched to line_width but keeps its own height, with its top edge on the
    // middle row. A frame 300 wide with a line of 200 starts it at x = 50.
    canvas.draw_image_scaled(line.handle(), static_cast<float>((frame.width - frame.line_width) / 2.0),
                             static_cast<float>(frame.height / 2.0), static_cast<float>(frame.line_width),
                             static_cast<float>(line_height));
  }
  line.dispose();
  canvas.release();
}

void play_hide_frames(win::HWND window, std::int32_t effect, std::int32_t layered, std::int32_t first_delay) {
  const win::UniqueDc source = copy_window_composition(window);
  const EffectRun run = begin_effect_run(window);
  const std::vector<EffectFrame> frames = hide_effect_frames(effect, run.window, first_delay);
  // Only effect 3 heeds the layered option. The other wrappers pass 1, but the first test sets the
  // style for them anyway. The style has to be there before the first push below.
  if (effect != 3 || layered == 0) set_layered_style(window);
  // These blend the source over what earlier frames left, which stays where the source is clear.
  const bool blended = effect == 4 || effect == 11;
  for (const EffectFrame& frame : frames) {
    if (!blended) {
      run.stretch_into_frame(source.get(), frame);
    } else if (frame.width > 0 && frame.source_height > 0) {
      // Frames squeezed down to no width or height draw nothing here, yet are still pushed, so
      // their pause and alpha still count.
      alpha_blend(run.frame_image.get(), 0, 0, frame.width, frame.source_height, source.get(), 0, 0, run.width,
                  run.height);
    }
    // Comes after the window's picture, because the wash would otherwise be covered by it.
    if (frame.line_width != 0 || frame.wash_alpha != 0) draw_switch_off_line(run.frame_image.get(), frame);
    push_effect_frame(window, run.frame_image.get(), frame);
  }
}

}  // namespace

void hide_shrink(win::HWND window) { play_hide_frames(window, 1, 1, 0); }
void hide_pop_shrink(win::HWND window) { play_hide_frames(window, 2, 1, 0); }
void hide_fade_out(win::HWND window, std::int32_t layered, std::int32_t first_delay) {
  play_hide_frames(window, 3, layered, first_delay);
}
void hide_close_vertical(win::HWND window) { play_hide_frames(window, 4, 1, 0); }
void hide_roll_up(win::HWND window) { play_hide_frames(window, 5, 1, 0); }
void hide_roll_down(win::HWND window) { play_hide_frames(window, 6, 1, 0); }
void hide_fold_left(win::HWND window) { play_hide_frames(window, 7, 1, 0); }
void hide_fold_right(win::HWND window) { play_hide_frames(window, 8, 1, 0); }
void hide_close_horizontal(win::HWND window) { play_hide_frames(window, 9, 1, 0); }
void hide_tv_off(win::HWND window) { play_hide_frames(window, 11, 1, 0); }

void play_hide_effect(win::HWND window, std::int32_t effect, std::int32_t layered) {
  switch (effect) {
    case 1: hide_shrink(window); break;
    case 2: hide_pop_shrink(window); break;
    case 3: hide_fade_out(window, layered, 0); break;
    case 4: hide_close_vertical(window); break;
    case 5: hide_roll_up(window); break;
    case 6: hide_roll_down(window); break;
    case 7: hide_fold_left(window); break;
    case 8: hide_fold_right(window); break;
    case 9: hide_close_horizontal(window); break;
    case 10: hide_flip(window); break;
    case 11: hide_tv_off(window); break;
    default: break;
  }
}

}  // namespace toolkit
