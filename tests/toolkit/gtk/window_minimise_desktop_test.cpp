// A skinned window minimised on the test desktop (an X display with a window manager), through the
// GTK back end: the window manager really iconifies it, and the user gets it back as from its task
// list (a request to activate the window, as a pager sends), which reaches the window as the
// restore command. Every wait is bounded.
#include <cstdlib>

#include "toolkit/core/skin_window.h"
#include "toolkit/window/window_commands.h"

#include "tests/toolkit/gtk/gtk_window_fixture.h"

namespace toolkit {
namespace {

class WindowMinimiseDesktopTest : public testing::GtkWindowTest {
 protected:
  void SetUp() override {
    // The desktop's display, taken before the back end opens one.
    const char* desktop = std::getenv("VELMORA_DESKTOP_DISPLAY");
    ASSERT_TRUE(desktop && *desktop) << "VELMORA_DESKTOP_DISPLAY is not set: run through scripts/with-test-servers";
    setenv("DISPLAY", desktop, 1);
    GtkWindowTest::SetUp();
  }
  void TearDown() override {
    if (m_hwnd != 0 && win::IsWindow(m_hwnd) != 0) win::DestroyWindow(m_hwnd);
    run_for(50);
  }
  bool iconified() const {
    GdkWindow* window = gtk_widget_get_window(top_window(m_hwnd)->widget());
    return window != nullptr && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED) != 0;
  }
  // What a task list sends when the user picks the window: _NET_ACTIVE_WINDOW from a pager.
  void activate_as_task_list() const {
    Display* dpy = velmora_test::x_display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gdk_x11_window_get_xid(gtk_widget_get_window(top_window(m_hwnd)->widget()));
    event.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(dpy);
  }

  SkinWindow m_window;
  win::HWND m_hwnd = 0;
};

TEST_F(WindowMinimiseDesktopTest, TheWindowManagerIconifiesTheWindowAndItsTaskListGivesItBack) {
  ASSERT_TRUE(display::backend().has_window_manager());
  m_hwnd = show_skin_window(m_window);
  ASSERT_NE(m_hwnd, 0u) << "the window never mapped";
  velmora_test::settle();
  const win::RECT before = [&] {
    win::RECT r{};
    win::GetWindowRect(m_hwnd, &r);
    return r;
  }();

  minimize(m_window);
  EXPECT_NE(win::IsIconic(m_hwnd), 0);
  EXPECT_TRUE(run_until([&] { return iconified(); })) << "the window manager did not iconify the window";

  activate_as_task_list();
  EXPECT_TRUE(run_until([&] { return win::IsIconic(m_hwnd) == 0 && !iconified() && mapped(m_hwnd); }))
      << "the window did not come back";
  EXPECT_NE(win::IsWindowVisible(m_hwnd), 0);
  win::RECT after{};
  win::GetWindowRect(m_hwnd, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

}  // namespace
}  // namespace toolkit
