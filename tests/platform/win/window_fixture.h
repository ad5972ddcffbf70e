// A small fixture for window tests: the virtual clock, one registered class whose procedure logs
// every message and can be given per-message answers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/win.h"

namespace win::test {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

class WindowTest : public ::testing::Test {
 protected:
  static inline WindowTest* current = nullptr;
  static constexpr const char* kClass = "TestWindow";

  void SetUp() override {
    current = this;
    use_virtual_clock();
    WNDCLASSEXA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowTest::proc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void TearDown() override { current = nullptr; }

  static LRESULT proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (!current) return DefWindowProcA(hwnd, msg, wparam, lparam);
    current->log.push_back({hwnd, msg, wparam, lparam});
    auto it = current->handlers.find(msg);
    if (it != current->handlers.end()) return it->second(hwnd, wparam, lparam);
    return DefWindowProcA(hwnd, msg, wparam, lparam);
  }

  HWND make(DWORD ex_style, DWORD style, RECT r, HWND parent = 0) {
    return CreateWindowExA(ex_style, kClass, "w", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           0, 0, nullptr);
  }

  // The logged messages of one window (all windows for 0), numbers only.
  std::vector<UINT> messages(HWND hwnd = 0, bool drop_noise = true) const {
    std::vector<UINT> out;
    for (const auto& l : log) {
      if (hwnd && l.hwnd != hwnd) continue;
      if (drop_noise && (l.msg == WM_SETCURSOR || l.msg == WM_NCHITTEST)) continue;
      out.push_back(l.msg);
    }
    return out;
  }

  int count(UINT msg, HWND hwnd = 0) const {
    int n = 0;
    for (const auto& l : log) n += (l.msg == msg && (!hwnd || l.hwnd == hwnd)) ? 1 : 0;
    return n;
  }

  // Peeks, translates and dispatches everything waiting.
  void pump() { display::headless::pump_messages(); }

  std::vector<Logged> log;
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
};

}  // namespace win::test
