// Meter: a small control written on the custom-control layer for the tests, as the spectrum bars
// are written: a dark track with a green bar that grows by 10 pixels on every tick of its own
// timer up to a number of steps, drawn through its own paint, and one own operation reachable by
// number (its level plus the value given).
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdiplus/gdip_handles.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/control_timer.h"
#include "toolkit/controls/custom_control.h"

namespace toolkit::testing {

// Opaque premultiplied pixels of the meter's bar and track.
inline constexpr std::uint32_t METER_BAR = 0xFF00FF00;
inline constexpr std::uint32_t METER_TRACK = 0xFF202020;

// A meter that grows by one step of 10 pixels on every tick of its timer, up to `steps`. Its one
// own operation answers its level plus the value it is given.
class Meter : public CustomControl {
 public:
  explicit Meter(std::int32_t steps = 5) : m_steps(steps) { set_method_table(methods()); }

  // False when there is no timer (the meter is on no managed window).
  bool start(std::int32_t interval_ms) {
    return m_timer.start(*this, interval_ms, [this] { step(); });
  }
  std::int32_t level() const { return m_level; }
  // The running timer's id, 0 when it is not running.
  win::UINT_PTR timer() const { return m_timer.id(); }

  void paint(PaintReason reason) override {
    if (!reason.is_plain()) return;
    ControlPaint paint(*this);
    if (!paint.begin(reason)) return;
    gdip::GdipGraphicsClear(paint.canvas().graphics(), METER_TRACK);
    gdip::GpSolidFill* raw = nullptr;
    gdip::GdipCreateSolidFill(METER_BAR, &raw);
    const gdip::GdipPtr<gdip::GpSolidFill> bar(raw);
    paint.canvas().fill_rectangle(bar.get(), 0, 0, static_cast<float>(10 * m_level), static_cast<float>(height()));
    paint.end();
  }

 private:
  void step() {
    ++m_level;
    redraw();
    if (m_level >= m_steps) m_timer.stop();
  }

  static const MethodTable& methods() {
    static const MethodTable table = [] {
      MethodTable t = UiObject::class_methods();
      t.set(own_slot(1), [](UiVariable& self, std::span<const support::Value> args) -> support::Value {
        return static_cast<Meter&>(*self).level() + (args.empty() ? 0 : args[0]);
      });
      return t;
    }();
    return table;
  }

  std::int32_t m_steps;
  std::int32_t m_level = 0;
  ControlTimer m_timer;
};

}  // namespace toolkit::testing
