#include <algorithm>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit::testing {
namespace {

// A window with two controls side by side; the pointer and the left button are driven through the
// display.
class ControlCursorTest : public RenderTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120);
    m_a.attach(m_window, {10, 10, 50, 40});
    m_b.attach(m_window, {60, 10, 100, 40});
  }
  void move(int x, int y) { inject_mouse_move_at(m_hwnd, x, y); }
  void button(int x, int y, bool down) { inject_left_button_at(m_hwnd, x, y, down); }
  // The mouse messages of the list that the control got since the last call.
  static std::vector<win::UINT> taken(TestControl& control) {
    std::vector<win::UINT> out;
    for (const TestControl::Received& r : control.received()) {
      if (r.message == win::WM_MOUSEMOVE || r.message == win::WM_LBUTTONDOWN || r.message == win::WM_LBUTTONUP) {
        if (out.empty() || out.back() != r.message) out.push_back(r.message);
      }
    }
    control.forget();
    return out;
  }

  win::HWND m_hwnd = 0;
  TestControl m_a, m_b;
};

TEST_F(ControlCursorTest, TheControlTakesEveryMouseMessageUntilItGivesTheMouseBack) {
  move(20, 20);
  button(20, 20, true);
  set_control_cursor(m_hwnd, m_a.index());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, m_a.index());
  taken(m_a);
  taken(m_b);
  // Over the other control and over no control at all: the messages still go to the first one.
  move(80, 20);
  move(150, 90);
  button(80, 20, false);
  EXPECT_EQ(taken(m_a), (std::vector<win::UINT>{win::WM_MOUSEMOVE, win::WM_LBUTTONUP}));
  EXPECT_TRUE(taken(m_b).empty());

  release_claimed_control(m_hwnd);
  move(81, 21);
  EXPECT_TRUE(taken(m_a).empty());
  EXPECT_EQ(taken(m_b), (std::vector<win::UINT>{win::WM_MOUSEMOVE}));
}

TEST_F(ControlCursorTest, TheCursorChangesOnlyWhenOneIsGiven) {
  const win::HCURSOR arrow = win::LoadCursorA(0, win::IDC_ARROW);
  struct Case {
    win::HCURSOR given, expected;
  };
  const Case cases[] = {
      {0, arrow},  // 0 leaves the cursor alone
      {hand_cursor(), hand_cursor()},
      {CONTROL_SIZING_CURSOR, size_cursor()},
  };
  for (const Case& c : cases) {
    win::SetCursor(arrow);
    set_control_cursor(m_hwnd, m_b.index(), c.given);
    EXPECT_EQ(win::GetCursor(), c.expected) << c.given;
    EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, m_b.index());
  }
}

TEST_F(ControlCursorTest, WithoutAManagedWindowOrAControlOnlyTheCursorChanges) {
  set_control_cursor(m_hwnd, m_a.index());
  win::SetCursor(win::LoadCursorA(0, win::IDC_ARROW));
  set_control_cursor(m_hwnd, 0, CONTROL_SIZING_CURSOR);
  EXPECT_EQ(win::GetCursor(), size_cursor());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, m_a.index());  // index 0 takes nothing over

  win::SetCursor(win::LoadCursorA(0, win::IDC_ARROW));
  win::WNDCLASSEXA wc;
  wc.lpfnWndProc = win::DefWindowProcA;
  wc.lpszClassName = "plain_window";
  win::RegisterClassExA(&wc);
  const win::HWND plain = win::CreateWindowExA(0, "plain_window", "", win::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_EQ(window_record_of(plain), nullptr);
  set_control_cursor(plain, 2, hand_cursor());
  EXPECT_EQ(win::GetCursor(), hand_cursor());
  set_control_cursor(0, 2);
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, m_a.index());
  win::DestroyWindow(plain);
}

}  // namespace
}  // namespace toolkit::testing
