// The notification icon on a desktop with an XEmbed notification area and no session bus.
#include "platform/display/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <glib.h>

#include "platform/display/backend.h"
#include "platform/shell/notify_icon.h"
#include "platform/win/user.h"

// (The leak suppressions of this test program are in window_manager_desktop_test.cpp.)

namespace {

using namespace win;

// The GTK back end on the desktop's display, with no session bus (so no StatusNotifierItem host).
void open_desktop_without_bus() {
  if (const char* error = std::getenv("VELMORA_DESKTOP_ERROR")) FAIL() << error;
  const char* desktop = std::getenv("VELMORA_DESKTOP_DISPLAY");
  ASSERT_TRUE(desktop && *desktop) << "VELMORA_DESKTOP_DISPLAY is not set: run through scripts/with-test-servers";
  g_setenv("DISPLAY", desktop, TRUE);
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
  g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  g_unsetenv("XDG_RUNTIME_DIR");
  ASSERT_STREQ(display::backend().name(), "gtk");
  WNDCLASSEXA wc;
  wc.style = 0;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "TrayOnTheDesktop";
  WNDCLASSEXA known;
  ASSERT_TRUE(GetClassInfoExA(0, wc.lpszClassName, &known) || RegisterClassExA(&wc) != 0);
}

TEST(TrayOnTheDesktop, WithoutASessionBusTheIconDocksInTheXTray) {
  ASSERT_NO_FATAL_FAILURE(open_desktop_without_bus());
  auto& gtk = static_cast<display::GtkBackend&>(display::backend());
  HWND owner = CreateWindowExA(0, "TrayOnTheDesktop", "", WS_POPUP, 10, 10, 40, 40, 0, 0, 0, nullptr);
  ASSERT_NE(owner, 0u);
  NOTIFYICONDATAA data;
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = 0x8001;
  std::strcpy(data.szTip, "频谱");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  display::GtkTrayIcon* icon = gtk.tray_icon(owner, 1, false);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->sni_item(), nullptr);
  gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!icon->embedded() && g_get_monotonic_time() < end) display::backend().wait(10, -1);
  EXPECT_TRUE(icon->embedded()) << "the icon never docked in the notification area";
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
  DestroyWindow(owner);
}

// GTK's and GDK's warnings and criticals, counted with what they said.
struct GtkComplaints {
  int count = 0;
  std::string said;
  static void on_message(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
    auto* me = static_cast<GtkComplaints*>(self);
    ++me->count;
    me->said += std::string(domain ? domain : "") + ": " + (message ? message : "") + "\n";
  }
};

// Icons docking in the X tray as a program's icon does at start-up (added with their image and
// tip, the tray mapping them) make GTK say nothing: no critical about its updates thawed once
// too often, which an icon made hidden and then shown brought about in most starts.
TEST(TrayOnTheDesktop, IconsDockWithoutAWordFromGtk) {
  ASSERT_NO_FATAL_FAILURE(open_desktop_without_bus());
  auto& gtk = static_cast<display::GtkBackend&>(display::backend());
  GtkComplaints complaints;
  const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
  const guint gdk_handler = g_log_set_handler("Gdk", levels, GtkComplaints::on_message, &complaints);
  const guint gtk_handler = g_log_set_handler("Gtk", levels, GtkComplaints::on_message, &complaints);
  HWND owner = CreateWindowExA(0, "TrayOnTheDesktop", "", WS_POPUP, 10, 10, 40, 40, 0, 0, 0, nullptr);
  ASSERT_NE(owner, 0u);
  // A few icons, one after another: each start-up had its own chance of the fault.
  constexpr UINT kIcons = 4;
  for (UINT id = 1; id <= kIcons; ++id) {
    NOTIFYICONDATAA data;
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = 0x8001;
    std::strcpy(data.szTip, "频谱");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    display::GtkTrayIcon* icon = gtk.tray_icon(owner, id, false);
    ASSERT_NE(icon, nullptr);
    gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!icon->embedded() && g_get_monotonic_time() < end) display::backend().wait(10, -1);
    EXPECT_TRUE(icon->embedded()) << "icon " << id << " never docked in the notification area";
  }
  // What the tray's mapping brings in, and a little more.
  gint64 end = g_get_monotonic_time() + G_USEC_PER_SEC / 2;
  while (g_get_monotonic_time() < end) display::backend().wait(10, -1);
  EXPECT_EQ(complaints.count, 0) << complaints.said;
  for (UINT id = 1; id <= kIcons; ++id) {
    NOTIFYICONDATAA data;
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = id;
    Shell_NotifyIconA(NIM_DELETE, &data);
  }
  DestroyWindow(owner);
  g_log_remove_handler("Gdk", gdk_handler);
  g_log_remove_handler("Gtk", gtk_handler);
}

}  // namespace
