#include <string>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

using display::input::Button;
namespace headless = display::headless;

// Moving and resizing through the system's own loops, driven by injected mouse input: the window
// at (100, 100) is 200 x 120, so its right edge zone starts at client x 197 and its bottom zone at
// client y 117 (edge grip 3, no border).
class SizeMoveTest : public RenderTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120);
    m_window.set_resizable(true);
    m_window.set_left_up_handler(support::make_routine([this](std::intptr_t, std::intptr_t, int x, int y) {
      m_left_ups.push_back(std::to_string(x) + "," + std::to_string(y));
      return 1;
    }));
  }
  win::RECT rect() {
    win::RECT r{};
    win::GetWindowRect(m_hwnd, &r);
    return r;
  }
  // Presses the left button at a client point, drags it by (dx, dy) and lets go. The first move
  // with the button held goes one pixel down and starts the loop, which measures from the press.
  void drag(int x, int y, int dx, int dy) {
    win::advance_clock(1000);  // never a double click with the press before
    const win::POINT at = screen(m_hwnd, x, y);
    headless::inject_mouse_move(at);
    headless::pump_messages();
    headless::inject_mouse_button(at, Button::Left, true);
    headless::inject_mouse_move({at.x, at.y + 1});
    headless::inject_mouse_move({at.x + dx / 2, at.y + dy / 2});
    headless::inject_mouse_move({at.x + dx, at.y + dy});
    headless::inject_mouse_button({at.x + dx, at.y + dy}, Button::Left, false);
    headless::pump_messages();
  }

  win::HWND m_hwnd = 0;
  std::vector<std::string> m_left_ups;
};

