#include "toolkit/core/message_loops.h"

#include "platform/win/kernel.h"

#include "tests/toolkit/core/skin_window_fixture.h"

namespace toolkit {
namespace {

using testing::SkinWindowTest;

// Plain windows of a class that records what reaches them.
class MessageLoopTest : public SkinWindowTest {
 protected:
  struct Seen {
    win::HWND hwnd;
    win::UINT message;
  };

  MessageLoopTest() {
    static const win::ATOM atom = [] {
      win::WNDCLASSEXA wc;
      wc.lpfnWndProc = +[](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (s_seen != nullptr && m != win::WM_NCHITTEST && m != win::WM_SETCURSOR) s_seen->push_back({h, m});
        return win::DefWindowProcA(h, m, w, l);
      };
      wc.lpszClassName = "loop_test";
      return win::RegisterClassExA(&wc);
    }();
    (void)atom;
    s_seen = &m_seen;
  }
  ~MessageLoopTest() override {
    for (win::HWND h : m_windows) win::DestroyWindow(h);
    s_seen = nullptr;
  }

  win::HWND window(win::RECT r, win::HWND owner = 0, win::DWORD style = win::WS_POPUP | win::WS_VISIBLE) {
    const win::HWND h = win::CreateWindowExA(0, "loop_test", "", style, r.left, r.top, r.right - r.left,
                                             r.bottom - r.top, owner, 0, 0, nullptr);
    m_windows.push_back(h);
    return h;
  }

  bool saw(win::HWND h, win::UINT message) const {
    for (const Seen& s : m_seen) {
      if (s.hwnd == h && s.message == message) return true;
    }
    return false;
  }

  // Runs `step` from a timer 10 ms after the loop starts.
  static void later(std::function<void()> step) {
    static std::function<void()> pending;
    pending = std::move(step);
    win::SetTimer(0, 0, 10, +[](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      auto run = std::move(pending);
      run();
    });
  }

