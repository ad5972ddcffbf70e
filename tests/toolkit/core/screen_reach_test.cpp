// A skinned window when the screen changes under it: one of which a person could no longer grab a
// piece on its monitor's work area comes back wholly onto it, as near its place as it can; one
// that can still be grabbed, one the program placed itself, and one that follows its owner stay.
#include "toolkit/core/screen_reach.h"

#include "tests/toolkit/core/skin_window_fixture.h"

namespace toolkit {
namespace {

using testing::SkinWindowTest;

constexpr win::SIZE kScreen{1920, 1080};
constexpr win::RECT kWorkArea{0, 0, 1920, 1040};
// The screen made smaller (a smaller mode): 1280 x 720 above a 40-pixel taskbar.
constexpr win::SIZE kSmallScreen{1280, 720};
constexpr win::RECT kSmallWorkArea{0, 0, 1280, 680};

class ScreenReachTest : public SkinWindowTest {
 protected:
  ~ScreenReachTest() override { display::headless::set_screen(kScreen, kWorkArea); }

  // A window of `rect`, shown, on the full screen.
  win::HWND make_window(SkinWindow& window, const win::RECT& rect) {
    return window.create({.x = rect.left,
                          .y = rect.top,
                          .width = rect.right - rect.left,
                          .height = rect.bottom - rect.top,
                          .layered = 0});
  }
};

TEST_F(ScreenReachTest, AWindowAPersonCannotGrabOnTheSmallerScreenComesBackWhollyOntoItsWorkArea) {
  struct Case {
    const char* what;
    win::RECT before;
    win::RECT after;
  };
  const Case cases[] = {
      {"wholly beyond the new right edge", {1535, 300, 1935, 600}, {880, 300, 1280, 600}},
      {"wholly below the new bottom", {100, 880, 500, 1080}, {100, 480, 500, 680}},
      {"beyond both", {1535, 880, 1935, 1080}, {880, 480, 1280, 680}},
      {"60 pixels of it left on the screen", {1220, 100, 1620, 400}, {880, 100, 1280, 400}},
      {"its top 32 rows left on the work area", {100, 648, 500, 948}, {100, 380, 500, 680}},
      {"larger than the work area, off it", {1400, 100, 2900, 900}, {0, 0, 1500, 800}},
      {"100 pixels of it on the screen: a grab's worth", {1180, 100, 1580, 400}, {1180, 100, 1580, 400}},
      {"a grab's worth of its top rows", {100, 580, 500, 880}, {100, 580, 500, 880}},
      {"already on the smaller screen", {100, 100, 500, 400}, {100, 100, 500, 400}},
      {"a small window wholly on it", {1240, 640, 1270, 670}, {1240, 640, 1270, 670}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display::headless::set_screen(kScreen, kWorkArea);
    SkinWindow window;
    const win::HWND hwnd = make_window(window, c.before);
    ASSERT_EQ(rect_of(hwnd), c.before);
    display::headless::set_screen(kSmallScreen, kSmallWorkArea);
    run_for(5);
    EXPECT_EQ(rect_of(hwnd), c.after);
    win::DestroyWindow(hwnd);
  }
}

// A second monitor right of the first goes: its window comes onto the first one's work area. A
// window on a monitor that stays is left where it is.
TEST_F(ScreenReachTest, AWindowOnAMonitorThatGoesComesOntoOneThatStays) {
  const display::Monitor first{win::RECT{0, 0, 1920, 1080}, kWorkArea};
  const display::Monitor second{win::RECT{1920, 0, 3200, 1024}, win::RECT{1920, 0, 3200, 1024}};
  display::headless::set_monitors({3200, 1080}, {first, second});
  const win::HWND on_second = make_window(m_window, {2400, 500, 2800, 800});
  const win::HWND on_first = make_window(m_other, {300, 200, 700, 500});
  // The second monitor grows a taskbar: both windows stay.
  display::headless::set_monitors({3200, 1080}, {first, display::Monitor{second.rect, {1920, 0, 3200, 984}}});
  run_for(5);
  EXPECT_EQ(rect_of(on_second), (win::RECT{2400, 500, 2800, 800}));
  display::headless::set_monitors(kScreen, {first});
  run_for(5);
  EXPECT_EQ(rect_of(on_second), (win::RECT{1520, 500, 1920, 800}));
  EXPECT_EQ(rect_of(on_first), (win::RECT{300, 200, 700, 500}));
}

// The program places a window itself when its routine answers true; false leaves the window to
// the toolkit. A window that follows its owner moves with it, never by itself.
TEST_F(ScreenReachTest, AWindowThatPlacesItselfOrFollowsItsOwnerIsLeftToThat) {
  const win::HWND hwnd = make_window(m_window, {1535, 880, 1935, 1180});
  int asked = 0;
  bool places_itself = true;
  m_window.when_screen_changed([&] {
    ++asked;
    return places_itself;
  });
  const win::HWND following =
      m_other.create({.owner = hwnd, .x = 20, .y = 30, .width = 80, .height = 60, .follow_owner = 1, .layered = 0});
  ASSERT_EQ(rect_of(following), (win::RECT{1555, 910, 1635, 970}));
  display::headless::set_screen(kSmallScreen, kSmallWorkArea);
  run_for(5);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(rect_of(hwnd), (win::RECT{1535, 880, 1935, 1180}));
  EXPECT_EQ(rect_of(following), (win::RECT{1555, 910, 1635, 970}));

  places_itself = false;
  display::headless::set_screen(kScreen, kWorkArea);
  run_for(5);
  display::headless::set_screen(kSmallScreen, kSmallWorkArea);
  run_for(5);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(rect_of(hwnd), (win::RECT{880, 380, 1280, 680}));
  // The follower came along with its owner.
  EXPECT_EQ(rect_of(following), (win::RECT{900, 410, 980, 470}));
  m_window.when_screen_changed({});
}

}  // namespace
}  // namespace toolkit
