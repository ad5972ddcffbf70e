// The toast on the virtual desktop and the virtual clock: where and how it shows, that its call
// returns after two seconds while the program's messages and timers keep running, and that a toast
// asked for while another is showing takes that one over and keeps the window for its own two
// seconds instead of being lost; one asked for soon shows when its caller has returned.
#include <string>
#include <vector>

#include "app/program/toast.h"
#include "tests/app/support/desktop_program_fixture.h"

namespace app {
namespace {

// Centred in the work area.
constexpr win::RECT kToastPlace{800, 460, 800 + TOAST_WIDTH, 460 + TOAST_HEIGHT};
// How much longer than its two seconds a call may take: the show and hide effects play in their own
// time (the hide effect of a close handled while a call waits).
constexpr win::DWORD kEffectAllowance = 600;

// What the desktop showed of the toast at one moment.
struct Seen {
  win::DWORD at = 0;  // ms after the test's start
  win::HWND window = 0;
  bool exists = false;
  bool visible = false;
  std::string text;
};

class ToastTest : public testing::DesktopProgramTest {
 protected:
  // Records what the toast shows at `ms`.
  void look_at(win::DWORD ms) {
    at(ms, [this] {
      Seen seen;
      seen.at = now();
      seen.window = program().toast.window.hwnd();
      seen.exists = seen.window != 0 && win::IsWindow(seen.window) != 0;
      seen.visible = seen.exists && win::IsWindowVisible(seen.window) != 0;
      seen.text = program().toast.label.text();
      m_seen.push_back(seen);
    });
  }
  // Handles what is queued (the posted close request among it).
  static void settle() { display::headless::pump_messages(); }

  std::vector<Seen> m_seen;
};

TEST_F(ToastTest, ShowsCentredAboveOtherWindowsWithoutATaskbarButtonForTwoSecondsThenCloses) {
  look_at(1000);
  show_toast("只支持纯色背景");
  const win::DWORD returned = now();

  EXPECT_GE(returned, TOAST_SHOW_MS);
  EXPECT_LT(returned, TOAST_SHOW_MS + kEffectAllowance);
  ASSERT_EQ(m_seen.size(), 1U) << "the timers run while the toast waits";
  EXPECT_TRUE(m_seen[0].visible);
  EXPECT_EQ(m_seen[0].text, "只支持纯色背景");
  const auto state = display::headless::window_state(m_seen[0].window);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->topmost);
  EXPECT_TRUE(state->tool_window);
  EXPECT_TRUE(state->layered);
  EXPECT_EQ(state->rect.left, kToastPlace.left);
  EXPECT_EQ(state->rect.top, kToastPlace.top);
  EXPECT_EQ(state->rect.right, kToastPlace.right);
  EXPECT_EQ(state->rect.bottom, kToastPlace.bottom);

