/*
 * Works out the ten frames of a show or hide effect and supplies the steps that play them. Both
 * tables keep a running rectangle and alpha, change them on each pass and copy them into a frame,
 * so the truncation of one frame carries into the next. To play a table, a caller sets up an
 * EffectRun, takes a copy of the composition as the source, and for each frame fills the frame
 * image before pushing it. The push draws nothing itself, so a wash or glow line must already be
 * in the image.
 */
#include "toolkit/render/effect_frames.h"

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/render/compositor.h"

namespace toolkit {

namespace {

// The tenths and the alpha step of 25 below are written for ten frames; changing this number alone
// would leave them out of step.
constexpr std::int32_t kFrames = 10;

// A real-valued step stored as an integer: truncated toward zero.
constexpr std::int32_t truncated(double value) { return static_cast<std::int32_t>(value); }

struct Extent {
  std::int32_t left, top, right, bottom, width, height;
};

Extent extent_of(const win::RECT& r) {
  return {r.left, r.top, r.right, r.bottom, r.right - r.left, r.bottom - r.top};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const EffectFrame& f) {
  out << "(" << f.x << ", " << f.y << ", " << f.width << " by " << f.height << ", alpha " << f.alpha << ", sleep "
      << f.sleep_ms;
  if (f.source_height != f.height) out << ", source height " << f.source_height;
  if (f.wash_alpha != 0 || f.line_width != 0) out << ", wash " << f.wash_alpha << ", line " << f.line_width;
  return out << ")";
}

std::vector<EffectFrame> show_effect_frames(std::int32_t effect, const win::RECT& window) {
  const Extent e = extent_of(window);
  std::int32_t x = e.left, y = e.top, w = e.width, h = e.height;
  std::int32_t dw = 0, dh = 0;
  std::int32_t sleep_factor = 2;
  switch (effect) {
    case 1:
    case 3: {
      // A centred rectangle of 30%; the bounce grows in six frames instead of ten.
      w = truncated(e.width * 0.3);
      h = truncated(e.height * 0.3);
      x = truncated(e.left + (e.width - w) / 2.0);
      y = truncated(e.top + (e.height - h) / 2.0);
      const double steps = effect == 1 ? 10.0 : 6.0;
      dw = truncated((e.width - w) / steps);
      dh = truncated((e.height - h) / steps);
      sleep_factor = effect == 1 ? 2 : 5;
      break;
    }
    case 2: sleep_factor = 4; break;
    case 4: w = 0; dw = truncated(e.width / 10.0); break;
    // Starts with no width at the right edge; x later moves left by as much as w grows, so that
    // edge stays put.
    case 5: x = e.right; w = 0; dw = truncated(e.width / 10.0); break;
    case 6: y = e.bottom; h = 0; dh = truncated(e.height / 10.0); break;
    case 7: h = 0; dh = truncated(e.height / 10.0); break;
    case 8: y = truncated(e.top + e.height / 2.0); h = 0; dh = truncated(e.height / 10.0); break;
    case 9: x = truncated(e.left + e.width / 2.0); w = 0; dw = truncated(e.width / 10.0); break;
    default: return {};
  }
  std::vector<EffectFrame> frames;
  std::int32_t alpha = 0;
  for (std::int32_t i = 1; i <= kFrames; ++i) {
    alpha += 25;
    const bool grow_about_centre = effect == 1 || (effect == 3 && i <= 6);
    if (grow_about_centre) {
      // Truncation goes toward zero, so an odd step moves 100 to 97 (from 97.5) but -100 to -102
      // (from -102.5) when dw = 5.
      x = truncated(x - dw / 2.0);
      y = truncated(y - dh / 2.0);
      w += dw;
      h += dh;
      // Makes up for the truncated steps: in the 1000-wide example six steps reach only 996, and
      // this sets 999. The next three frames then shrink to 993, 987 and 981.
      if (effect == 3 && i == 6) {
        w = e.width - 1;
        h = e.height - 1;
      }
    } else if (effect == 3) {
      // Shrinks back a little about its centre before it snaps to its size.
      x += 3;
      y += 3;
      w -= 6;
      h -= 6;
    } else {
      switch (effect) {
        case 4: w += dw; break;
        case 5: x -= dw; w += dw; break;
        case 6: y -= dh; h += dh; break;
        case 7: h += dh; break;
        case 8: y = truncated(y - dh / 2.0); h += dh; break;
        case 9: x = truncated(x - dw / 2.0); w += dw; break;
        default: break;  // 2: every frame is the whole rectangle
      }
    }
    // The last frame is set outright, because truncated tenths can fall short (a width of 105
    // grows by 10 to 100) and the alpha would end at 250.
    if (i == kFrames) {
      alpha = 255;
      x = e.left;
      y = e.top;
      w = e.width;
      h = e.height;
    }
    // The pauses grow with i: a factor of 2 gives 2, 4, up to 20 ms, 110 ms in all.
    frames.push_back({.x = x, .y = y, .width = w, .height = h, .alpha = alpha, .sleep_ms = sleep_factor * i,
                      .source_height = h});
  }
  return frames;
}

std::vector<EffectFrame> hide_effect_frames(std::int32_t effect, const win::RECT& window, std::int32_t first_delay) {
  const Extent e = extent_of(window);
  std::int32_t x = e.left, y = e.top, w = e.width, h = e.height;
  std::int32_t dw = 0, dh = 0;
  switch (effect) {
    case 1: dw = truncated(e.width / 10.0); dh = truncated(e.height / 10.0); break;
    // A width of 1000 loses 20 a frame down to 900, then regains it by the tenth frame while the
    // alpha goes on falling.
    case 2: dw = truncated(e.width * 0.02); dh = truncated(e.height * 0.02); break;
    case 3: break;
    case 4:
    case 5:
    case 6:
    case 11: dh = truncated(e.height / 10.0); break;
    case 7:
    case 8:
    case 9: dw = truncated(e.width / 10.0); break;
    default: return {};
  }
  std::vector<EffectFrame> frames;
  std::int32_t alpha = 255;
  std::int32_t delay = first_delay == 0 ? 80 : first_delay;
  for (std::int32_t i = 1; i <= kFrames; ++i) {
    // Effect 2 shrinks about its centre for five frames and swells back for five.
    const bool shrink_about_centre = effect == 1 || (effect == 2 && i <= 5);
    if (shrink_about_centre) {
      x = truncated(x + dw / 2.0);
      y = truncated(y + dh / 2.0);
      w -= dw;
      h -= dh;
    } else {
      switch (effect) {
        case 2: x = truncated(x - dw / 2.0); y = truncated(y - dh / 2.0); w += dw; h += dh; break;
        case 4:
        case 11: y = truncated(y + dh / 2.0); h -= dh; break;
        case 5: h -= dh; break;
        case 6: y += dh; h -= dh; break;
        case 7: w -= dw; break;
        case 8: x += dw; w -= dw; break;
        case 9: x = truncated(x + dw / 2.0); w -= dw; break;
        default: break;  // 3: the rectangle stays
      }
    }
    // Runs from 230 down to 5, so most effects end almost, not fully, transparent; effects 3 and
    // 11 set their own final alpha.
    alpha -= 25;
    EffectFrame frame{.x = x, .y = y, .width = w, .height = h, .sleep_ms = 20 - i, .source_height = h};
    if (effect == 2) {
      frame.sleep_ms = 30 - 2 * i;
    } else if (effect == 3) {
      // The pauses shorten by three more milliseconds each frame, never below 1.
      delay = delay - 3 * i;
      // Starting from 80 the pauses are 77, 71, 62, 50, 35 and 17 ms, then 1 for the remaining
      // four frames.
      if (delay <= 0) delay = 1;
      frame.sleep_ms = delay;
      if (i == kFrames) alpha = 0;
    } else if (effect == 11 && i >= 8) {
      // The picture tube switches off: a third of the height goes at once, the frame turns into a
      // thin white band with a glow line that shortens, pushed opaque.
      h = truncated(h - h / 3.0);
      // source_height keeps the height from before the cut: with h = 60 the picture is scaled to
      // 60 rows and the top 40 are shown. The cut stays in h, so the next frame shrinks from 40.
      frame.height = h;
      frame.wash_alpha = 210 - 20 * i;
      // The divisor is 1, 2 and 3 in frames 8 to 10, so the line is the full width, then a half,
      // then a third.
      frame.line_width = truncated(w / static_cast<double>(i - 7));
      frame.sleep_ms = 50 - i;
      alpha = 255;
    }
    frame.alpha = alpha;
    frames.push_back(frame);
  }
  return frames;
}

EffectRun begin_effect_run(win::HWND window, std::int32_t margin) {
  EffectRun run;
  win::RECT client{};
  win::GetClientRect(window, &client);
  // A client rectangle starts at (0, 0), so right and bottom are its size. The margin is added
  // once to each: 400 x 300 with 10 gives 410 x 310.
  run.frame_image.reset(create_image_dc(client.right + margin, client.bottom + margin));
  win::GetWindowRect(window, &run.window);
  run.width = run.window.right - run.window.left;
  run.height = run.window.bottom - run.window.top;
  return run;
}

void EffectRun::stretch_into_frame(win::HDC source, const EffectFrame& frame) const {
  // The frame's x and y are screen positions and play no part here. Pixels of an earlier, larger
  // frame may remain outside the drawn part; the push takes only the frame's own size.
  win::StretchBlt(frame_image.get(), 0, 0, frame.width, frame.source_height, source, 0, 0, width, height,
                  win::SRCCOPY);
}

win::UniqueDc copy_window_composition(win::HWND window) {
  const Composition composition = compose_window(window);
  // The caller must check for this empty result before using the copy as a source.
  if (!composition) return {};
  const win::RECT extent = window_extent(window);
  win::UniqueDc copy(create_memory_dc(extent));
  win::BitBlt(copy.get(), 0, 0, extent.right, extent.bottom, composition.image, 0, 0, win::SRCCOPY);
  return copy;
}

void push_effect_frame(win::HWND window, win::HDC frame_image, const EffectFrame& frame) {
  update_layered_window(window, frame_image, frame.alpha, frame.x, frame.y, frame.width, frame.height, 0, 0);
  // Blocks the calling thread. The test also keeps a negative pause from the unsigned cast, where
  // -1 would become an endless wait.
  if (frame.sleep_ms > 0) win::Sleep(static_cast<win::DWORD>(frame.sleep_ms));
}

}  // namespace toolkit
