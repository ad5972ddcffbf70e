// The fixture of the scenarios of a screen made smaller under the program's windows
// (x_screen_change_scenarios.cpp), which each display's program instantiates
// (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp): the program on an X display of the
// test's own, bare or a desktop as the display under test is.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tests/app/end_to_end/private_display.h"
#include "tests/app/end_to_end/x_program.h"

namespace app::end_to_end {

class ScreenChange : public ProgramOnX {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Changes the screen's size (WIDTHxHEIGHT) as a user's tools do (xrandr); whether the X server
  // has it so within the answer limit.
  bool change_screen(const std::string& size);
  // The settings window's place, while it shows.
  std::optional<ScreenRect> settings_rect() const;
  // Drags a window by `grab` (window pixels) so that its top left corner goes to `to`, and waits
  // until it is there; `place` is where the window is. Fails the test when it does not get there.
  void drag_to(const std::function<std::optional<ScreenRect>()>& place, std::pair<int, int> grab,
               std::pair<int, int> to);

 private:
  std::unique_ptr<PrivateDisplay> m_display;
};

}  // namespace app::end_to_end
