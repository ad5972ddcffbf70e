// The program's end-to-end scenarios (x_program_scenarios.cpp) on the test desktop: an X server
// with a window manager, a compositing manager and an XEmbed notification area, as a user's
// desktop has them.
#include "tests/app/end_to_end/x_keyboard.h"
#include "tests/app/end_to_end/x_secondary_windows.h"
#include "tests/app/end_to_end/x_program.h"
#include "tests/app/end_to_end/x_scale_scenarios.h"
#include "tests/app/end_to_end/x_screen_change_scenarios.h"

namespace app::end_to_end {

INSTANTIATE_TEST_SUITE_P(OnX, ProgramOnX, ::testing::Values(kDesktopDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, SecondaryWindows, ::testing::Values(kDesktopDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, ScaledDesktop, ::testing::Values(kDesktopDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, ScreenChange, ::testing::Values(kDesktopDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, WindowManagerAsks, ::testing::Values(kDesktopDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, Keyboard, ::testing::Values(kDesktopDisplay), display_name_of);

}  // namespace app::end_to_end
