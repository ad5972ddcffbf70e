/*
 * Passes a control's mouse, pointer and key events to `m_press` and then to the hooks a derived
 * class overrides. Where an event changes the press or hover state, the hook runs after the
 * change, so it can query the new state. The handlers answer INPUT_PASSED even when they acted on
 * the event.
 */
#include "toolkit/controls/pressable_control.h"

namespace toolkit {

std::int32_t PressableControl::part_at(win::POINT at) {
  // The far edges are outside: a control 100 wide has x from 0 to 99.
  return at.x >= 0 && at.y >= 0 && at.x < width() && at.y < height() ? 1 : 0;
}

InputResult PressableControl::on_mouse_down(const MouseEvent& event) {
  if (event.button != MouseButton::Left) return INPUT_PASSED;
  note_press(event);
  const std::int32_t part = part_at(event.at);
  m_press.press(part, this, repeats(part) ? PressBehaviour::RepeatCallback([this](std::int32_t held) { on_repeat(held); })
                                          : PressBehaviour::RepeatCallback{});
  on_press(part);
  return INPUT_PASSED;
}

InputResult PressableControl::on_double_click(const MouseEvent& event) {
  if (event.button != MouseButton::Left) return INPUT_PASSED;
  note_press(event);
  on_double_press(part_at(event.at));
  return INPUT_PASSED;
}

void PressableControl::note_press(const MouseEvent& event) {
  m_press_point = event.window_at;
  m_press_at = event.at;
}

InputResult PressableControl::on_mouse_up(const MouseEvent& event) {
  if (event.button != MouseButton::Left) return INPUT_PASSED;
  m_release_point = event.window_at;
  m_release_at = event.at;
  // Read before release(), which clears it; on_release() needs the part even when the release is
  // no click.
  const std::int32_t part = m_press.pressed_part();
  const bool clicked = m_press.release(part_at(event.at)) != 0;
  on_release(part, clicked);
  return INPUT_PASSED;
}

InputResult PressableControl::on_mouse_move(const MouseEvent& event) {
  on_pointer_move(event);
  return INPUT_PASSED;
}

InputResult PressableControl::on_pointer_entered(const PointerEvent&) {
  m_press.enter();
  on_hover(true);
  return INPUT_PASSED;
}

InputResult PressableControl::on_pointer_left(const PointerEvent&) {
  m_press.leave();
  on_hover(false);
  return INPUT_PASSED;
}

InputResult PressableControl::on_key_up(const KeyEvent& event) {
  if (m_press.is_click_key(event)) on_click_key();
  return INPUT_PASSED;
}

void PressableControl::end_input(InputEnd end) {
  m_press.cancel();
  // The cancel above has already dropped the owner, so a held mouse cannot stop leave() and all
  // that remains is to clear the hover state.
  if (end == InputEnd::Destroyed) m_press.leave();
}

}  // namespace toolkit
