// The notification-area icon on the headless desktop's scripted tray: the record it keeps, the
// limits of its texts, and the events its routine gets from clicks, a new tray and the host's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/cursor_files.h"
#include "platform/win/user.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/window/notify_icon.h"
#include "toolkit/window/window_commands.h"

namespace toolkit::testing {
namespace {

namespace headless = display::headless;

void put_u16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32(Bytes& b, std::uint32_t v) {
  put_u16(b, v & 0xFFFF);
  put_u16(b, v >> 16);
}

// One 32-bit icon image of side n: the header of doubled height, opaque colour rows, an empty mask.
Bytes icon_image(int n, std::uint32_t argb) {
  Bytes b;
  put_u32(b, 40);
  put_u32(b, static_cast<std::uint32_t>(n));
  put_u32(b, static_cast<std::uint32_t>(2 * n));
  put_u16(b, 1);
  put_u16(b, 32);
  for (int i = 0; i < 6; ++i) put_u32(b, 0);
  for (int i = 0; i < n * n; ++i) put_u32(b, argb);
  const int mask_row = (n + 31) / 32 * 4;
  b.insert(b.end(), static_cast<std::size_t>(mask_row * n), 0);
  return b;
}

// An icon file of 32-bit images of the given sides, in that order.
Bytes icon_file(const std::vector<int>& sides) {
  std::vector<Bytes> images;
  for (int n : sides) images.push_back(icon_image(n, 0xFF000000u | static_cast<std::uint32_t>(n)));
  Bytes b;
  put_u16(b, 0);
  put_u16(b, 1);
  put_u16(b, static_cast<std::uint32_t>(sides.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sides.size());
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const auto n = static_cast<std::uint8_t>(sides[i]);
    b.insert(b.end(), {n, n, 0, 0});
    put_u16(b, 1);
    put_u16(b, 32);
    put_u32(b, static_cast<std::uint32_t>(images[i].size()));
    put_u32(b, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

// The program's icon file: four images of 48, 32, 24 and 16 pixels.
Bytes program_icon() { return icon_file({48, 32, 24, 16}); }

// What the host's own procedure saw, and what the routine got, in one order.
struct Log {
  std::vector<std::string> entries;
};
Log* g_log = nullptr;

win::LRESULT host_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  if (g_log != nullptr && (message == TRAY_CALLBACK_MESSAGE || message == win::WM_DESTROY)) {
    g_log->entries.push_back("host " + std::to_string(message) + " " + std::to_string(lparam));
  }
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

class TrayIconTest : public ::testing::Test {
 protected:
  TrayIconTest() {
    win::use_virtual_clock();
    g_log = &m_log;
    win::WNDCLASSEXA wc;
    wc.lpfnWndProc = &host_proc;
    wc.lpszClassName = "TrayHost";
    win::RegisterClassExA(&wc);
    m_host = win::CreateWindowExA(0, "TrayHost", "", win::WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    m_original_proc = win::GetWindowLongA(m_host, win::GWL_WNDPROC);
  }
  ~TrayIconTest() override {
    if (win::IsWindow(m_host) != 0) win::DestroyWindow(m_host);
    g_log = nullptr;
  }
  support::Routine logging_routine() {
    return support::make_routine([this](support::Value event) {
      m_log.entries.push_back("routine " + std::to_string(event));
      return 0;
    });
  }
  static std::vector<headless::TrayIconHeld> icons() { return headless::tray_icons(); }

  Log m_log;
  win::HWND m_host = 0;
  win::LONG m_original_proc = 0;
};

TEST_F(TrayIconTest, AddShowsTheFirstImageOfTheIconFileWithItsTip) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "Velmora"), 0);
  const win::NOTIFYICONDATAA& d = tray.icon_data();
  EXPECT_EQ(d.cbSize, 488u);
  EXPECT_EQ(d.hWnd, m_host);
  EXPECT_EQ(d.uID, 1u);
  EXPECT_EQ(d.uFlags, 0x17u);
  EXPECT_EQ(d.uCallbackMessage, 0x2DA5u);
  EXPECT_EQ(d.uTimeout, 10000u);
  ASSERT_EQ(icons().size(), 1u);
  const headless::TrayIconHeld held = icons()[0];
  EXPECT_EQ(held.owner, m_host);
  EXPECT_EQ(held.callback_message, 0x2DA5u);
  EXPECT_EQ(held.tip, "Velmora");
  EXPECT_EQ(held.image.width, 48);  // the first directory entry
  EXPECT_EQ(held.balloons_shown, 0);

  // Not a window: nothing is done.
  NotifyIcon other;
  EXPECT_EQ(other.add(0x7777, program_icon(), "x"), 0);
  EXPECT_EQ(other.host_window(), 0u);
  EXPECT_EQ(icons().size(), 1u);
}

TEST_F(TrayIconTest, WithoutIconBytesTheHostsSmallIconIsShown) {
  const Bytes small = icon_image(16, 0xFF0000FF);
  const win::HICON icon = win::CreateIconFromResource(small.data(), static_cast<win::DWORD>(small.size()), win::TRUE,
                                                      0x00030000);
  ASSERT_NE(icon, 0u);
  win::SendMessageA(m_host, win::WM_SETICON, win::ICON_SMALL, static_cast<win::LPARAM>(icon));
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, std::nullopt, "tip"), 0);
  EXPECT_EQ(tray.icon_data().hIcon, icon);
  ASSERT_EQ(icons().size(), 1u);
  EXPECT_EQ(icons()[0].image.width, 16);
  EXPECT_EQ(icons()[0].image.at(0, 0), 0xFF0000FFu);
  tray.remove();
  win::DestroyIcon(icon);
}

TEST_F(TrayIconTest, TextsAreCutToTheirFields) {
  struct Case {
    std::size_t tip, title, text;
    std::size_t kept_tip, kept_title, kept_text;
  };
  const Case cases[] = {
      {127, 63, 255, 127, 63, 255},
      {128, 64, 256, 127, 63, 255},
      {300, 100, 300, 127, 63, 255},
      {0, 0, 10, 0, 0, 10},
  };
  for (const Case& c : cases) {
    NotifyIcon tray;
    ASSERT_NE(tray.add(m_host, program_icon(), std::string(c.tip, 't')), 0);
    ASSERT_NE(tray.show_balloon(std::string(c.title, 'h'), std::string(c.text, 'b')), 0);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons()[0].tip, std::string(c.kept_tip, 't'));
    EXPECT_EQ(icons()[0].balloon_title, std::string(c.kept_title, 'h'));
    EXPECT_EQ(icons()[0].balloon_text, std::string(c.kept_text, 'b'));
    ASSERT_NE(tray.set_tip(std::string(c.tip + 1, 'u')), 0);
    EXPECT_EQ(icons()[0].tip, std::string(std::min<std::size_t>(c.tip + 1, 127), 'u'));
    tray.remove();
  }
  // A double-byte character that would not fit whole is left out.
  NotifyIcon tray;
  std::string tip(126, 'a');
  tip += "\xB9\xD8";  // two bytes from 126: one too many
  ASSERT_NE(tray.add(m_host, std::nullopt, tip), 0);
  EXPECT_EQ(icons()[0].tip, std::string(126, 'a'));
  // Characters are the decoder's: AB A1 is none, so AB is one byte of its own and A1 A1, the
  // ideographic space, from 126, is left out whole.
  ASSERT_NE(tray.set_tip(std::string(125, 'a') + "\xAB\xA1\xA1"), 0);
  EXPECT_EQ(icons()[0].tip, std::string(125, 'a') + "\xAB");
}

