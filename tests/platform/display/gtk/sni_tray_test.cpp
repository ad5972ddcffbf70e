// The notification icon on a desktop whose notification area speaks StatusNotifierItem: a private
// session bus with a stand-in watcher and host, the GTK back end on the bare X display (which has
// no XEmbed tray).
#include "platform/display/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/win/codepage.h"
#include "platform/win/surface.h"
#include "platform/win/user.h"

#include "tests/platform/display/gtk/fake_tray.h"
#include "tests/platform/display/gtk/sni_stand_in.h"
#include "tests/platform/display/gtk/x_screen.h"

namespace {

using namespace win;
using velmora_test::PrivateBus;
using velmora_test::StandInWatcher;

constexpr UINT kTrayMessage = 0x8000 + 1;  // WM_APP + 1
constexpr UINT kIconId = 3;

struct Heard {
  UINT message;
  LPARAM mouse;  // the callback's lParam
  POINT cursor;  // GetCursorPos when it came
};
std::vector<Heard> g_heard;

LRESULT record(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kTrayMessage || message >= 0xC000) {
    POINT cursor{};
    GetCursorPos(&cursor);
    g_heard.push_back(Heard{message, message == kTrayMessage ? lparam : 0, cursor});
    if (message == kTrayMessage) {
      EXPECT_EQ(wparam, WPARAM{kIconId});
    }
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class SniTrayTest : public ::testing::Test {
 public:
  void SetUp() override {
    const char* x = std::getenv("DISPLAY");
    ASSERT_TRUE(x && *x) << velmora_test::no_display_reason();
    velmora_test::without_accessibility_bus();
    g_unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(m_bus.error(), "");
    ASSERT_STREQ(display::backend().name(), "gtk");
    WNDCLASSEXA wc;
    wc.style = 0;
    wc.lpfnWndProc = record;
    wc.lpszClassName = "SniTrayTest";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    m_owner = CreateWindowExA(0, "SniTrayTest", "", WS_POPUP, 10, 10, 40, 40, 0, 0, 0, nullptr);
    ASSERT_NE(m_owner, 0u);
    g_heard.clear();
  }
  void TearDown() override {
    if (m_owner) DestroyWindow(m_owner);
    UnregisterClassA("SniTrayTest", 0);
  }

  display::GtkBackend& gtk() { return static_cast<display::GtkBackend&>(display::backend()); }

  // Runs the message loop until `done` holds, for at most `timeout_ms`.
  bool run_until(const std::function<bool()>& done, int timeout_ms = 5000) {
    gint64 end = g_get_monotonic_time() + gint64{timeout_ms} * 1000;
    for (;;) {
      MSG msg;
      while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (done()) return true;
      if (g_get_monotonic_time() > end) return false;
      display::backend().wait(10, -1);
    }
  }
  // `call` runs on a thread of its own while the program's loop runs (the item answers there).
  template <class F>
  auto while_running(F call) {
    auto answer = std::async(std::launch::async, call);
    EXPECT_TRUE(run_until([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return answer.get();
  }

  void start_watcher(bool host, bool notifications = false) {
    m_watcher.emplace(m_bus.address(), host, notifications);
    ASSERT_TRUE(m_watcher->owns_name());
  }
  // The program adds (NIM_ADD) or changes its icon through the back end, as Shell_NotifyIconA does.
  bool show(std::uint32_t changes, const std::string& tip, const win::detail::OwnedImage* image = nullptr) {
    display::TrayIcon icon;
    icon.owner = m_owner;
    icon.id = kIconId;
    icon.callback_message = kTrayMessage;
    icon.tip = tip;
    icon.image = image;
    return gtk().set_tray_icon(icon, changes);
  }
  // The item's service once it registered with the running watcher.
  std::string registered_item() {
    EXPECT_TRUE(run_until([&] { return !m_watcher->items().empty(); })) << "the item never registered";
    auto items = m_watcher->items();
    return items.empty() ? std::string() : items.back();
  }
  // A call on the item from the watcher's side; null when it fails.
  GVariant* call(const std::string& item, const char* interface, const char* method, GVariant* parameters) {
    GDBusConnection* bus = m_watcher->bus();
    return while_running([=] {
      return g_dbus_connection_call_sync(bus, item.c_str(), "/StatusNotifierItem", interface, method, parameters,
                                         nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
    });
  }
  GVariant* property(const std::string& item, const char* name) {
    GVariant* answer = call(item, "org.freedesktop.DBus.Properties", "Get",
                            g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (!answer) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(answer, "(v)", &value);
    g_variant_unref(answer);
    return value;
  }
  std::string tooltip_title(const std::string& item) {
    GVariant* tip = property(item, "ToolTip");
    if (!tip) return "(none)";
    const char* title = nullptr;
    g_variant_get_child(tip, 2, "&s", &title);
    std::string text = title;
    g_variant_unref(tip);
    return text;
  }
  std::vector<UINT> tray_messages() const {
    std::vector<UINT> out;
    for (const Heard& heard : g_heard) {
      if (heard.message == kTrayMessage) out.push_back(static_cast<UINT>(heard.mouse));
    }
    return out;
  }
  // Whether the owner heard the registered message `name`.
  bool heard_registered(const char* name) const {
    UINT registered = RegisterWindowMessageA(name);
    for (const Heard& heard : g_heard) {
      if (heard.message == registered) return true;
    }
    return false;
  }
  bool heard_taskbar_created() const { return heard_registered("TaskbarCreated"); }
  bool heard_taskbar_gone() const { return heard_registered("TaskbarGone"); }

  PrivateBus m_bus;
  std::optional<StandInWatcher> m_watcher;
  HWND m_owner = 0;
};

// The item registers with the watcher, and its picture and tip are the program's: the pixels
// with straight alpha as A, R, G, B bytes, the tip (code page 936 in the program) in UTF-8 as the
// tooltip's title and the item's.
TEST_F(SniTrayTest, TheItemRegistersWithThePictureAndTheTip) {
  start_watcher(true);
  win::detail::OwnedImage image(2, 2);
  image.at(0, 0) = 0xFF102030u;
  image.at(1, 0) = 0x80402010u;  // half covered, premultiplied
  image.at(0, 1) = 0x00000000u;
  image.at(1, 1) = 0xFFFFFFFFu;
  ASSERT_TRUE(show(display::kTrayMessage | display::kTrayImage | display::kTrayTip, "频谱分析", &image));
  std::string item = registered_item();
  ASSERT_FALSE(item.empty());
  EXPECT_TRUE(gtk().tray_icon(m_owner, kIconId, false)->embedded());

  GVariant* pixmaps = property(item, "IconPixmap");
  ASSERT_NE(pixmaps, nullptr);
  ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
  gint32 width = 0, height = 0;
  GVariant* bytes = nullptr;
  g_variant_get_child(pixmaps, 0, "(ii@ay)", &width, &height, &bytes);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  gsize size = 0;
  auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
  std::vector<std::uint8_t> argb(data, data + size);
  EXPECT_EQ(argb, (std::vector<std::uint8_t>{0xFF, 0x10, 0x20, 0x30, 0x80, 0x80, 0x40, 0x20,
                                             0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
  g_variant_unref(bytes);
  g_variant_unref(pixmaps);

  EXPECT_EQ(tooltip_title(item), utf8(u8"频谱分析"));
  GVariant* title = property(item, "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(g_variant_get_string(title, nullptr)), utf8(u8"频谱分析"));
  g_variant_unref(title);
  for (auto [name, expected] : {std::pair{"Category", "ApplicationStatus"}, std::pair{"Status", "Active"}}) {
    GVariant* value = property(item, name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_STREQ(g_variant_get_string(value, nullptr), expected) << name;
    g_variant_unref(value);
  }
  GVariant* is_menu = property(item, "ItemIsMenu");
  ASSERT_NE(is_menu, nullptr);
  EXPECT_FALSE(g_variant_get_boolean(is_menu));
  g_variant_unref(is_menu);
}

// The host's clicks reach the owner as the callback messages that the same click on the X tray's
// icon gives, and the pointer the program reads then is where the host says the click was.
TEST_F(SniTrayTest, TheHostsClicksComeAsTheCallbackMessages) {
  start_watcher(true);
  ASSERT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  std::string item = registered_item();
  struct Case {
    const char* method;
    POINT at;
    UINT down, up;
  } cases[] = {
      {"Activate", {1250, 780}, WM_LBUTTONDOWN, WM_LBUTTONUP},
      {"ContextMenu", {640, 700}, WM_RBUTTONDOWN, WM_RBUTTONUP},
      {"SecondaryActivate", {17, 3}, WM_MBUTTONDOWN, WM_MBUTTONUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    g_heard.clear();
    GVariant* answer = call(item, "org.kde.StatusNotifierItem", c.method, g_variant_new("(ii)", c.at.x, c.at.y));
    ASSERT_NE(answer, nullptr);
    g_variant_unref(answer);
    ASSERT_TRUE(run_until([&] { return tray_messages().size() >= 2; }));
    EXPECT_EQ(tray_messages(), (std::vector<UINT>{c.down, c.up}));
    for (const Heard& heard : g_heard) EXPECT_EQ(heard.cursor, c.at);
  }
  // The wheel over the icon is not the program's.
  g_heard.clear();
  GVariant* answer = call(item, "org.kde.StatusNotifierItem", "Scroll", g_variant_new("(is)", 120, "vertical"));
  ASSERT_NE(answer, nullptr);
  g_variant_unref(answer);
  run_until([] { return false; }, 100);
  EXPECT_TRUE(tray_messages().empty());
}

// Two activations in quick succession are a double click, as two clicks on the X tray's icon.
TEST_F(SniTrayTest, TwoQuickActivationsAreADoubleClick) {
  start_watcher(true);
  ASSERT_TRUE(show(display::kTrayMessage, ""));
  std::string item = registered_item();
  for (int i = 0; i < 2; ++i) {
    GVariant* answer = call(item, "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 5, 5));
    ASSERT_NE(answer, nullptr);
    g_variant_unref(answer);
  }
  ASSERT_TRUE(run_until([&] { return tray_messages().size() >= 4; }));
  EXPECT_EQ(tray_messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

// A new tip and a new picture are announced to the host, which reads them again.
TEST_F(SniTrayTest, ChangesAreAnnouncedToTheHost) {
  start_watcher(true);
  ASSERT_TRUE(show(display::kTrayMessage | display::kTrayTip, "旧的"));
  std::string item = registered_item();
  auto heard = [&](const char* signal) {
    for (const auto& s : m_watcher->signals()) {
      if (s == item + " " + signal) return true;
    }
    return false;
  };
  ASSERT_TRUE(show(display::kTrayTip, "新的提示"));
  EXPECT_TRUE(run_until([&] { return heard("NewToolTip"); }));
  EXPECT_EQ(tooltip_title(item), utf8(u8"新的提示"));
  win::detail::OwnedImage image(1, 1);
  image.at(0, 0) = 0xFF00FF00u;
  ASSERT_TRUE(show(display::kTrayImage, "", &image));
  EXPECT_TRUE(run_until([&] { return heard("NewIcon"); }));
}

// A balloon goes to the desktop's notification server in UTF-8, and an empty one closes it;
// without a notification server nothing shows it (the program's calls still succeed).
TEST_F(SniTrayTest, BalloonsGoToTheNotificationServer) {
  for (bool server : {true, false}) {
    SCOPED_TRACE(server ? "a notification server" : "none");
    start_watcher(true, server);
    ASSERT_TRUE(run_until([&] { return gtk().tray_hosts().route().sni_shows; }));
    display::TrayIcon icon;
    icon.owner = m_owner;
    icon.id = kIconId;
    icon.balloon_title = "提示";
    icon.balloon_text = "已最小化到托盘";
    icon.balloon_timeout_ms = 5000;
    EXPECT_TRUE(gtk().set_tray_icon(icon, display::kTrayBalloon));
    icon.balloon_text.clear();
    if (server) {
      ASSERT_TRUE(run_until([&] { return m_watcher->notifications().size() == 1; }));
      EXPECT_TRUE(gtk().set_tray_icon(icon, display::kTrayBalloon));
      ASSERT_TRUE(run_until([&] { return m_watcher->notifications().size() == 2; }));
      EXPECT_EQ(m_watcher->notifications(),
                (std::vector<std::string>{"Notify " + utf8(u8"提示") + "|" + utf8(u8"已最小化到托盘") + "|5000",
                                          "CloseNotification 41"}));
    } else {
      EXPECT_TRUE(gtk().set_tray_icon(icon, display::kTrayBalloon));
      run_until([] { return false; }, 200);
      EXPECT_TRUE(m_watcher->notifications().empty());
    }
    EXPECT_FALSE(gtk().tray_icon(m_owner, kIconId, false)->balloon_visible());
    m_watcher.reset();
  }
}

// When the watcher leaves the bus with no X tray to stand in, the program hears "TaskbarGone";
// when another comes, the item registers with the new one and the program hears "TaskbarCreated";
// the first watcher was no news.
TEST_F(SniTrayTest, AWatcherThatComesBackGetsTheItemAgain) {
  start_watcher(true);
  ASSERT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  std::string item = registered_item();
  run_until([] { return false; }, 100);
  EXPECT_FALSE(heard_taskbar_created());
  EXPECT_FALSE(heard_taskbar_gone());
  m_watcher.reset();
  display::GtkTrayIcon* icon = gtk().tray_icon(m_owner, kIconId, false);
  ASSERT_TRUE(run_until([&] { return !icon->embedded(); }));
  EXPECT_TRUE(run_until([&] { return heard_taskbar_gone(); })) << "the watcher's going was not heard";
  // Nothing shows the icon now: a change says so.
  EXPECT_FALSE(show(display::kTrayTip, "tip"));
  start_watcher(true);
  EXPECT_EQ(registered_item(), item);
  EXPECT_TRUE(run_until([&] { return heard_taskbar_created(); }));
  EXPECT_TRUE(icon->embedded());
  EXPECT_TRUE(show(display::kTrayTip, "tip"));
}

// With an X tray as well, the icon shows once: through the watcher's host while it runs, in the X
// tray while it does not (which is no news to the program), and through the host again when a
// watcher comes back.
TEST_F(SniTrayTest, TheXTrayStandsInWhileNoWatcherRuns) {
  velmora_test::FakeTray tray;
  ASSERT_TRUE(run_until([&] { return tray.ready(); }));
  start_watcher(true);
  ASSERT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  registered_item();
  display::GtkTrayIcon* icon = gtk().tray_icon(m_owner, kIconId, false);
  auto in_x_tray = [&] { return icon->in_x_tray(); };
  run_until([] { return false; }, 300);
  EXPECT_FALSE(in_x_tray());
  m_watcher.reset();
  ASSERT_TRUE(run_until(in_x_tray)) << "the X tray never took the icon";
  EXPECT_TRUE(show(display::kTrayTip, "tip"));
  EXPECT_FALSE(heard_taskbar_created());
  EXPECT_FALSE(heard_taskbar_gone());
  start_watcher(true);
  ASSERT_TRUE(run_until([&] { return heard_taskbar_created(); }));
  EXPECT_TRUE(run_until([&] { return !in_x_tray(); }));
  EXPECT_TRUE(icon->embedded());
}

// set_tray_icon answers whether a notification area can show the icon at the moment of the call:
// neither a watcher nor an X tray, a watcher without a host, and then the host.
TEST_F(SniTrayTest, TheAnswerIsWhetherANotificationAreaShowsTheIcon) {
  EXPECT_FALSE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  EXPECT_FALSE(show(display::kTrayTip, "tip"));
  start_watcher(false);
  ASSERT_TRUE(run_until([&] { return gtk().tray_hosts().route().watcher != 0; }));
  EXPECT_FALSE(show(display::kTrayTip, "tip"));
  EXPECT_FALSE(heard_taskbar_created());
  m_watcher->set_host(true);
  // The refused icon's program hears of the new notification area and adds the icon again.
  ASSERT_TRUE(run_until([&] { return heard_taskbar_created(); }));
  EXPECT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  EXPECT_FALSE(registered_item().empty());
}

// The notification areas are followed on the session bus there is when the first icon comes: an
// icon that comes after the last one went (with its window) finds the watcher of the session bus
// of its own time.
TEST_F(SniTrayTest, AnIconAfterTheLastOneWentFollowsTheSessionBusOfItsTime) {
  start_watcher(true);
  ASSERT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  registered_item();
  DestroyWindow(m_owner);
  m_owner = CreateWindowExA(0, "SniTrayTest", "", WS_POPUP, 10, 10, 40, 40, 0, 0, 0, nullptr);
  ASSERT_NE(m_owner, 0u);
  m_watcher.reset();
  ASSERT_TRUE(run_until([&] { return !gtk().tray_hosts().route().sni_shows; }));
  PrivateBus next;  // the session bus from now on
  ASSERT_EQ(next.error(), "");
  m_watcher.emplace(next.address(), true);
  ASSERT_TRUE(m_watcher->owns_name());
  EXPECT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  EXPECT_FALSE(registered_item().empty());
  m_watcher.reset();
}

// Without a session bus the X tray is the only notification area.
TEST_F(SniTrayTest, WithoutASessionBusTheXTrayAnswers) {
  g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(show(display::kTrayMessage | display::kTrayTip, "tip"));
  {
    velmora_test::FakeTray tray;
    ASSERT_TRUE(run_until([&] { return tray.ready(); }));
    // The refused icon's program hears of the tray.
    ASSERT_TRUE(run_until([&] { return heard_taskbar_created(); }));
    EXPECT_TRUE(show(display::kTrayMessage | display::kTrayTip, "tip"));
    ASSERT_TRUE(run_until([&] { return gtk().tray_icon(m_owner, kIconId, false)->embedded(); }));
    EXPECT_EQ(gtk().tray_icon(m_owner, kIconId, false)->sni_item(), nullptr);
  }
  ASSERT_TRUE(run_until([&] { return !gtk().tray_icon(m_owner, kIconId, false)->embedded(); }));
  EXPECT_FALSE(show(display::kTrayTip, "tip"));
}

}  // namespace
