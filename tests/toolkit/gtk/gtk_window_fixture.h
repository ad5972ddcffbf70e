// The toolkit's windows as real X windows through the GTK back end, on the private X server that
// scripts/with-test-servers starts: the back end checked, the toolkit started, and a message loop
// run for a bounded time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_backend.h"
#include "platform/win/user.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"

#include "tests/platform/display/gtk/run_messages.h"
#include "tests/platform/display/gtk/x_screen.h"

namespace toolkit::testing {

inline constexpr int GTK_WAIT_MS = 5000;

class GtkWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(velmora_test::open_gtk_backend(), "");
    ASSERT_EQ(ui_startup(), 0);
  }

  // Runs the message loop until `done` holds, for at most `timeout_ms`.
  static bool run_until(const std::function<bool()>& done, int timeout_ms = GTK_WAIT_MS) {
    return velmora_test::run_messages_until(done, timeout_ms);
  }
  static void run_for(int ms) { velmora_test::run_messages_for(ms); }
  // Moves the X pointer, lets the motion arrive, then presses and releases the left button there,
  // and lets the release arrive: a window destroyed before then would never pass it on, and the
  // button would stay held for the next test of the process.
  static void click(win::POINT p) {
    velmora_test::fake_motion(p.x, p.y);
    run_for(100);
    velmora_test::fake_button(1, true);
    run_for(30);
    velmora_test::fake_button(1, false);
    EXPECT_TRUE(run_until([] { return win::GetKeyState(win::VK_LBUTTON) >= 0; })) << "the release never arrived";
  }
  static display::GtkTopWindow* top_window(win::HWND hwnd) {
    return static_cast<display::GtkBackend&>(display::backend()).top_window(hwnd);
  }
  static bool mapped(win::HWND hwnd) {
    display::GtkTopWindow* window = top_window(hwnd);
    return window != nullptr && gtk_widget_get_mapped(window->widget());
  }
  // Makes `window` a plain skinned window at (100, 100), 240 x 160 unless told, and shows it: its
  // handle once X has mapped it, 0 when it could not be made or never mapped.
  static win::HWND show_skin_window(SkinWindow& window, int width = 240, int height = 160,
                                    int timeout_ms = GTK_WAIT_MS) {
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = width;
    o.height = height;
    o.background_colour = 0x00402020;
    const win::HWND hwnd = window.create(o);
    if (hwnd == 0) return 0;
    win::ShowWindow(hwnd, win::SW_SHOWNORMAL);
    return run_until([&] { return mapped(hwnd); }, timeout_ms) ? hwnd : 0;
  }
  // A key of the X keyboard pressed and released, and the events let in.
  static void tap(KeySym symbol) {
    Display* dpy = velmora_test::x_display();
    const KeyCode code = XKeysymToKeycode(dpy, symbol);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    run_for(30);
  }
};

}  // namespace toolkit::testing
