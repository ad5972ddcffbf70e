#include "toolkit/window/window_teardown.h"

#include <functional>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

namespace headless = display::headless;

// Windows torn down from inside their own messages: a control's click routine that destroys the
// window it sits on, which runs while the window procedure still dispatches the release.
class WindowTeardownTest : public RenderTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120);
    m_button.attach(m_window, {10, 10, 50, 40});
    m_button.set_click_handler(support::make_routine([this](std::intptr_t, std::intptr_t) {
      ++m_clicks;
      if (m_on_click) m_on_click();
      return 1;
    }));
  }
  void click(win::HWND hwnd, int x, int y) {
    headless::inject_click(screen(hwnd, x, y));
    headless::pump_messages();
  }

  win::HWND m_hwnd = 0;
  TestControl m_button;
  int m_clicks = 0;
  std::function<void()> m_on_click;
};

TEST_F(WindowTeardownTest, CallbacksOutliveTheMessageThatDestroysTheirWindow) {
  const std::int32_t index = window_index_of(m_hwnd);
  const std::intptr_t window_proc = win::GetWindowLongA(m_hwnd, win::GWL_WNDPROC);
  const std::intptr_t control_proc = window_record_of(m_hwnd)->thunks(m_button.index())->message.routine().id();
  ASSERT_NE(window_proc, 0);
  ASSERT_NE(control_proc, 0);
  bool checked = false;
  m_on_click = [&] {
    win::DestroyWindow(m_hwnd);
    // Torn down: the object is back to its state before creation and the record is free...
    EXPECT_EQ(m_window.hwnd(), 0u);
    EXPECT_TRUE(WindowTable::global().record(index)->is_free);
    // ...but the callbacks of the window and its controls still answer while this message runs.
    EXPECT_TRUE(static_cast<bool>(win::WNDPROC::from_id(window_proc)));
    EXPECT_TRUE(static_cast<bool>(support::Routine::from_id(control_proc)));
    checked = true;
  };
  click(m_hwnd, 20, 20);
  ASSERT_TRUE(checked);
  EXPECT_EQ(m_clicks, 1);
  EXPECT_EQ(win::IsWindow(m_hwnd), 0);

  // The next teardown, once that message is over, frees them.
  make_window(100, 60, 0, 1, &m_other);
  win::DestroyWindow(m_other.hwnd());
  EXPECT_FALSE(static_cast<bool>(support::Routine::from_id(control_proc)));
}

TEST_F(WindowTeardownTest, ClickRoutineThatRecreatesItsWindowLeavesTheNewOneClean) {
  m_on_click = [&] {
    win::DestroyWindow(m_hwnd);
    // Another window torn down inside the same message frees nothing the first one still needs.
    make_window(100, 60, 0, 1, &m_other);
    win::DestroyWindow(m_other.hwnd());
    m_hwnd = make_window(180, 100);
  };
  click(m_hwnd, 20, 20);
  ASSERT_EQ(m_clicks, 1);
  ASSERT_NE(m_hwnd, 0u);
  EXPECT_EQ(m_window.hwnd(), m_hwnd);
  EXPECT_NE(window_index_of(m_hwnd), 0);
  // The rest of the old window's release leaves the new window alone.
  const SkinWindowFields& f = m_window.fields();
  EXPECT_EQ(m_window.focused_control(), 0);
  EXPECT_EQ(m_window.hover_control(), 0);
  EXPECT_EQ(f.drag_armed, 0);
  EXPECT_EQ(window_record_of(m_hwnd)->control_count(), 0);

  // The new window works: a control added to it is drawn and clicked.
  m_on_click = nullptr;
  m_button.attach(m_window, {10, 10, 50, 40});
  refresh(m_window);
  EXPECT_EQ(headless::window_image(m_hwnd).at(20, 20), RED);
  click(m_hwnd, 20, 20);
  EXPECT_EQ(m_clicks, 2);
}

TEST_F(WindowTeardownTest, CloseFromInsideAClickRunsTheTeardownOnce) {
  int closed = 0;
  m_window.set_closed_handler(support::make_routine([&](std::intptr_t) {
    ++closed;
    return 0;
  }));
  m_on_click = [&] { win::SendMessageA(m_hwnd, win::WM_CLOSE, 0, 0); };
  const win::POINT at = screen(m_hwnd, 20, 20);
  click(m_hwnd, 20, 20);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(m_button.got(win::WM_DESTROY));
  EXPECT_EQ(win::IsWindow(m_hwnd), 0);
  EXPECT_EQ(m_window.hwnd(), 0u);
  // Input arriving late where the dead window was goes nowhere.
  headless::inject_click(at);
  headless::pump_messages();
  EXPECT_EQ(m_clicks, 1);
}

}  // namespace
}  // namespace toolkit::testing
