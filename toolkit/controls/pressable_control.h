// PressableControl: the layer between ControlBase and every control that can be pressed (the push
// button, the toggles, the spin button, the slider, the scroll bar, the link label, the tool bar). It owns the control's
// PressBehaviour and routes the input to it, so that a class says only what its parts are and what
// a press, a release or a repeat of a part means:
//   left button down   press(part_at(point)) holding the mouse and repeating as the options say,
//                      then on_press(part)
//   left double click  on_double_press(part): the window keeps the release of a double click to
//                      itself, so this press holds neither the mouse nor a repeat
//   left button up     release on part_at(point), then on_release(pressed part, clicked)
//   pointer in / out   the hover state, then on_hover(inside); leaving ends a press nothing holds
//   moves              on_pointer_move(event)
//   a click key up     on_click_key() (Space, and Enter unless the options leave it out)
//   a repeat tick      on_repeat(part) while the pointer is over the pressed part (the press's
//                      own timer calls it; the class forwards no timer)
//   hidden, destroyed  the press ends (its held mouse and repeat timer go) before the class's own
//                      handling of WM_SHOWWINDOW and WM_DESTROY, and when destroy() is called.
// Each of these is followed by the base's common handling, as for any control; the class neither
// feeds the press behaviour nor calls a base handler. It repaints for a change of the press in its
// own on_press, on_release and on_hover, in the order its look needs.
//
// A copy takes the press settings and state as PressBehaviour copies them (no held mouse, no timer).
// User-interface thread only.
#pragma once

#include <cstdint>

#include "toolkit/controls/control_base.h"
#include "toolkit/controls/press_behaviour.h"

namespace toolkit {

class PressableControl : public CopiesFrom<PressableControl, ControlBase> {
 public:
  bool pressed() const { return m_press.pressed(); }
  bool hovered() const { return m_press.hovered(); }
  bool repeating() const { return m_press.repeating(); }
  std::int32_t pressed_part() const { return m_press.pressed_part(); }

 protected:
  PressableControl() = default;
  explicit PressableControl(const PressBehaviour::Options& options) : m_press(options) {}

  // ---- what a pressable class gives ----

  // The part under a point in control pixels; 0 for none (a press there presses nothing). One part,
  // the whole control, unless the class has several.
  virtual std::int32_t part_at(win::POINT at);
  // Whether a press of `part` repeats, when the options ask for a repeat at all.
  virtual bool repeats(std::int32_t) const { return true; }
  // A left press began on `part` (0: on no part; nothing is pressed then).
  virtual void on_press(std::int32_t) {}
  // The second press of a double click landed on `part`.
  virtual void on_double_press(std::int32_t) {}
  // The left button was released; `part` is the part the press began on (0: none), `clicked` that
  // the release landed on it.
  virtual void on_release(std::int32_t, bool) {}
  // A repeat of the held press of `part`.
  virtual void on_repeat(std::int32_t) {}
  // The pointer entered (true) or left the control.
  virtual void on_hover(bool) {}
  // The pointer moved over the control or, while the mouse is held, anywhere.
  virtual void on_pointer_move(const MouseEvent&) {}
  // A click key was released while the control has the focus.
  virtual void on_click_key() {}

  // Ends the press in progress without a click (its held mouse and repeat go).
  void cancel_press() { m_press.cancel(); }
  // Where the last press (or the second press of a double click) went down, in window pixels and
  // in control pixels.
  win::POINT press_point() const { return m_press_point; }
  win::POINT press_at() const { return m_press_at; }
  // Where the last left release went up, in window pixels and in control pixels (on_release may
  // ask).
  win::POINT release_point() const { return m_release_point; }
  win::POINT release_at() const { return m_release_at; }

  InputResult on_mouse_down(const MouseEvent& event) final;
  InputResult on_double_click(const MouseEvent& event) final;
  InputResult on_mouse_up(const MouseEvent& event) final;
  InputResult on_mouse_move(const MouseEvent& event) final;
  InputResult on_pointer_entered(const PointerEvent& event) final;
  InputResult on_pointer_left(const PointerEvent& event) final;
  InputResult on_key_up(const KeyEvent& event) final;
  // Hidden (the press ends) or destroyed (the press ends and the hover state goes).
  void end_input(InputEnd end) final;

 private:
  // The press of the control's parts, with its hover state.
  PressBehaviour m_press;
  win::POINT m_press_point{};
  win::POINT m_press_at{};
  win::POINT m_release_point{};
  win::POINT m_release_at{};
  // Remembers where a left press went down.
  void note_press(const MouseEvent& event);
};

}  // namespace toolkit