TEST_F(TrayIconTest, BalloonsTakeTheirKindAndTimeOut) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  struct Case {
    std::optional<win::UINT> timeout;
    win::UINT used;
  };
  for (const Case& c : {Case{0, 3000}, Case{std::nullopt, 3000}, Case{5000, 5000}}) {
    ASSERT_NE(tray.show_balloon("title", "text", win::NIIF_WARNING, c.timeout), 0);
    EXPECT_EQ(tray.icon_data().uTimeout, c.used);
    EXPECT_EQ(icons()[0].balloon_timeout_ms, c.used);
    EXPECT_EQ(icons()[0].balloon_kind, win::NIIF_WARNING);
    EXPECT_EQ(tray.icon_data().uFlags, 0x17u);  // unchanged
  }
  EXPECT_EQ(icons()[0].balloons_shown, 3);
  // Changing the tip or the icon does not show the last balloon again.
  tray.set_tip("other");
  ASSERT_NE(tray.set_icon(icon_file({32, 16})), 0);
  EXPECT_EQ(icons()[0].balloons_shown, 3);
  EXPECT_EQ(icons()[0].image.width, 32);
  EXPECT_EQ(tray.set_icon(Bytes{0, 0, 1, 0}), 0);
  EXPECT_EQ(icons()[0].image.width, 32);
}

