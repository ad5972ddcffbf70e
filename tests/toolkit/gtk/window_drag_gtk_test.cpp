// Dragging a skinned window by its body on the X server, through the GTK back end and real X
// input (XTest): the window follows the pointer exactly, its first motion counted. Under the bare
// X server no window manager moves windows, so the move loop follows the X pointer itself. Every
// wait is bounded.
#include <cstddef>
#include <vector>

#include "toolkit/core/skin_window.h"

#include "tests/toolkit/gtk/gtk_window_fixture.h"

namespace toolkit {
namespace {

constexpr win::UINT STEP_MS = 40;

class WindowDragGtkTest : public testing::GtkWindowTest {
 protected:
  void TearDown() override {
    if (m_hwnd != 0 && win::IsWindow(m_hwnd) != 0) win::DestroyWindow(m_hwnd);
    run_for(50);
  }
  win::RECT rect() const {
    win::RECT r{};
    win::GetWindowRect(m_hwnd, &r);
    return r;
  }
  // Where the X server has the window's top-left corner.
  win::POINT x_origin() const {
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(top_window(m_hwnd)->widget()), &x, &y);
    return {x, y};
  }

  SkinWindow m_window;
  win::HWND m_hwnd = 0;
};

TEST_F(WindowDragGtkTest, TheWindowFollowsTheXPointerFromItsFirstMotionOn) {
  // No window manager drags here: a minimised window could not come back either.
  ASSERT_FALSE(display::backend().has_window_manager());
  m_hwnd = show_skin_window(m_window);
  ASSERT_NE(m_hwnd, 0u) << "the window never mapped";
  velmora_test::settle();

  // The press, then the user's motions while the move loop runs (each from a timer of the loop),
  // the first a long one, then the release.
  const win::POINT press{200, 180};
  const std::vector<win::POINT> motions{{260, 230}, {262, 231}, {230, 260}, {300, 250}};
  velmora_test::fake_motion(press.x, press.y);
  run_for(100);
  std::size_t next = 0;
  const win::TIMERPROC step([&](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
    if (next < motions.size()) {
      velmora_test::fake_motion(motions[next].x, motions[next].y);
    } else if (next == motions.size()) {
      velmora_test::fake_button(1, false);
    }
    ++next;
  });
  const win::UINT_PTR timer = win::SetTimer(0, 0, STEP_MS, step);
  velmora_test::fake_button(1, true);
  const win::RECT expected{200, 170, 440, 330};  // moved by (300 - 200, 250 - 180)
  const bool arrived = run_until([&] { return next > motions.size() + 1 && rect() == expected; });
  win::KillTimer(0, timer);
  EXPECT_TRUE(arrived) << "the window is at " << rect().left << "," << rect().top;
  EXPECT_EQ(rect(), expected);
  velmora_test::settle();
  EXPECT_EQ(x_origin(), (win::POINT{expected.left, expected.top}));
  EXPECT_EQ(win::GetCapture(), 0u);
}

}  // namespace
}  // namespace toolkit
