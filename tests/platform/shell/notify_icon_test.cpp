/*
 * Drives Shell_NotifyIconA against the headless display and checks both its answers and the icons
 * the tray then holds. The fixture makes a window and one filled record; tests change the record,
 * make the call and read the result back through held(). An icon is known by its owner window and
 * id together. Clicks and the announcement of a new tray reach windows as messages, so tests call
 * pump() before they look for them in the log.
 */
#include "platform/shell/notify_icon.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/win/handles.h"
#include "platform/win/input_router.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

constexpr UINT kCallback = 0x2DA5;

class NotifyIconTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    host = make(0, WS_POPUP, RECT{0, 0, 10, 10});
    data.cbSize = sizeof data;
    data.hWnd = host;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    data.uCallbackMessage = kCallback;
    data.uTimeout = 10000;
  }
  // The tray is not part of the fixture, so an icon left there could show up in a later test. The
  // answer is not checked, since a test may have left no icon to delete.
  void TearDown() override {
    Shell_NotifyIconA(NIM_DELETE, &data);
    WindowTest::TearDown();
  }

  // Shorter text is followed by zeros, so nothing of an earlier text remains; text as long as the
  // field fills it and leaves no NUL. 127 characters in the 128-byte szTip leave one zero at the
  // end.
  static void put(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size));
  }

  // Gives a copy of the icon as it is now, to be fetched again after another shell call. The
  // default id matches data.uID.
  std::optional<display::headless::TrayIconHeld> held(UINT id = 1) const {
    for (const auto& icon : display::headless::tray_icons()) {
      if (icon.owner == host && icon.id == id) return icon;
    }
    return std::nullopt;
  }

  HWND host = 0;
  NOTIFYICONDATAA data;
};

TEST_F(NotifyIconTest, AddModifyAndDeleteFollowWhetherTheIconIsThere) {
  struct Step {
    const char* name;
    DWORD message;
    BOOL expected;
    bool shown_after;
  };
  // The steps share one tray and run in order, each from the state the one before left: "add
  // again" fails because "add" succeeded. The icon is checked apart from the answer, as a refused
  // call must also leave the tray as it was.
  const Step steps[] = {
      {"modify before add", NIM_MODIFY, FALSE, false},
      {"delete before add", NIM_DELETE, FALSE, false},
      {"add", NIM_ADD, TRUE, true},
      {"add again", NIM_ADD, FALSE, true},
      {"modify", NIM_MODIFY, TRUE, true},
      {"unknown message", 7, FALSE, true},
      {"delete", NIM_DELETE, TRUE, false},
      {"delete again", NIM_DELETE, FALSE, false},
      {"add after delete", NIM_ADD, TRUE, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(Shell_NotifyIconA(s.message, &data), s.expected);
    EXPECT_EQ(held().has_value(), s.shown_after);
  }
}

TEST_F(NotifyIconTest, RefusesBadRecordsAndWindows) {
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, nullptr));
  NOTIFYICONDATAA small = data;
  small.cbSize = 40;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &small));
  NOTIFYICONDATAA no_window = data;
  no_window.hWnd = 0x7FFFFF;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &no_window));
  // Looks at the whole tray, since held() would miss an icon filed under the false window handle.
  EXPECT_TRUE(display::headless::tray_icons().empty());
}