  static inline std::vector<Seen>* s_seen = nullptr;
  std::vector<Seen> m_seen;
  std::vector<win::HWND> m_windows;
};

TEST_F(MessageLoopTest, ModalLoopPassesWmQuitOnToTheEnclosingLoop) {
  const win::HWND modal = window({0, 0, 100, 100});
  later([] { win::PostQuitMessage(7); });
  run_modal_loop(modal);
  EXPECT_NE(win::IsWindow(modal), 0);
  win::MSG msg;
  ASSERT_NE(win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE), 0);
  EXPECT_EQ(msg.message, win::WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessageLoopTest, ModalLoopEndsOnAWmNullForItsWindowOnly) {
  const win::HWND modal = window({0, 0, 100, 100});
  const win::HWND other = window({200, 0, 300, 100});
  later([&] {
    win::PostMessageA(other, win::WM_NULL, 0, 0);
    win::PostMessageA(other, win::WM_USER, 0, 0);
    win::SetTimer(0, 0, 10, [modal](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      win::PostMessageA(modal, win::WM_NULL, 0, 0);
    });
  });
  run_modal_loop(modal);
  // The loop went on after the other window's WM_NULL and dispatched what followed it.
  EXPECT_TRUE(saw(other, win::WM_USER));
  win::MSG msg;
  ASSERT_NE(win::PeekMessageA(&msg, modal, 0, 0, win::PM_REMOVE), 0);
  EXPECT_EQ(msg.message, win::WM_SYSCOMMAND);
  EXPECT_EQ(msg.wParam, win::SC_CLOSE);
}

TEST_F(MessageLoopTest, InputOutsideTheModalWindowIsDroppedButItsOwnPopupsGetTheirs) {
  const win::HWND modal = window({0, 0, 100, 100});
  const win::HWND popup = window({400, 400, 500, 500}, modal);  // a menu or drop-down list of the modal window
  const win::HWND other = window({200, 0, 300, 100});
  later([&] {
    display::headless::inject_click({250, 50});
    display::headless::inject_click({450, 450});
    display::headless::inject_click({50, 50});
    win::SetTimer(0, 0, 10, [modal](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      win::DestroyWindow(modal);
    });
  });
  run_modal_loop(modal);
  EXPECT_FALSE(saw(other, win::WM_LBUTTONDOWN));
  EXPECT_TRUE(saw(other, win::WM_SYSCHAR));
  EXPECT_TRUE(saw(popup, win::WM_LBUTTONDOWN));
  EXPECT_TRUE(saw(modal, win::WM_LBUTTONDOWN));
}

TEST_F(MessageLoopTest, OtherWindowsKeepTheirTimersWhileAModalWindowIsUp) {
  const win::HWND modal = window({0, 0, 100, 100});
  const win::HWND other = window({200, 0, 300, 100});
  win::SetTimer(other, 5, 10, nullptr);
  later([&] {
    win::SetTimer(0, 0, 50, [modal](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      win::DestroyWindow(modal);
    });
  });
  run_modal_loop(modal);
  EXPECT_TRUE(saw(other, win::WM_TIMER));
}

TEST_F(MessageLoopTest, PumpOfAWindowCarriesOutAChildsPaintInsteadOfSpinning) {
  const win::HWND h = m_window.create({.layered = 0});
  const win::HWND child = window({0, 0, 50, 50}, h, win::WS_CHILD | win::WS_VISIBLE);
  run_for(5);
  m_seen.clear();
  win::InvalidateRect(child, nullptr, 0);
  later([h] { win::DestroyWindow(h); });
  m_window.pump_messages_while();
  EXPECT_EQ(m_window.hwnd(), 0u);
  EXPECT_TRUE(saw(child, win::WM_PAINT));
}

// Timers without a window (those of the controls) keep their periods while a window pumps its
// own messages, also when several fall due together.
TEST_F(MessageLoopTest, PumpOfAWindowDeliversWindowlessTimersOnTime) {
  const win::HWND h = m_window.create();
  run_for(5);
  static std::vector<std::pair<win::UINT_PTR, win::DWORD>> ticks;
  ticks.clear();
  const win::DWORD start = win::GetTickCount();
  const win::TIMERPROC record([](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD time) {
    ticks.emplace_back(id, time);
  });
  const win::UINT_PTR every_20 = win::SetTimer(0, 0, 20, record);
  const win::UINT_PTR every_30 = win::SetTimer(0, 0, 30, record);
  later([h] {
    win::SetTimer(0, 0, 115, [h](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      win::DestroyWindow(h);
    });
  });
  m_window.pump_messages_while();
  win::KillTimer(0, every_20);
  win::KillTimer(0, every_30);
  std::vector<win::DWORD> at_20, at_30;
  for (const auto& [id, time] : ticks) (id == every_20 ? at_20 : at_30).push_back(time - start);
  EXPECT_EQ(at_20, (std::vector<win::DWORD>{20, 40, 60, 80, 100, 120}));
  EXPECT_EQ(at_30, (std::vector<win::DWORD>{30, 60, 90, 120}));
}

TEST_F(MessageLoopTest, PumpOfAWindowEndsOnWmQuitAndTurnsWmNullIntoAClose) {
  const win::HWND h = m_window.create();
  win::PostMessageA(h, win::WM_NULL, 0, 0);
  win::PostQuitMessage(0);
  m_window.pump_messages_while();
  EXPECT_EQ(m_window.fields().close_posted, 1);
  EXPECT_NE(win::IsWindow(h), 0);  // the close command is swallowed until the window allows it
}

TEST_F(MessageLoopTest, MainFormLoopEndsWithTheLastWindowAndPrunesDestroyedRecords) {
  SkinWindow second, third;
  const win::HWND a = m_window.create();
  const win::HWND b = second.create();
  const win::HWND c = third.create();
  ASSERT_EQ(WindowTable::global().count(), 3);
  win::DestroyWindow(b);
  win::DestroyWindow(c);
  // One message for each trailing record before the last window goes.
  win::PostMessageA(a, win::WM_NULL, 0, 0);
  win::PostMessageA(a, win::WM_NULL, 0, 0);
  later([a] { win::DestroyWindow(a); });
  run_message_loop(1);
  // The trailing records went one per message; record 1 is the last one.
  EXPECT_EQ(WindowTable::global().count(), 1);
  win::MSG msg;
  ASSERT_NE(win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE), 0);
  EXPECT_EQ(msg.message, win::WM_QUIT);
}

TEST_F(MessageLoopTest, PlainLoopAnswersTheExitCode) {
  later([] { win::PostQuitMessage(42); });
  EXPECT_EQ(run_message_loop(), 42u);
}

}  // namespace
}  // namespace toolkit
