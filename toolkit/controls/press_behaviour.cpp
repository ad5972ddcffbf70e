/*
 * Follows one press from the button going down to its release or cancellation. press() notes the
 * part and, with a usable owner, claims the mouse and starts the repeat timer; `m_owner` is set
 * just while such a hold lasts. release(), cancel(), assignment and the destructor all go through
 * end_hold(), which does nothing without an owner and so may be called repeatedly.
 */
#include "toolkit/controls/press_behaviour.h"

#include "platform/win/user.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/input_events.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit {

PressBehaviour::PressBehaviour(const PressBehaviour& other)
    : m_options(other.m_options),
      m_pressed_part(other.m_pressed_part),
      m_current_part(other.m_current_part),
      m_hovered(other.m_hovered) {}

PressBehaviour& PressBehaviour::operator=(const PressBehaviour& other) {
  if (this == &other) return *this;
  // Must come before the options are replaced: end_hold() reads the old `capture` to know whether
  // there is a mouse claim to give back.
  end_hold();
  m_options = other.m_options;
  m_pressed_part = other.m_pressed_part;
  m_current_part = other.m_current_part;
  m_hovered = other.m_hovered;
  return *this;
}

PressBehaviour::~PressBehaviour() { end_hold(); }

void PressBehaviour::press(std::int32_t part, ControlBase* owner, RepeatCallback on_repeat) {
  end_hold();
  m_pressed_part = part;
  m_current_part = part;
  // The part is already recorded, so a press without a usable owner still counts and can click; it
  // just has no hold and no repeat.
  if (part == 0 || owner == nullptr || owner->get_index() < 1) return;
  m_owner = owner;
  if (m_options.capture) set_control_cursor(owner->get_host_window(), owner->get_index());
  if (on_repeat && m_options.repeat_delay_ms > 0) {
    m_on_repeat = std::move(on_repeat);
    m_first_delay = m_repeat.start(*owner, m_options.repeat_delay_ms, [this] { repeat_tick(); });
  }
}

void PressBehaviour::move(std::int32_t part) {
  if (pressed()) m_current_part = part;
}

std::int32_t PressBehaviour::release(std::int32_t part) {
  const std::int32_t clicked = part != 0 && part == m_pressed_part ? part : 0;
  cancel();
  return clicked;
}

void PressBehaviour::cancel() {
  end_hold();
  m_pressed_part = 0;
  m_current_part = 0;
}

void PressBehaviour::leave() {
  m_hovered = false;
  if (!(m_options.capture && m_owner != nullptr)) cancel();
}

bool PressBehaviour::is_click_key(const KeyEvent& event) const {
  if (event.down) return false;
  return event.key == static_cast<std::uint32_t>(win::VK_SPACE) ||
         (m_options.enter_clicks && event.key == static_cast<std::uint32_t>(win::VK_RETURN));
}

void PressBehaviour::repeat_tick() {
  if (m_first_delay) {
    // With a delay of 400 and an interval of 50, the first tick comes after 400 ms and the later
    // ones every 50 ms. An interval of 0 keeps the delay as the pace.
    m_repeat.restart(m_options.repeat_interval_ms > 0 ? m_options.repeat_interval_ms : m_options.repeat_delay_ms);
    m_first_delay = false;
  }
  if (m_pressed_part == 0 || m_current_part != m_pressed_part) return;
  // The callback may end the press (and with it this timer): it runs on a copy.
  const RepeatCallback on_repeat = m_on_repeat;
  on_repeat(m_pressed_part);
}

void PressBehaviour::end_hold() {
  if (m_owner == nullptr) return;
  m_repeat.stop();
  m_on_repeat = {};
  if (m_options.capture) {
    WindowRecord* record = window_record_of(m_owner->get_host_window());
    // The claim is cleared just when it is still this owner's, so one taken since by another
    // control survives.
    if (record != nullptr && record->cursor_claimed == m_owner->get_index()) record->cursor_claimed = 0;
  }
  m_first_delay = false;
  m_owner = nullptr;
}

}  // namespace toolkit
