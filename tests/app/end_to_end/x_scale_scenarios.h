// What the scenarios of a scaled desktop and of the main window's fixed size share
// (x_scale_scenarios.cpp): the fixtures each display's program instantiates
// (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp).
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/end_to_end/x_program.h"

namespace app::end_to_end {

class ScaledDesktop : public ProgramOnX {
 protected:
  static constexpr int kScale = 2;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    // Silence: the bars lie still at their floor, so that two runs show the same picture.
    ASSERT_TRUE(write_bin_tone(dir / "tone.wav", kToneBin, 0.0, 2.0));
  }

  // Starts the program at `scale` and waits until its spectrum runs: the main window shown and
  // the start-up picture gone. Fails the test when it cannot: call it in ASSERT_NO_FATAL_FAILURE.
  void start_at(int scale) {
    added_environment["GDK_SCALE"] = std::to_string(scale);
    ASSERT_NO_FATAL_FAILURE(launch());
    const int picture_width = kStartupPictureWidth * scale;
    const int picture_height = kStartupPictureHeight * scale;
    ASSERT_TRUE(eventually([&] { return shown_window(picture_width, picture_height).has_value(); }))
        << "no start-up picture at scale " << scale << "\n" << program_says();
    ASSERT_TRUE(eventually([&] {
      const std::optional<ProgramWindow> main = main_window();
      return main && main->viewable && !shown_window(picture_width, picture_height);
    })) << "the spectrum did not start at scale " << scale << "\n" << program_says();
  }

  // Brings the pointer in over the main window's empty middle, as a hand comes, so that the title
  // strip shows (the window draws it anew, after the window was first shown); whether its logo shows
  // where the window's picture has it at `scale`.
  bool show_title_strip(int scale) {
    const ScreenRect main = main_rect();
    x->move_pointer(main.x + scale * kWindowWidth / 2, main.y + scale * (kTitleStripHeight + 20));
    // The middle of the logo's pixel.
    const int logo_x = main.x + scale * kLogoTilePoint.first + scale / 2;
    const int logo_y = main.y + scale * kLogoTilePoint.second + scale / 2;
    return eventually([&] { return is_logo_red(x->pixel(logo_x, logo_y)); });
  }

  // What of the main window lies on the screen.
  ScreenRect main_on_screen() const {
    const ScreenRect main = main_rect();
    const ScreenRect screen = x->screen();
    const int left = std::max(main.x, screen.x);
    const int top = std::max(main.y, screen.y);
    const int right = std::min(main.right(), screen.right());
    const int bottom = std::min(main.bottom(), screen.bottom());
    return right > left && bottom > top ? ScreenRect{left, top, right - left, bottom - top} : ScreenRect{};
  }

  // The viewable window of the program, other than the main window, `width` wide.
  std::optional<ProgramWindow> shown_of_width(int width) const {
    for (const ProgramWindow& w : windows()) {
      if (w.viewable && !w.embedded && w.title != kProgramTitle && w.rect.width == width) return w;
    }
    return std::nullopt;
  }
};

// Only where a window manager runs: the main window asked by it to change its size.
class WindowManagerAsks : public ProgramOnX {};

}  // namespace app::end_to_end
