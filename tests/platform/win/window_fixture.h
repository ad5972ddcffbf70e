// A small fixture for window tests: the virtual clock, one registered class whose procedure logs
// every message and can be given per-message answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/win.h"
#include "platform/win/window_manager.h"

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
  // The windows a test leaves go with it: one still waiting to be painted would otherwise come to
  // every later test's message loop in the same process.
  void TearDown() override {
    for (HWND hwnd : std::vector<HWND>(detail::WindowManager::instance().top_levels())) DestroyWindow(hwnd);
    UnregisterClassA(kClass, 0);
    current = nullptr;
  }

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

  // The logged messages of one window (all windows for 0) as names separated by spaces, with the
  // wParam of the messages whose wParam tells their kind: "WM_SHOWWINDOW(0) WM_DESTROY".
  std::string trace(HWND hwnd = 0) const {
    struct Name {
      UINT msg;
      const char* name;
      bool with_wparam;
    };
    static const Name names[] = {
        {WM_CREATE, "WM_CREATE", false},
        {WM_DESTROY, "WM_DESTROY", false},
        {WM_MOVE, "WM_MOVE", false},
        {WM_SIZE, "WM_SIZE", false},
        {WM_ACTIVATE, "WM_ACTIVATE", true},
        {WM_SETFOCUS, "WM_SETFOCUS", false},
        {WM_KILLFOCUS, "WM_KILLFOCUS", false},
        {WM_ENABLE, "WM_ENABLE", true},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW", true},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP", true},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO", false},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING", false},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED", false},
        {WM_NCCREATE, "WM_NCCREATE", false},
        {WM_NCDESTROY, "WM_NCDESTROY", false},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE", true},
        {WM_NCACTIVATE, "WM_NCACTIVATE", true},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND", false},
        {WM_QUERYOPEN, "WM_QUERYOPEN", false},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED", false},
    };
    std::string out;
    for (const auto& l : log) {
      if ((hwnd && l.hwnd != hwnd) || l.msg == WM_SETCURSOR || l.msg == WM_NCHITTEST) continue;
      if (!out.empty()) out += ' ';
      const Name* found = nullptr;
      for (const Name& n : names) {
        if (n.msg == l.msg) found = &n;
      }
      if (!found) {
        out += "0x" + [](UINT v) {
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "%04X", v);
          return std::string(buffer);
        }(l.msg);
        continue;
      }
      out += found->name;
      if (found->with_wparam) out += "(" + std::to_string(l.wparam) + ")";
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
