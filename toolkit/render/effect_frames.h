// What the show and hide effects of a window share: the frame record, the frame tables of both
// families, and the steps of a run (the source image, the push and the pause after a frame).
//
// An effect renders the window once into a source image, then plays ten frames: each scales the
// source into a frame image and pushes that to the window as a layered window at the frame's place,
// size and constant alpha, then sleeps on the platform clock (Sleep), processing no messages. The
// frame tables are plain arithmetic on the window rectangle the run starts from, so the same
// numbers drive a run and can be checked without one. Real-valued steps (products with 0.3,
// halves, tenths) are computed in double precision and truncated toward zero when stored.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"

namespace toolkit {

// One frame of an effect.
struct EffectFrame {
  std::int32_t x = 0;  // the window's top-left corner on the screen
  std::int32_t y = 0;
  std::int32_t width = 0;  // the window's size; a push of no area changes nothing
  std::int32_t height = 0;
  std::int32_t alpha = 0;     // constant alpha of the push, 0 to 255
  std::int32_t sleep_ms = 0;  // the pause after the push
  // The height the source is scaled to in the frame image (the switch-off effect shows less of it).
  std::int32_t source_height = 0;
  // The switch-off effect's last frames: the frame image washed white at `wash_alpha` and the glow
  // line drawn across it `line_width` wide; 0 for none.
  std::int32_t wash_alpha = 0;
  std::int32_t line_width = 0;

  friend bool operator==(const EffectFrame&, const EffectFrame&) = default;
};

std::ostream& operator<<(std::ostream& out, const EffectFrame& frame);

// Show effects 1 to 9 (the window grows or fades in to its own rectangle `window`); empty for any
// other number.
std::vector<EffectFrame> show_effect_frames(std::int32_t effect, const win::RECT& window);
// Hide effects 1 to 9 and 11 (the window shrinks or fades out from `window`); `first_delay` is the
// first pause of effect 3 (0: 80 ms). Empty for any other number.
std::vector<EffectFrame> hide_effect_frames(std::int32_t effect, const win::RECT& window,
                                            std::int32_t first_delay = 0);

// What a run draws its frames with: the window rectangle it starts from and its frame image, a
// transparent layer of the window's client size grown by `margin` each way, which the run owns.
struct EffectRun {
  win::RECT window{};
  std::int32_t width = 0;  // of the window rectangle
  std::int32_t height = 0;
  win::UniqueDc frame_image;

  // Scales the whole of `source` (a layer of the window's size) into the frame image's top-left
  // part, `frame.width` by `frame.source_height` (SRCCOPY; a frame of no area draws nothing).
  void stretch_into_frame(win::HDC source, const EffectFrame& frame) const;
};
EffectRun begin_effect_run(win::HWND window, std::int32_t margin = 0);

// The run's source image: a copy of the window's whole composition, owned by the run (the
// compositor's own image may be made anew while the frames resize the window). Empty when the
// toolkit has no composition of the window.
win::UniqueDc copy_window_composition(win::HWND window);
// Pushes the top-left part of `frame_image` the frame's size to the window at the frame's place and
// alpha, then sleeps for the frame's pause (a pause of 0 does not sleep).
void push_effect_frame(win::HWND window, win::HDC frame_image, const EffectFrame& frame);

}  // namespace toolkit
