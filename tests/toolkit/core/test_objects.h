// Test doubles for the object-model tests: a managed window with its WindowTable record (the
// windowless control is the shared TestControl).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/core/window_draw_host.h"
#include "toolkit/core/window_table.h"
#include "tests/toolkit/support/test_control.h"

namespace toolkit::testing {

// A fixture base that starts every test with an empty WindowTable, so that what a window of an
// earlier test left in a record (its font, its custom-draw routine) does not reach the next.
class FreshWindowTable : public ::testing::Test {
 protected:
  FreshWindowTable() {
    WindowTable::global().clear();
    install_window_draw_host();
  }
  ~FreshWindowTable() override { WindowTable::global().clear(); }
};

// A window of the window manager, registered in the WindowTable with "Qv_lbID", and its object.
class ManagedWindow {
 public:
  ManagedWindow() {
    static const win::ATOM atom = [] {
      win::WNDCLASSEXA wc;
      wc.lpfnWndProc = &win::DefWindowProcA;
      wc.lpszClassName = "objmodel_test";
      return win::RegisterClassExA(&wc);
    }();
    (void)atom;
    m_hwnd = win::CreateWindowExA(0, "objmodel_test", "", win::WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
    m_index = WindowTable::global().acquire_record(m_object);
    record()->hwnd = m_hwnd;
    win::SetPropA(m_hwnd, PROP_WINDOW_INDEX, static_cast<win::HANDLE>(m_index));
    m_object.set_host_window(m_hwnd);
  }
  ManagedWindow(const ManagedWindow&) = delete;
  ManagedWindow& operator=(const ManagedWindow&) = delete;
  ~ManagedWindow() { destroy(); }

  // What the window's destruction does to its record.
  void destroy() {
    if (m_hwnd == 0) return;
    win::DestroyWindow(m_hwnd);
    record()->give_back();
    m_hwnd = 0;
  }

  win::HWND hwnd() const { return m_hwnd; }
  std::int32_t index() const { return m_index; }
  WindowRecord* record() const { return WindowTable::global().record(m_index); }
  UiObject& object() { return m_object; }

 private:
  UiObject m_object;
  win::HWND m_hwnd = 0;
  std::int32_t m_index = 0;
};

}  // namespace toolkit::testing
