#include "toolkit/window/message_forwarding.h"

#include <tuple>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"

namespace toolkit::testing {
namespace {

constexpr win::UINT LISTED = 0x8123;
constexpr win::UINT NOT_LISTED = 0x8124;

// A test control that keeps the parameters of the messages it gets.
class RecordingControl : public TestControl {
 public:
  win::LRESULT window_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override {
    if (message == LISTED || message == NOT_LISTED) m_received.emplace_back(message, wparam, lparam);
    return TestControl::window_proc(hwnd, message, wparam, lparam);
  }
  std::vector<std::tuple<win::UINT, win::WPARAM, win::LPARAM>> m_received;
};

class MessageForwardingTest : public RenderTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120);
    m_claimer.attach(m_window, {10, 10, 40, 40});
    m_focused.attach(m_window, {50, 10, 80, 40});
    m_hovered.attach(m_window, {90, 10, 120, 40});
  }
  void TearDown() override { forwarded_messages().clear(); }
  void aim(std::int32_t claimed, std::int32_t focus, std::int32_t hover) {
    window_record_of(m_hwnd)->cursor_claimed = claimed;
    win::SendMessageA(m_hwnd, MSG_SET_FOCUS_CONTROL, static_cast<win::WPARAM>(focus), 0);
    win::SendMessageA(m_hwnd, MSG_SET_HOVER_CONTROL, static_cast<win::WPARAM>(hover), 0);
    for (RecordingControl* c : {&m_claimer, &m_focused, &m_hovered}) c->m_received.clear();
  }
  // The controls (1 to 3) that got a listed or unlisted message, in order.
  std::vector<std::int32_t> receivers() {
    std::vector<std::int32_t> out;
    for (RecordingControl* c : {&m_claimer, &m_focused, &m_hovered}) {
      if (!c->m_received.empty()) out.push_back(c->index());
    }
    return out;
  }

  win::HWND m_hwnd = 0;
  RecordingControl m_claimer, m_focused, m_hovered;
};

TEST_F(MessageForwardingTest, NothingIsForwardedWhileTheListIsEmpty) {
  ASSERT_TRUE(forwarded_messages().empty());
  aim(m_claimer.index(), m_focused.index(), m_hovered.index());
  win::SendMessageA(m_hwnd, LISTED, 1, 2);
  EXPECT_TRUE(receivers().empty());
}

TEST_F(MessageForwardingTest, ListedMessageGoesToTheMouseHolderThenFocusThenHover) {
  forwarded_messages().push_back(LISTED);
  const std::int32_t a = m_claimer.index(), b = m_focused.index(), c = m_hovered.index();
  struct Case {
    std::int32_t claimed, focus, hover;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {a, b, c, {a}}, {0, b, c, {b}}, {0, 0, c, {c}}, {0, 0, 0, {}},
      {-1, -1, c, {c}},  // negative indices stand for no control
  };
  for (const Case& k : cases) {
    aim(k.claimed, k.focus, k.hover);
    win::SendMessageA(m_hwnd, LISTED, 0x1234, 0x7654321);
    EXPECT_EQ(receivers(), k.expected) << k.claimed << " " << k.focus << " " << k.hover;
  }
  // The parameters arrive unchanged, and once per message.
  aim(0, b, 0);
  win::SendMessageA(m_hwnd, LISTED, 0x1234, 0x7654321);
  EXPECT_EQ(m_focused.m_received, (std::vector<std::tuple<win::UINT, win::WPARAM, win::LPARAM>>{
                                      {LISTED, 0x1234, 0x7654321}}));
  // A message not on the list, or a window without a record, forwards nothing.
  aim(a, b, c);
  win::SendMessageA(m_hwnd, NOT_LISTED, 0, 0);
  forward_message(m_window, 0, LISTED, 0, 0);
  EXPECT_TRUE(receivers().empty());
}

}  // namespace
}  // namespace toolkit::testing