// The fields as a program fills them: tip up to 127 characters with its NUL, balloon title and
// text in their fields; only the flagged parts change.
TEST_F(NotifyIconTest, TipBalloonAndIconReachTheDesktop) {
  auto cursor = std::make_shared<detail::CursorObject>();
  cursor->has_image = true;
  cursor->image = detail::OwnedImage(16, 16);
  HICON icon = handle_insert(HandleKind::Icon, cursor);
  data.hIcon = icon;
  std::string tip(127, 'x');
  put(data.szTip, sizeof data.szTip, tip);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  auto shown = held();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->tip, tip);
  EXPECT_EQ(shown->callback_message, kCallback);
  EXPECT_EQ(shown->image.width, 16);
  EXPECT_EQ(shown->balloons_shown, 0);  // no balloon text at add

  put(data.szInfoTitle, sizeof data.szInfoTitle, "标题");
  put(data.szInfo, sizeof data.szInfo, std::string(255, 'b'));
  data.uTimeout = 3000;
  data.dwInfoFlags = NIIF_WARNING;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
  shown = held();
  EXPECT_EQ(shown->balloon_title, "标题");
  EXPECT_EQ(shown->balloon_text, std::string(255, 'b'));
  EXPECT_EQ(shown->balloon_timeout_ms, 3000u);
  EXPECT_EQ(shown->balloon_kind, NIIF_WARNING);
  EXPECT_EQ(shown->balloons_shown, 1);

  // A tip change alone leaves the rest; a full 128-byte field without its NUL ends there.
  data.uFlags = NIF_TIP;
  std::memset(data.szTip, 'y', sizeof data.szTip);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
  shown = held();
  EXPECT_EQ(shown->tip, std::string(128, 'y'));
  // szInfo still holds its 255 characters, but without NIF_INFO the call must not show the balloon
  // a second time.
  EXPECT_EQ(shown->balloons_shown, 1);
  EXPECT_EQ(shown->image.width, 16);

  // An empty balloon text takes the balloon away.
  data.uFlags = NIF_INFO;
  put(data.szInfo, sizeof data.szInfo, "");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
  EXPECT_EQ(held()->balloon_text, "");
  handle_erase(icon, HandleKind::Icon);
}

// A click on the icon comes between two quick presses on a window at one place: the second is a
// press of its own, no double click, whichever button clicked the icon.
TEST_F(NotifyIconTest, AClickOnTheIconComesBetweenTwoPressesOnAWindow) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  HWND window = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 200, 200});
  for (const auto& [down, up] : {std::pair{WM_RBUTTONDOWN, WM_RBUTTONUP}, std::pair{WM_LBUTTONDOWN, WM_LBUTTONUP}}) {
    SCOPED_TRACE(down);
    // The long pause keeps the first press from pairing with the last one of the round before.
    advance_clock(2000);
    display::headless::inject_click(POINT{110, 110});
    pump();
    advance_clock(100);
    ASSERT_TRUE(display::headless::click_tray_icon(host, 1, down));
    ASSERT_TRUE(display::headless::click_tray_icon(host, 1, up));
    advance_clock(100);
    // Drops the first press from the log, so the counts below cover only the second, which comes
    // 200 later on the clock at the same point.
    log.clear();
    display::headless::inject_click(POINT{110, 110});
    pump();
    EXPECT_EQ(count(WM_LBUTTONDOWN, window), 1);
    EXPECT_EQ(count(WM_LBUTTONDBLCLK, window), 0);
  }
}

TEST_F(NotifyIconTest, ClicksComeAsTheCallbackMessage) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  ASSERT_TRUE(display::headless::click_tray_icon(host, 1, WM_LBUTTONUP));
  ASSERT_TRUE(display::headless::click_tray_icon(host, 1, WM_RBUTTONUP));
  EXPECT_FALSE(display::headless::click_tray_icon(host, 2, WM_LBUTTONUP));
  pump();
  std::vector<std::pair<WPARAM, LPARAM>> got;
  for (const auto& l : log) {
    if (l.msg == kCallback) got.emplace_back(l.wparam, l.lparam);
  }
  // wparam carries the icon's id and lparam the mouse message. The refused click on id 2 must add
  // no third entry.
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{1, WM_LBUTTONUP}, {1, WM_RBUTTONUP}}));
}

// A notification area made again holds no icons: windows hear "TaskbarCreated" and add theirs
// again, which succeeds although they never deleted them.
TEST_F(NotifyIconTest, NewNotificationAreaAsksForTheIconsAgain) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  HWND other = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  display::headless::recreate_tray();
  // The icon is gone at once, before any message is pumped.
  EXPECT_FALSE(held().has_value());
  pump();
  UINT taskbar_created = RegisterWindowMessageA("TaskbarCreated");
  EXPECT_EQ(count(taskbar_created, host), 1);
  // This window never added an icon and still hears the announcement.
  EXPECT_EQ(count(taskbar_created, other), 1);
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  EXPECT_TRUE(held().has_value());
}

TEST_F(NotifyIconTest, IconGoesWithItsWindow) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  DestroyWindow(host);
  // No pump() comes in between: the icon must be gone as soon as DestroyWindow returns.
  EXPECT_FALSE(held().has_value());
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data));
}

}  // namespace
}  // namespace win::test
