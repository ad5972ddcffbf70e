// The program's end-to-end scenarios (x_program_scenarios.cpp) on the bare X server, the private
// Xvfb of the tests: no window manager, no notification area, no compositing manager.
#include "tests/app/end_to_end/x_keyboard.h"
#include "tests/app/end_to_end/x_secondary_windows.h"
#include "tests/app/end_to_end/x_program.h"
#include "tests/app/end_to_end/x_scale_scenarios.h"
#include "tests/app/end_to_end/x_screen_change_scenarios.h"

namespace app::end_to_end {

INSTANTIATE_TEST_SUITE_P(OnX, ProgramOnX, ::testing::Values(kBareDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, SecondaryWindows, ::testing::Values(kBareDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, ScaledDesktop, ::testing::Values(kBareDisplay), display_name_of);
INSTANTIATE_TEST_SUITE_P(OnX, ScreenChange, ::testing::Values(kBareDisplay), display_name_of);
// No window manager here to ask the main window to change its size.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowManagerAsks);
INSTANTIATE_TEST_SUITE_P(OnX, Keyboard, ::testing::Values(kBareDisplay), display_name_of);

}  // namespace app::end_to_end
