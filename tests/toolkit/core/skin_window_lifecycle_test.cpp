// One skinned window driven through its life on the program's message loop: created hidden, shown,
// moved, used with a modal window, and destroyed, which ends the loop.
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/message_loops.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {
namespace {

using support::make_routine;
using testing::SkinWindowTest;

class SkinWindowLifecycleTest : public SkinWindowTest {
 protected:
  // The steps run one after the other from a thread timer, 20 ms apart.
  void run_steps(std::vector<std::function<void()>> steps) {
    m_steps = std::move(steps);
    m_next = 0;
    m_timer = win::SetTimer(0, 0, 20, [this](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
      if (m_next >= m_steps.size()) return;
      // A step may run a nested loop in which this timer fires again.
      const std::size_t step = m_next++;
      m_steps[step]();
    });
  }

  std::vector<std::function<void()>> m_steps;
  std::size_t m_next = 0;
  win::UINT_PTR m_timer = 0;
};

TEST_F(SkinWindowLifecycleTest, CreateShowMoveModalAndDestroyOnTheRealLoop) {
  std::vector<std::string> log;
  m_window.set_moved_handler(make_routine([&](win::HWND, std::int32_t x, std::int32_t y) {
    log.push_back("moved " + std::to_string(x) + "," + std::to_string(y));
    return 0;
  }));
  m_window.set_closed_handler(make_routine([&] {
    log.push_back("closed");
    return 0;
  }));
  const win::HWND h = m_window.create({.visible = 0, .caption = "主窗口", .layered = 0,
                                       .on_created = make_routine([&](win::HWND created) {
                                         log.push_back(window_index_of(created) == 1 ? "created" : "unbound");
                                         return 0;
                                       })});
  ASSERT_NE(h, 0u);
  EXPECT_EQ(win::IsWindowVisible(h), 0);
  win::HWND modal = 0;
  run_steps({
      [&] {
        EXPECT_EQ(m_window.set_visible(1), 1);
        EXPECT_NE(win::IsWindowVisible(h), 0);
        log.push_back("shown");
      },
      [&] {
        m_window.set_left(300);
        EXPECT_EQ(rect_of(h).left, 300);
        EXPECT_EQ(m_window.get_x(), 300);
      },
      [&] {
        // Runs the modal loop inside this step; the next step closes the modal window. Its loop
        // ends on the close command, and the window goes at the close posted after it.
        modal = m_other.create({.owner = h, .modal = 1});
        log.push_back("modal over");
      },
      [&] {
        EXPECT_EQ(win::IsWindowEnabled(h), 0);
        log.push_back("modal up");
        window_behaviour().run_command(m_other, WindowCommand::Close);
      },
      [&] {
        EXPECT_EQ(win::IsWindow(modal), 0);
        EXPECT_NE(win::IsWindowEnabled(h), 0);
      },
      [&] {
        window_behaviour().run_command(m_window, WindowCommand::Close);
      },
  });
  run_message_loop(1);
  // The loop ended because the last window went, and left a quit for any loop around it (taken
  // here, so that the tests after this one find an empty queue).
  win::MSG msg;
  EXPECT_NE(win::PeekMessageA(&msg, 0, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE), 0);
  EXPECT_NE(modal, 0u);
  EXPECT_EQ(win::IsWindow(h), 0);
  EXPECT_EQ(m_window.hwnd(), 0u);
  EXPECT_TRUE(WindowTable::global().record(1)->is_free);
  EXPECT_EQ(log, (std::vector<std::string>{"created", "moved 750,370", "shown", "moved 300,370", "modal up", "modal over", "closed"}));
  win::KillTimer(0, m_timer);
}

}  // namespace
}  // namespace toolkit
