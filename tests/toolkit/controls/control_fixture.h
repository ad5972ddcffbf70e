// A fixture for the control-base tests: a real skinned window on the headless display and the
// virtual clock, and PlainControl, the smallest control class: it paints its layer in one colour
// through the control paint pattern (rebuild the layer, draw with a Canvas, answer a capture or
// finish and refresh) and keeps the messages its own handling sees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit::testing {

class PlainControl : public ControlBase {
 public:
  struct Received {
    win::UINT message;
    win::WPARAM wparam;
    win::LPARAM lparam;
  };

  // The base's thread timers, which a control class reaches only through its timer objects.
  using ControlBase::start_timer;
  using ControlBase::stop_timer;

  // The colour its layer is painted in (straight 0xAARRGGBB).
  explicit PlainControl(std::uint32_t argb = 0xFFFF0000) : m_argb(argb) {}

  void paint(PaintReason reason) override {
    m_reasons.push_back(reason.code());
    if (!reason.is_plain()) return;
    ControlPaint paint(*this);
    if (!paint.begin(reason)) return;
    gdip::GdipGraphicsClear(paint.canvas().graphics(), m_argb);
    paint.end();
  }

  std::optional<win::LRESULT> on_message(win::HWND, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override {
    m_received.push_back({message, wparam, lparam});
    return std::nullopt;
  }

  win::LRESULT filter_message(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) override {
    return message == m_filtered ? 1 : 0;
  }

  void set_colour(std::uint32_t argb) { m_argb = argb; }
  void filter(win::UINT message) { m_filtered = message; }

  const std::vector<std::int32_t>& reasons() const { return m_reasons; }
  std::vector<Received> received(win::UINT message) const {
    std::vector<Received> out;
    for (const Received& r : m_received) {
      if (r.message == message) out.push_back(r);
    }
    return out;
  }
  bool got(win::UINT message) const { return !received(message).empty(); }
  void forget() {
    m_received.clear();
    m_reasons.clear();
  }
  ControlRecord* record() const { return control_record(); }

 private:
  std::uint32_t m_argb;
  win::UINT m_filtered = 0;
  std::vector<std::int32_t> m_reasons;
  std::vector<Received> m_received;
};

class ControlTest : public RenderTest {
 protected:
  ~ControlTest() override {
    // Routines of a test may hold its locals: drop them before the window goes.
    for (PlainControl* c : {&a, &b, &c1, &c2, &g1}) {
      for (std::int32_t e = EVENT_LEFT_DOWN; e <= EVENT_TIMER; ++e) store(*c, e);
    }
  }
  static void store(PlainControl& control, std::int32_t event) {
    switch (event) {
      case EVENT_DESTROYED: control.set_destroyed_handler({}); break;
      case EVENT_KEY_DOWN: control.set_key_down_handler({}); break;
      case EVENT_KEY_UP: control.set_key_up_handler({}); break;
      case EVENT_FOCUS_GAINED: control.set_focus_gained_handler({}); break;
      case EVENT_FOCUS_LOST: control.set_focus_lost_handler({}); break;
      case EVENT_MOUSE_ENTER: control.set_mouse_enter_handler({}); break;
      case EVENT_MOUSE_LEAVE: control.set_mouse_leave_handler({}); break;
      default: break;
    }
  }

  WindowRecord& window_record() { return *window_record_of(m_hwnd); }
  std::vector<std::int32_t> draw_order() { return window_record().draw_order; }
  // What the window shows at a client point (premultiplied 0xAARRGGBB).
  std::uint32_t shown(int x, int y) { return display::headless::window_image(m_hwnd).at(x, y); }

  win::HWND m_hwnd = 0;
  PlainControl a{0xFFFF0000};
  PlainControl b{0xFF00FF00};
  PlainControl c1{0xFF0000FF};
  PlainControl c2{0xFFFFFF00};
  PlainControl g1{0xFF00FFFF};
};

}  // namespace toolkit::testing
