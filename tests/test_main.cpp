// The main function of every test program. The program takes the display back end its tests are
// written for (VELMORA_TEST_DISPLAY, given by its build: the virtual desktop, or the X back end
// for the tests of the real back ends) whatever DISPLAY or VELMORA_DISPLAY say, so it runs the
// same under CTest and started by hand from the build folder. The programs it starts inherit it.
#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("VELMORA_DISPLAY", VELMORA_TEST_DISPLAY, 1);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
