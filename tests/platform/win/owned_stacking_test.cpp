// Owned windows and the topmost band: an owned window stays above its owner however the owner
// enters or leaves the band (made topmost before or after the owned window is there, by
// SetWindowPos or by its extended style; made non-topmost again), the band goes along with it as
// Windows takes it, the display back end is told each window's band, and a click lands on the
// window that is on top.
#include <algorithm>

#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using display::headless::inject_click;

// Where the owner and its owned window overlap.
constexpr POINT kOverlap{150, 150};

class OwnedStacking : public WindowTest {
 protected:
  // The top-level windows, top first, read through FindWindowExA.
  static std::vector<HWND> order() {
    std::vector<HWND> out;
    for (HWND h = FindWindowExA(0, 0, nullptr, nullptr); h; h = FindWindowExA(0, h, nullptr, nullptr)) {
      out.push_back(h);
    }
    return out;
  }
  static bool above(HWND upper, HWND lower) {
    const std::vector<HWND> o = order();
    return std::find(o.begin(), o.end(), upper) < std::find(o.begin(), o.end(), lower);
  }
  static bool topmost(HWND h) { return (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
  // The band as the display back end was told it.
  static bool mirrored_topmost(HWND h) {
    const auto state = display::headless::window_state(h);
    return state && state->topmost;
  }
  // The window that got the left press of a click at `at`.
  HWND clicked(POINT at) {
    log.clear();
    inject_click(at);
    pump();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->msg == WM_LBUTTONDOWN || it->msg == WM_LBUTTONDBLCLK) return it->hwnd;
    }
    return 0;
  }
};

// How the owner comes into the topmost band.
enum class Entry { BeforeTheOwnedWindow, BySetWindowPos, ByItsStyle };

TEST_F(OwnedStacking, AnOwnedWindowStaysAboveItsOwnerAsTheOwnerEntersAndLeavesTheTopmostBand) {
  struct Case {
    const char* name;
    Entry entry;
  };
  const Case cases[] = {
      {"owner topmost before the owned window is made", Entry::BeforeTheOwnedWindow},
      {"owner made topmost by SetWindowPos", Entry::BySetWindowPos},
      {"owner made topmost by its extended style", Entry::ByItsStyle},
  };
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Another program's window on top of the normal band, one of the topmost band.
    HWND other = make(0, WS_POPUP | WS_VISIBLE, RECT{400, 400, 500, 500});
    HWND owner = make(c.entry == Entry::BeforeTheOwnedWindow ? WS_EX_TOPMOST : 0, WS_POPUP | WS_VISIBLE,
                      RECT{0, 0, 200, 200});
    HWND owned = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300}, owner);
    // A window the owned one owns in turn.
    HWND second = make(0, WS_POPUP | WS_VISIBLE, RECT{250, 250, 350, 350}, owned);
    if (c.entry == Entry::BySetWindowPos) SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, keep);
    if (c.entry == Entry::ByItsStyle) {
      SetWindowLongA(owner, GWL_EXSTYLE, GetWindowLongA(owner, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TOPMOST));
    }
    for (HWND h : {owner, owned, second}) {
      EXPECT_TRUE(topmost(h)) << h;
      EXPECT_TRUE(mirrored_topmost(h)) << h;
    }
    EXPECT_TRUE(above(owned, owner));
    EXPECT_TRUE(above(second, owned));
    EXPECT_TRUE(above(owner, other));
    EXPECT_EQ(clicked(kOverlap), owned) << "the window on top takes the click";

    // Clicked, the owner comes to the top of its band: the windows it owns stay above it.
    EXPECT_EQ(clicked(POINT{50, 50}), owner);
    EXPECT_TRUE(above(owned, owner));
    EXPECT_EQ(clicked(kOverlap), owned);

    // Out of the band again: the owner at the top of the normal band, the windows it owns with it
    // and above it, an unrelated topmost window above them all.
    HWND band = make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, RECT{600, 600, 700, 700});
    SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_NOACTIVATE);
    for (HWND h : {owner, owned, second}) {
      EXPECT_FALSE(topmost(h)) << h;
      EXPECT_FALSE(mirrored_topmost(h)) << h;
    }
    EXPECT_EQ(order(), (std::vector<HWND>{band, second, owned, owner, other}));
    EXPECT_EQ(clicked(kOverlap), owned) << "the owner does not come over the window it owns";

    for (HWND h : {band, other, owner}) DestroyWindow(h);
  }
}

// An owned window leaving the topmost band takes its owners out of it, below it, so that it
// stays above them.
TEST_F(OwnedStacking, AnOwnedWindowLeavingTheTopmostBandTakesItsOwnersAlong) {
  HWND owner = make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND owned = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300}, owner);
  ASSERT_TRUE(topmost(owned));
  SetWindowPos(owned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(topmost(owner));
  EXPECT_FALSE(mirrored_topmost(owner));
  EXPECT_TRUE(above(owned, owner));
  EXPECT_EQ(clicked(kOverlap), owned);
}

}  // namespace
}  // namespace win::test
