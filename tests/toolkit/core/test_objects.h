// Test doubles for the object-model tests: a managed window with its WindowTable record, and
// windowless controls that answer the toolkit's messages the way the control classes do.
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

// A control that keeps the messages it receives and answers the handler and custom-draw
// messages as the control base does.
class TestControl : public UiObject {
 public:
  struct Received {
    win::HWND window;
    win::UINT message;
    win::WPARAM wparam;
    win::LPARAM lparam;
  };

  win::LRESULT window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override {
    m_received.push_back({window, message, wparam, lparam});
    if (message == MSG_GET_EVENT_HANDLER) return get_event_handler(static_cast<std::int32_t>(wparam)).id();
    if (message == MSG_CUSTOM_DRAW) return answer_custom_draw_message(window, wparam, lparam);
    return 0;
  }

  // The control classes' own setter of the destroyed handler.
  void set_destroyed_handler(const support::Routine& routine) { store_handler(EVENT_DESTROYED, routine); }

  // Adds the control to the window under `parent` (0 = the window) with its seven callbacks.
  std::int32_t attach(ManagedWindow& window, std::int32_t parent, std::int32_t control_type = 1,
                      win::RECT bounds = {0, 0, 10, 10}) {
    WindowRecord* r = window.record();
    const std::int32_t index = r->add_control_record(window.hwnd(), control_type, bounds, parent, 1, 0, 0);
    r->control(index)->control_object = id();
    ControlThunks& t = *r->thunks(index);
    t.paint = make_paint_thunk();
    t.event_lookup = make_event_lookup_thunk();
    t.message = make_message_thunk();
    t.timer = make_timer_thunk();
    t.animation_timer = make_animation_timer_thunk();
    t.aux = make_aux_thunk();
    t.filter = make_filter_thunk();
    set_host_window(window.hwnd());
    set_window_index(window.index());
    set_parent_index(parent);
    set_index(index);
    if (parent == 0) {
      r->draw_order.push_back(index);
    } else {
      UiObject::from_id(r->control(parent)->control_object)->add_child(index);
    }
    return index;
  }

  const std::vector<Received>& received() const { return m_received; }
  void forget_received() { m_received.clear(); }

 private:
  std::vector<Received> m_received;
};

}  // namespace toolkit::testing
