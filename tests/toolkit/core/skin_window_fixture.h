// A fixture for the skinned-window tests: an empty WindowTable, a 1920 x 1040 work area on the
// headless display, the virtual clock, the window layers the program runs installed (a test may
// install doubles with use_layers; the installed ones are put back after each test); and a
// windowless control that answers the messages the control base answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/skin_window_layers.h"

namespace toolkit::testing {

class SkinWindowTest : public ::testing::Test {
 protected:
  SkinWindowTest() {
    install_window_layers();
    m_saved = installed_window_layers();
    WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    static const bool shadow_class = [] {
      std::string registered;
      return register_window_class("QVckyy", &shadow_wnd_proc_entry, registered);
    }();
    (void)shadow_class;
  }
  ~SkinWindowTest() override {
    // The doubles of a test are gone by now: the windows are torn down by the real layers.
    exchange_window_layers(m_saved);
    for (SkinWindow* window : {&m_window, &m_other}) {
      // The routines of a test may hold its locals, which are gone by now.
      window->reset();
      window->set_closed_handler({});
      SkinWindowFields& f = window->fields();
      f.on_created = f.on_close_query = f.on_resizing = f.on_moving = f.on_skin_button = f.on_menu_button =
          f.on_drop_files = f.on_minimize_button = f.on_maximize_button = f.on_close_button = f.on_mouse_rest = {};
      if (window->hwnd() != 0 && win::IsWindow(window->hwnd()) != 0) win::DestroyWindow(window->hwnd());
    }
    WindowTable::global().clear();
  }

 public:
  // Installs doubles for the rest of the test; null keeps the one installed. A double must live
  // until the test's windows are gone or the test ends.
  static void use_layers(WindowRendering* rendering, WindowBehaviour* behaviour = nullptr,
                         CaptionBar* bar = nullptr) {
    WindowLayers layers = installed_window_layers();
    if (rendering != nullptr) layers.rendering = rendering;
    if (behaviour != nullptr) layers.behaviour = behaviour;
    if (bar != nullptr) layers.caption_bar = bar;
    exchange_window_layers(layers);
  }

 protected:
  // Runs the message loop on the virtual clock for `ms` milliseconds.
  static void run_for(std::uint64_t ms) {
    const std::uint64_t end = win::Clock::instance().now() + ms;
    while (win::Clock::instance().now() < end) {
      display::headless::pump_messages();
      win::advance_clock(1);
    }
    display::headless::pump_messages();
  }

  static win::RECT rect_of(win::HWND h) {
    win::RECT r;
    win::GetWindowRect(h, &r);
    return r;
  }

  SkinWindow m_window;
  SkinWindow m_other;

 private:
  WindowLayers m_saved;
};

// A windowless control on a skinned window: it keeps the messages it gets, answers its rectangle
// and its geometry messages as the control base does, and answers 1 to everything else (so that
// keys are not swallowed).
class FakeControl : public UiObject {
 public:
  struct Received {
    win::UINT message;
    win::WPARAM wparam;
  };

  win::LRESULT window_proc(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) override {
    m_received.push_back({message, wparam});
    switch (message) {
      case MSG_GET_CONTROL_RECT:
        m_answer = m_bounds;
        return reinterpret_cast<win::LRESULT>(&m_answer);
      case MSG_SET_LEFT: m_bounds = {to_int(wparam), m_bounds.top, to_int(wparam) + width_of(), m_bounds.bottom}; return 0;
      case MSG_SET_TOP: m_bounds = {m_bounds.left, to_int(wparam), m_bounds.right, to_int(wparam) + height_of()}; return 0;
      case MSG_SET_WIDTH: m_bounds.right = m_bounds.left + to_int(wparam); return 0;
      case MSG_SET_HEIGHT: m_bounds.bottom = m_bounds.top + to_int(wparam); return 0;
      default: return m_answer_value;
    }
  }

  // Adds the control to the window's record with its callbacks; answers its index.
  std::int32_t attach(win::HWND window, win::RECT bounds, std::int32_t focusable = 1) {
    WindowRecord* r = window_record_of(window);
    const std::int32_t index = r->add_control_record(window, 1, bounds, 0, focusable, 0, 0);
    r->control(index)->control_object = id();
    ControlThunks& t = *r->thunks(index);
    t.message = make_message_thunk();
    t.event_lookup = make_event_lookup_thunk();
    t.paint = make_paint_thunk();
    set_host_window(window);
    set_index(index);
    r->draw_order.push_back(index);
    m_bounds = bounds;
    return index;
  }

  std::vector<win::UINT> messages() const {
    std::vector<win::UINT> out;
    for (const Received& r : m_received) out.push_back(r.message);
    return out;
  }
  bool got(win::UINT message) const {
    for (const Received& r : m_received) {
      if (r.message == message) return true;
    }
    return false;
  }
  void forget() { m_received.clear(); }
  win::RECT bounds() const { return m_bounds; }
  void set_answer(win::LRESULT value) { m_answer_value = value; }

 private:
  static std::int32_t to_int(win::WPARAM value) { return static_cast<std::int32_t>(value); }
  std::int32_t width_of() const { return m_bounds.right - m_bounds.left; }
  std::int32_t height_of() const { return m_bounds.bottom - m_bounds.top; }

  std::vector<Received> m_received;
  win::RECT m_bounds;
  win::RECT m_answer;
  win::LRESULT m_answer_value = 1;
};

}  // namespace toolkit::testing