TEST_F(TrayIconTest, IconFileImagesAreReadByTheirDirectoryEntries) {
  const Bytes file = program_icon();
  std::int32_t w = 0, h = 0;
  struct Case {
    std::int32_t index, side;
  };
  for (const Case& c : {Case{0, 48}, Case{1, 32}, Case{3, 16}}) {
    const win::HICON icon = NotifyIcon::icon_from_bytes(file, c.index, &w, &h);
    EXPECT_NE(icon, 0u);
    EXPECT_EQ(w, c.side);
    EXPECT_EQ(h, c.side);
    win::DestroyIcon(icon);
  }
  EXPECT_EQ(NotifyIcon::icon_from_bytes(file, 4), 0u);                               // no such entry
  EXPECT_EQ(NotifyIcon::icon_from_bytes(Bytes(file.begin(), file.begin() + 20)), 0u);  // entry cut short
  EXPECT_EQ(NotifyIcon::icon_from_bytes(Bytes(file.begin(), file.begin() + 100)), 0u);  // image cut short
  EXPECT_EQ(NotifyIcon::icon_from_bytes({}), 0u);
}

TEST_F(TrayIconTest, ClicksReachTheRoutineWithTheMouseMessageAndNotTheHost) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach(logging_routine());
  EXPECT_EQ(get_prop(m_host, PROP_TRAY_PREVIOUS_PROC), m_original_proc);
  EXPECT_EQ(get_prop(m_host, PROP_TRAY_CALLBACK_MESSAGE), 0x2DA5);
  EXPECT_EQ(static_cast<win::UINT>(get_prop(m_host, PROP_TRAY_TASKBAR_MESSAGE)), tray.taskbar_created_message());
  EXPECT_EQ(tray.taskbar_created_message(), win::RegisterWindowMessageA("TaskbarCreated"));
  for (const win::UINT mouse : {win::WM_LBUTTONDOWN, win::WM_RBUTTONDOWN, win::WM_LBUTTONDBLCLK, 0x0205u}) {
    ASSERT_TRUE(headless::click_tray_icon(m_host, 1, mouse));
  }
  headless::pump_messages();
  EXPECT_EQ(m_log.entries, (std::vector<std::string>{"routine 513", "routine 516", "routine 515", "routine 517"}));
}

TEST_F(TrayIconTest, WithoutARoutineTheCallbackGoesToTheHostsProcedure) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach();
  EXPECT_EQ(get_prop(m_host, PROP_TRAY_ROUTINE), 0);
  ASSERT_TRUE(headless::click_tray_icon(m_host, 1, win::WM_LBUTTONDOWN));
  headless::pump_messages();
  EXPECT_EQ(m_log.entries, (std::vector<std::string>{"host 11685 513"}));
}

// The typed callback is the routine the icon keeps: an attach without a routine hands it to the
// host, and a later attach keeps its number.
TEST_F(TrayIconTest, ATypedCallbackIsTheRoutineTheIconKeeps) {
  NotifyIcon tray;
  tray.when_event([this](support::Value event) { m_log.entries.push_back("typed " + std::to_string(event)); });
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach();
  const std::int32_t number = get_prop(m_host, PROP_TRAY_ROUTINE);
  EXPECT_NE(number, 0);
  tray.attach();
  EXPECT_EQ(get_prop(m_host, PROP_TRAY_ROUTINE), number);
  ASSERT_TRUE(headless::click_tray_icon(m_host, 1, win::WM_RBUTTONDOWN));
  headless::pump_messages();
  headless::remove_tray();
  headless::pump_messages();
  EXPECT_EQ(m_log.entries, (std::vector<std::string>{"typed 516", "typed 1121"}));
  headless::set_tray_available(true);
}

TEST_F(TrayIconTest, ANewTrayAsksForTheIconAgain) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach(support::make_routine([&](support::Value event) {
    m_log.entries.push_back("routine " + std::to_string(event));
    if (event == TASKBAR_RECREATED_EVENT) tray.add(m_host, program_icon(), "again");
    return 0;
  }));
  headless::recreate_tray();
  EXPECT_TRUE(icons().empty() || icons()[0].tip == "again");
  headless::pump_messages();
  EXPECT_EQ(m_log.entries, (std::vector<std::string>{"routine 1120"}));
  ASSERT_EQ(icons().size(), 1u);
  EXPECT_EQ(icons()[0].tip, "again");
}

