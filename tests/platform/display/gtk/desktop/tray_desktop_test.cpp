// The notification icon on a desktop with an XEmbed notification area and no session bus.
#include "platform/display/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <glib.h>

#include "platform/display/backend.h"
#include "platform/shell/notify_icon.h"
#include "platform/win/user.h"

// (The leak suppressions of this test program are in window_manager_desktop_test.cpp.)

namespace {

using namespace win;

TEST(TrayOnTheDesktop, WithoutASessionBusTheIconDocksInTheXTray) {
  if (const char* error = std::getenv("VELMORA_DESKTOP_ERROR")) FAIL() << error;
  const char* desktop = std::getenv("VELMORA_DESKTOP_DISPLAY");
  ASSERT_TRUE(desktop && *desktop) << "VELMORA_DESKTOP_DISPLAY is not set: run through scripts/with-test-servers";
  g_setenv("DISPLAY", desktop, TRUE);
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
  g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  g_unsetenv("XDG_RUNTIME_DIR");
  ASSERT_STREQ(display::backend().name(), "gtk");
  auto& gtk = static_cast<display::GtkBackend&>(display::backend());

  WNDCLASSEXA wc;
  wc.style = 0;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "TrayOnTheDesktop";
  ASSERT_NE(RegisterClassExA(&wc), 0);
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

}  // namespace