TEST_F(SizeMoveTest, PressAndDragMovesOrResizesByWhereThePressLanded) {
  TestControl button, picture;
  button.attach(m_window, {20, 20, 60, 50}, 1);
  // A picture reaching into the right edge zone (x 197 and 198; the last column is never a
  // control's): a press on it moves, never resizes.
  picture.attach(m_window, {150, 20, 200, 50}, 0);
  struct Case {
    const char* what;
    std::int32_t resizable, drag_to_move, maximised;
    int x, y;
    win::RECT expected;  // after a drag by (30, 20)
  };
  const Case cases[] = {
      {"body", 1, 1, 0, 100, 80, {130, 120, 330, 240}},
      {"right edge", 1, 1, 0, 198, 80, {100, 100, 330, 220}},
      {"bottom-left corner", 1, 1, 0, 1, 118, {130, 100, 300, 240}},
      {"top edge", 1, 1, 0, 100, 2, {100, 120, 300, 220}},
      {"edge of a window that is not resizable", 0, 1, 0, 198, 80, {130, 120, 330, 240}},
      {"picture over the edge", 1, 1, 0, 197, 30, {130, 120, 330, 240}},
      {"button", 1, 1, 0, 30, 30, {100, 100, 300, 220}},
      {"maximised", 1, 1, 1, 198, 80, {100, 100, 300, 220}},
      {"body without drag-to-move", 1, 0, 0, 100, 80, {100, 100, 300, 220}},
      {"edge without drag-to-move", 1, 0, 0, 198, 80, {100, 100, 330, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::MoveWindow(m_hwnd, 100, 100, 200, 120, 1);
    headless::pump_messages();
    m_window.set_resizable(c.resizable != 0);
    m_window.fields().is_maximized = c.maximised;
    drag_to_move(m_window, c.drag_to_move);
    drag(c.x, c.y, 30, 20);
    EXPECT_EQ(rect(), c.expected);
    // Whatever happened, the drag is over.
    EXPECT_EQ(m_window.fields().drag_armed, 0);
    EXPECT_EQ(win::GetCapture(), 0u);
  }
}

TEST_F(SizeMoveTest, OnlyTheFirstMoveStartsALoopAndEdgeCursorsComeBackAfterIt) {
  drag(100, 80, 30, 20);
  ASSERT_EQ(rect(), (win::RECT{130, 120, 330, 240}));
  EXPECT_TRUE(WindowExtras::of(m_window).moving);
  // The end of the loop reaches the window as one release where the cursor is, never with a
  // window handle for its position.
  win::POINT cursor{};
  win::GetCursorPos(&cursor);
  win::ScreenToClient(m_hwnd, &cursor);
  EXPECT_EQ(m_left_ups, (std::vector<std::string>{std::to_string(cursor.x) + "," + std::to_string(cursor.y)}));
  // Plain moves over the right edge show the sizing arrow again (from the second one on: the
  // window still remembers the held button of the move that started the loop).
  headless::inject_mouse_move(screen(m_hwnd, 198, 60));
  headless::pump_messages();
  win::SetCursor(0);
  headless::inject_mouse_move(screen(m_hwnd, 198, 61));
  headless::pump_messages();
  EXPECT_EQ(win::GetCursor(), win::LoadCursorA(0, win::IDC_SIZEWE));

  // Escape ends a loop and puts the window back; the moves that follow with the button still
  // held start no second loop.
  const win::POINT at = screen(m_hwnd, 100, 80);
  headless::inject_mouse_move(at);
  headless::inject_mouse_button(at, Button::Left, true);
  headless::inject_mouse_move({at.x + 5, at.y});
  headless::inject_key(win::VK_ESCAPE, true);
  headless::inject_mouse_move({at.x + 40, at.y});
  headless::inject_mouse_move({at.x + 60, at.y});
  headless::inject_mouse_button({at.x + 60, at.y}, Button::Left, false);
  headless::pump_messages();
  headless::inject_key(win::VK_ESCAPE, false);
  headless::pump_messages();
  EXPECT_EQ(rect(), (win::RECT{130, 120, 330, 240}));
}

TEST_F(SizeMoveTest, LayeredWindowWithAShadowSkinHasNoInset) {
  // Its frame is the shadow's: with a grip of 3 the left zone is x 0 to 3 whatever the border
  // (x 0 to 2 lie outside the rounded border and let clicks through).
  win::DestroyWindow(m_hwnd);
  SkinState skin;
  skin.set_radius_width(4, 6);
  SkinWindow::CreateOptions o;
  o.x = 100;
  o.y = 100;
  o.width = 200;
  o.height = 120;
  o.caption = "";
  o.background_colour = 0x000000;
  o.shadow_skin = skin;
  m_hwnd = m_window.create(o);
  headless::pump_messages();
  ASSERT_EQ(m_window.refresh_shadow(), 1);
  ASSERT_GT(m_window.fields().border_width, 0);
  m_window.set_resizable(true);
  drag(3, 60, 30, 20);
  EXPECT_EQ(rect(), (win::RECT{130, 100, 300, 220}));
  win::MoveWindow(m_hwnd, 100, 100, 200, 120, 1);
  headless::pump_messages();
  drag(4, 60, 30, 20);
  EXPECT_EQ(rect(), (win::RECT{130, 120, 330, 240}));
}

TEST_F(SizeMoveTest, NothingStartsWithoutTheButtonOrAfterTheFirstHeldMove) {
  const win::LPARAM centre = (60 << 16) | 100;
  m_window.fields().drag_armed = true;
  start_move_or_resize(m_window, m_hwnd, centre);  // the button is up: the drag is dropped
  EXPECT_EQ(m_window.fields().drag_armed, 0);
  EXPECT_EQ(rect(), (win::RECT{100, 100, 300, 220}));
  // A move that follows a move with the button held starts nothing, not even with it down.
  headless::inject_mouse_button(screen(m_hwnd, 100, 60), Button::Left, true);
  headless::inject_mouse_move(screen(m_hwnd, 130, 80));
  headless::inject_mouse_button(screen(m_hwnd, 130, 80), Button::Left, false);
  m_window.fields().drag_armed = true;
  m_window.fields().last_mouse_keys = win::MK_LBUTTON;
  start_move_or_resize(m_window, m_hwnd, centre);
  EXPECT_FALSE(WindowExtras::of(m_window).moving);
  EXPECT_TRUE(headless::has_pending_input());
  headless::pump_messages();
}

TEST_F(SizeMoveTest, ResizeByEdgeName) {
  struct Case {
    const char* name;
    win::RECT expected;  // after the mouse went (10, 20) further
  };
  const Case cases[] = {
      {"左边", {110, 100, 300, 220}}, {"右边", {100, 100, 310, 220}}, {"顶边", {100, 120, 300, 220}},
      {"底边", {100, 100, 300, 240}}, {"左上", {110, 120, 300, 220}}, {"右上", {100, 120, 310, 220}},
      {"左下", {110, 100, 300, 240}}, {"右下", {100, 100, 310, 240}},
      // Anything else starts nothing.
      {"关闭", {100, 100, 300, 220}}, {"右", {100, 100, 300, 220}}, {"", {100, 100, 300, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win::MoveWindow(m_hwnd, 100, 100, 200, 120, 1);
    headless::pump_messages();
    win::SetCursorPos(150, 150);
    headless::inject_mouse_move({160, 170});
    headless::inject_mouse_button({160, 170}, Button::Left, false);
    begin_resize(m_window, c.name);
    EXPECT_EQ(rect(), c.expected);
    // A loop that ran took the input; without one it is still waiting.
    const bool resized = c.expected != win::RECT{100, 100, 300, 220};
    EXPECT_EQ(headless::has_pending_input(), !resized);
    headless::pump_messages();
    EXPECT_EQ(win::GetCapture(), 0u);
  }
}

}  // namespace
}  // namespace toolkit::testing
