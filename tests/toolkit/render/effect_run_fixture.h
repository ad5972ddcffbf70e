// Checking effect runs on real windows of the headless desktop: the desktop records every frame a
// window shows with the virtual clock's time, so a run's frames and the pauses between them are
// compared with the effect's frame table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "toolkit/render/effect_frames.h"

namespace toolkit::testing {

using display::headless::PresentedFrame;

inline std::uint64_t clock_now() { return win::Clock::instance().now(); }

// The recorded frames of one window.
inline std::vector<PresentedFrame> frames_of_window(win::HWND hwnd) {
  std::vector<PresentedFrame> frames;
  for (PresentedFrame& f : display::headless::recorded_frames()) {
    if (f.hwnd == hwnd) frames.push_back(std::move(f));
  }
  return frames;
}

inline std::int32_t total_sleep(const std::vector<EffectFrame>& plan) {
  std::int32_t total = 0;
  for (const EffectFrame& f : plan) total += f.sleep_ms;
  return total;
}

// The first frames of `got` are the frames of `plan` that have an area (a push of no area shows
// nothing), each at its place and alpha and shown after the pauses of the frames before it, the
// first at `start`. Answers how many frames of `got` that took.
inline std::size_t expect_frames_played(const std::vector<PresentedFrame>& got, const std::vector<EffectFrame>& plan,
                                        std::uint64_t start) {
  std::uint64_t time = start;
  std::size_t k = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const EffectFrame& f = plan[i];
    if (f.width > 0 && f.height > 0) {
      if (k >= got.size()) {
        ADD_FAILURE() << "frame " << i + 1 << " " << f << " was not shown";
        return k;
      }
      EXPECT_EQ(got[k].rect, (win::RECT{f.x, f.y, f.x + f.width, f.y + f.height})) << "frame " << i + 1;
      EXPECT_EQ(got[k].alpha, f.alpha) << "frame " << i + 1;
      EXPECT_EQ(got[k].time, time) << "frame " << i + 1;
      ++k;
    }
    time += static_cast<std::uint64_t>(f.sleep_ms);
  }
  return k;
}

}  // namespace toolkit::testing