// The notification area goes away: the routine hears of it ("TaskbarGone"), not the host.
TEST_F(TrayIconTest, TheRoutineHearsThatTheNotificationAreaWentAway) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach(logging_routine());
  EXPECT_EQ(tray.taskbar_gone_message(), win::RegisterWindowMessageA("TaskbarGone"));
  headless::remove_tray();
  headless::pump_messages();
  EXPECT_EQ(m_log.entries, (std::vector<std::string>{"routine 1121"}));
  EXPECT_FALSE(tray.is_shown());
  headless::set_tray_available(true);
}

TEST_F(TrayIconTest, TheRoutineHearsOfTheHostsEndBeforeTheHost) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach(logging_routine());
  win::DestroyWindow(m_host);
  EXPECT_EQ(m_log.entries, (std::vector<std::string>{"routine 1130", "host 2 0"}));
}

TEST_F(TrayIconTest, RemoveGivesTheHostItsProcedureBackAndForgetsTheBalloon) {
  NotifyIcon tray;
  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  tray.attach(logging_routine());
  EXPECT_NE(win::GetWindowLongA(m_host, win::GWL_WNDPROC), m_original_proc);
  // A second attach keeps the procedure the first one saved.
  tray.attach(logging_routine());
  EXPECT_EQ(get_prop(m_host, PROP_TRAY_PREVIOUS_PROC), m_original_proc);
  tray.show_balloon("title", "text");

  EXPECT_NE(tray.remove(), 0);
  EXPECT_EQ(win::GetWindowLongA(m_host, win::GWL_WNDPROC), m_original_proc);
  EXPECT_EQ(tray.host_window(), 0u);
  EXPECT_TRUE(icons().empty());
  EXPECT_EQ(tray.remove(), 0);  // nothing left to delete

  ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
  ASSERT_EQ(icons().size(), 1u);
  EXPECT_EQ(icons()[0].balloons_shown, 0);
  EXPECT_TRUE(icons()[0].balloon_text.empty());
}

TEST_F(TrayIconTest, ReleasingTheObjectDeletesTheIcon) {
  {
    NotifyIcon tray;
    ASSERT_NE(tray.add(m_host, program_icon(), "tip"), 0);
    tray.attach(logging_routine());
    EXPECT_EQ(icons().size(), 1u);
  }
  EXPECT_TRUE(icons().empty());
  EXPECT_EQ(win::GetWindowLongA(m_host, win::GWL_WNDPROC), m_original_proc);
}

// The program's way: the main window, a skinned window, is the host; its own procedure goes on
// working behind the tray's, and gets it back on removal.
class SkinnedHostTest : public RenderTest {};

TEST_F(SkinnedHostTest, ASkinnedWindowHostsTheIconAndKeepsItsOwnProcedure) {
  const win::HWND hwnd = make_window(200, 120, 0x0000FF, 1);
  const win::LONG own = win::GetWindowLongA(hwnd, win::GWL_WNDPROC);
  std::vector<support::Value> events;
  NotifyIcon tray;
  ASSERT_NE(tray.add(hwnd, program_icon(), "Velmora"), 0);
  tray.attach(support::make_routine([&](support::Value event) {
    events.push_back(event);
    return 0;
  }));
  ASSERT_TRUE(headless::click_tray_icon(hwnd, TRAY_ICON_ID, win::WM_RBUTTONDOWN));
  headless::pump_messages();
  EXPECT_EQ(events, (std::vector<support::Value>{516}));
  // The window's own handling still runs behind the tray's procedure.
  int queries = 0;
  set_close_query_handler(m_window, support::make_routine([&](support::Value) {
    ++queries;
    return 0;
  }));
  win::SendMessageA(hwnd, win::WM_CLOSE, 0, 0);
  EXPECT_EQ(queries, 1);
  EXPECT_NE(win::IsWindow(hwnd), 0);
  tray.remove();
  EXPECT_EQ(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), own);
  EXPECT_TRUE(headless::tray_icons().empty());
}

}  // namespace
}  // namespace toolkit::testing