  // The close is requested as the call returns; the window goes when the request is handled.
  EXPECT_TRUE(program().toast.close_requested());
  settle();
  EXPECT_EQ(win::IsWindow(m_seen[0].window), 0);
  EXPECT_EQ(program().toast.window.hwnd(), 0U);
  EXPECT_EQ(program().toast.label.get_index(), 0) << "the next toast builds its controls anew";
}

TEST_F(ToastTest, TheToastShowsItsPanelAndSignOverTheDesktop) {
  at(1000, [] {
    const win::detail::OwnedImage screen = display::headless::screenshot();
    // The margin lets the black desktop through; the panel is darkened grey-black, not the desktop
    // and not transparent; the sign's orange shows in the icon's box, left of its white mark.
    const std::uint32_t panel = screen.at(kToastPlace.left + 60, kToastPlace.top + 30);
    const std::uint32_t sign = screen.at(kToastPlace.left + 40 + 6, kToastPlace.top + 45 + 20);
    EXPECT_EQ(screen.at(kToastPlace.left + 1, kToastPlace.top + 1) & 0x00FFFFFF, 0U);
    EXPECT_EQ(panel >> 24, 0xFFU);
    EXPECT_GT((sign >> 16) & 0xFF, 0xC0U) << std::hex << sign;
    EXPECT_LT(sign & 0xFF, 0x80U) << std::hex << sign;
  });
  show_toast("x");
}

// A toast asked for during another's wait (a handler running while the first waits) replaces the
// text at once and holds the window for two seconds from its own call; the first call's time
// running out closes nothing. The window is closed once, at the end.
TEST_F(ToastTest, ASecondToastTakesOverTheShowingOneAndStartsItsTwoSecondsAgain) {
  win::DWORD second_called = 0;
  win::DWORD second_returned = 0;
  at(500, [&] {
    second_called = now();
    show_toast("第二条");
    second_returned = now();
  });
  // (ms after the start, showing, text)
  struct Moment {
    win::DWORD at;
    bool visible;
    const char* text;
  };
  const std::vector<Moment> moments = {
      {400, true, "第一条"},
      {600, true, "第二条"},
      {2100, true, "第二条"},  // past the first call's two seconds
      {2400, true, "第二条"},
  };
  for (const Moment& m : moments) look_at(m.at);

  show_toast("第一条");
  const win::DWORD first_returned = now();

  ASSERT_EQ(m_seen.size(), moments.size());
  for (std::size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE(moments[i].at);
    EXPECT_EQ(m_seen[i].visible, moments[i].visible);
    EXPECT_EQ(m_seen[i].text, moments[i].text);
    EXPECT_EQ(m_seen[i].window, m_seen[0].window) << "one window for both toasts";
  }
  EXPECT_EQ(second_returned - second_called, TOAST_SHOW_MS);
  EXPECT_GE(first_returned, second_returned) << "the first call waits inside the second one's";
  EXPECT_LT(first_returned, second_returned + kEffectAllowance);
  settle();
  EXPECT_EQ(win::IsWindow(m_seen[0].window), 0) << "closed when the second toast's time is up";
}

// A toast asked for when the last one has been told to close but its window is not gone yet: the
// old window goes and a fresh toast shows for its own two seconds.
TEST_F(ToastTest, AToastAskedWhileTheLastOneIsClosingShowsAfreshForItsTwoSeconds) {
  show_toast("第一条");
  const win::HWND first = program().toast.window.hwnd();
  ASSERT_NE(win::IsWindow(first), 0) << "the close request is still queued";

  const win::DWORD second_start = now();
  look_at(second_start + 1000);
  show_toast("第二条");

  EXPECT_GE(now() - second_start, TOAST_SHOW_MS);
  EXPECT_EQ(win::IsWindow(first), 0);
  ASSERT_EQ(m_seen.size(), 1U);
  EXPECT_TRUE(m_seen[0].visible);
  EXPECT_EQ(m_seen[0].text, "第二条");
  settle();
  EXPECT_EQ(program().toast.window.hwnd(), 0U);
}

// A toast asked for from the middle of a handler's work shows once that work is done: the call
// returns at once with nothing shown, and asked twice before the loop turns, the toast shows the
// latest text for its two seconds.
TEST_F(ToastTest, AToastAskedSoonShowsWhenTheCallerHasReturned) {
  program().toast.show_soon("第一条");
  program().toast.show_soon("第二条");
  EXPECT_EQ(program().toast.window.hwnd(), 0U) << "nothing shows before the caller returns";
  look_at(1000);
  look_at(TOAST_SHOW_MS + kEffectAllowance + 100);
  display::headless::run_for(TOAST_SHOW_MS + kEffectAllowance + 500);
  ASSERT_EQ(m_seen.size(), 2U);
  EXPECT_TRUE(m_seen[0].visible);
  EXPECT_EQ(m_seen[0].text, "第二条");
  EXPECT_FALSE(m_seen[1].visible) << "closed after its two seconds";
}

}  // namespace
}  // namespace app
