// PressBehaviour: the rule of everything that can be pressed, written once.
//
// A press begins on a part of its owner (a simple control has one part, 1; a bar or a menu counts
// its buttons or items; 0 is no part). The release is a click of the part the press began on when
// it lands on that same part; a release anywhere else, a leave of the pointer while the mouse is
// not held, or a cancel ends the press without a click. Space released on a focused control is a
// click as well, and so is Enter unless the owner leaves it out. The hover state follows the pointer's entering and leaving.
//
// Capture (optional): while a press lasts, the owner control holds the mouse of its window, so that
// the moves and the release reach it wherever the pointer goes; a pointer leaving then ends no
// press. Auto-repeat (optional): a press given a repeat callback holds a timer of the owner
// (ControlTimer) that ticks once after the first delay and then at every interval, and calls the
// callback with the pressed part at each tick that finds the pointer over that part. The
// pressable layer (pressable_control.h) owns one and routes its control's events to it.
//
// A copy takes the settings, the pressed part and the hover state; a running repeat timer and a
// held mouse stay with the original. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/types.h"
#include "toolkit/controls/control_timer.h"

namespace toolkit {

class ControlBase;
struct KeyEvent;

class PressBehaviour {
 public:
  struct Options {
    // Hold the mouse while a press lasts.
    bool capture = false;
    // 0: no repeat; otherwise the wait before the first repeat and between the next ones.
    std::int32_t repeat_delay_ms = 0;
    std::int32_t repeat_interval_ms = 0;
    // Enter clicks as Space does.
    bool enter_clicks = true;
  };

  PressBehaviour() = default;
  explicit PressBehaviour(const Options& options) : m_options(options) {}
  PressBehaviour(const PressBehaviour& other);
  PressBehaviour& operator=(const PressBehaviour& other);
  ~PressBehaviour();

  // What a repeat of a held press does, given the pressed part.
  using RepeatCallback = std::function<void(std::int32_t part)>;

  // A press of the left button on `part` (0: none, nothing pressed). The owner, when given, is the
  // control whose mouse is held and whose timer repeats; the press repeats when the options ask for
  // a repeat and `on_repeat` is given.
  void press(std::int32_t part, ControlBase* owner = nullptr, RepeatCallback on_repeat = {});
  // The part under the pointer now, while the press lasts (repeats only over the pressed part).
  void move(std::int32_t part);
  // The release on `part`: answers the part clicked, or 0 when the release is not a click.
  std::int32_t release(std::int32_t part);
  // Ends a press without a click.
  void cancel();

  // Hover: the pointer entered or left the owner. Leaving ends a press that no capture holds.
  void enter() { m_hovered = true; }
  void leave();

  // True for the release of a key that clicks a focused control: Space, and Enter unless the
  // options leave it out.
  bool is_click_key(const KeyEvent& event) const;

  bool pressed() const { return m_pressed_part != 0; }
  std::int32_t pressed_part() const { return m_pressed_part; }
  bool hovered() const { return m_hovered; }
  bool repeating() const { return m_repeat.running(); }
  const Options& options() const { return m_options; }

 private:
  // Stops the repeat timer and gives the mouse back.
  void end_hold();
  // A tick of the repeat timer: from the first repeat on it runs at the interval; the callback
  // runs while the pointer is over the pressed part.
  void repeat_tick();

  Options m_options;
  std::int32_t m_pressed_part = 0;
  // The part under the pointer since the press.
  std::int32_t m_current_part = 0;
  bool m_hovered = false;
  // The control holding the mouse and running the timer while a press lasts.
  ControlBase* m_owner = nullptr;
  ControlTimer m_repeat;
  RepeatCallback m_on_repeat;
  // The repeat timer still waits for its first delay.
  bool m_first_delay = false;
};

}  // namespace toolkit
