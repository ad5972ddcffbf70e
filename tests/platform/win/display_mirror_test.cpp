// What the display back end is told of windows beyond their place: their region, the active
// window, and whether a shown window may take the focus.
#include "platform/win/gdi.h"
#include "platform/win/surface.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using DisplayMirror = WindowTest;

TEST_F(DisplayMirror, WindowRegionIsMirroredAndCutsTheComposedWindow) {
  HWND hwnd = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{0, 0, 1, 1});
  detail::OwnedImage image(40, 40);
  std::fill(image.pixels.begin(), image.pixels.end(), 0xFFFFFFFFu);
  POINT at{100, 100};
  // The window was made 1 x 1 at the origin; the screen points checked below are only covered once
  // this call has given it the image's 40 x 40 size and moved it to (100, 100).
  ASSERT_TRUE(detail::window_set_layered_image(hwnd, &at, image, 255));
  EXPECT_FALSE(display::headless::window_state(hwnd)->region.has_value());

  // Region coordinates count from the window's own corner, with right and bottom exclusive: at
  // (100, 100) this leaves screen x 110 to 129 and y 110 to 119. So (115, 115) shows the image,
  // while (135, 115) is cut although the image reaches x 139.
  HRGN region = CreateRectRgn(10, 10, 30, 20);
  // On success the system owns the region, so the test must not delete it.
  ASSERT_TRUE(SetWindowRgn(hwnd, region, TRUE));
  auto state = display::headless::window_state(hwnd);
  ASSERT_TRUE(state->region.has_value());
  EXPECT_EQ(*state->region, (std::vector<RECT>{RECT{10, 10, 30, 20}}));
  auto screen = display::headless::screenshot();
  EXPECT_EQ(screen.at(115, 115), 0xFFFFFFFFu);  // inside the region
  EXPECT_EQ(screen.at(105, 105), 0xFF000000u);  // outside: the desktop shows
  EXPECT_EQ(screen.at(135, 115), 0xFF000000u);

  // A null region removes the cut, so (105, 105) turns from desktop to image.
  ASSERT_TRUE(SetWindowRgn(hwnd, 0, TRUE));
  EXPECT_FALSE(display::headless::window_state(hwnd)->region.has_value());
  EXPECT_EQ(display::headless::screenshot().at(105, 105), 0xFFFFFFFFu);
}

TEST_F(DisplayMirror, ActiveWindowAndShowsWithoutActivation) {
  HWND first = make(0, WS_POPUP, RECT{0, 0, 50, 50});
  HWND second = make(0, WS_POPUP, RECT{60, 0, 110, 50});
  ShowWindow(first, SW_SHOW);
  EXPECT_EQ(display::headless::active_window(), first);
  EXPECT_TRUE(display::headless::window_state(first)->activate_on_show);

  struct Case {
    const char* name;
    int command;
    bool activates;
  };
  const Case cases[] = {
      {"SW_SHOWNA", SW_SHOWNA, false},
      {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE, false},
      {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, false},
      {"SW_SHOW", SW_SHOW, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hiding the second window and activating the first gives each case the same start; otherwise
    // a result could be left over from the case before.
    ShowWindow(second, SW_HIDE);
    SetActiveWindow(first);
    ShowWindow(second, c.command);
    auto state = display::headless::window_state(second);
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->activate_on_show, c.activates);
    EXPECT_EQ(display::headless::active_window(), c.activates ? second : first);
  }
  ShowWindow(second, SW_RESTORE);
  DestroyWindow(second);
  DestroyWindow(first);
  EXPECT_EQ(display::headless::active_window(), 0u);
}

}  // namespace
}  // namespace win::test
