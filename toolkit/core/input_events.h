// Typed input: what a control's input handlers receive instead of window messages.
//
// ControlBase hands the window messages that reach a control to these decoders once
// (controls/control_input.cpp) and calls its typed handlers (on_mouse_down, on_key_down, ...). A position is in the
// control's own coordinates (0, 0 = its top-left corner) and, where a routine of the program must
// see it as the window saw it, also in window coordinates. Each event keeps the message it was
// decoded from: the events of the program (EVENT_KEY_DOWN and the others) travel with the
// message's own values, which stay the wire format.
//
// The free functions here are the one place that reads a mouse or key message's parameters; the
// window's routing uses them too. Plain values, no thread of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/modifiers.h"
#include "platform/win/types.h"

namespace toolkit {

// The message an event was decoded from.
struct InputMessage {
  // The first value of the control's window procedure: its host window.
  win::HWND window = 0;
  win::UINT message = 0;
  win::WPARAM wparam = 0;
  win::LPARAM lparam = 0;
};

// The modifier keys held when the input happened.
using Modifiers = display::input::Modifiers;
// The key state of the program's event values: 1 Ctrl, 2 Shift, 4 Alt, summed.
inline std::int32_t key_state_of(const Modifiers& m) { return (m.ctrl ? 1 : 0) + (m.shift ? 2 : 0) + (m.alt ? 4 : 0); }
inline Modifiers modifiers_of_key_state(std::int32_t state) {
  return {.ctrl = (state & 1) != 0, .shift = (state & 2) != 0, .alt = (state & 4) != 0};
}
// The keys held now, as the thread reads them for the input it handles.
Modifiers modifiers_now();

enum class MouseButton : std::uint8_t { None, Left, Right, Middle };

// A mouse button pressed, released or double-clicked, or the mouse moved (button None).
struct MouseEvent {
  // In the control's coordinates, and in the window's.
  win::POINT at{};
  win::POINT window_at{};
  MouseButton button = MouseButton::None;
  Modifiers modifiers;
  InputMessage message;
};

// A wheel turn: delta in WHEEL_DELTA units per notch, positive away from the user.
struct WheelEvent {
  std::int32_t delta = 0;
  Modifiers modifiers;
  InputMessage message;
};

// A key pressed or released. `system` for the keys that come with Alt held (WM_SYSKEY*).
struct KeyEvent {
  std::uint32_t key = 0;
  // Pressed (WM_KEYDOWN, WM_SYSKEYDOWN) or released.
  bool down = false;
  Modifiers modifiers;
  // A press the keyboard repeats while the key is held.
  bool repeat = false;
  bool system = false;
  InputMessage message;
};

// A character typed, as code-page-936 text: one byte, or both bytes of a double-byte character.
struct CharacterEvent {
  std::string text;
  InputMessage message;
};

// The text an input method committed (WM_IME_COMPOSITION with a result), in code page 936, read
// from the window's input context.
struct CompositionEvent {
  std::string text;
  InputMessage message;
};

// Focus gained or lost, pointer entered or left: only the message they came as.
struct FocusEvent {
  InputMessage message;
};
struct PointerEvent {
  InputMessage message;
};

// The position a mouse message carries (window coordinates, each half a signed 16-bit value).
win::POINT point_of(win::LPARAM lparam);

// True for the messages decode_mouse reads.
bool is_mouse_message(win::UINT message);
// A mouse message (move, buttons, double clicks) with `origin` the window point of the receiver's
// top-left corner; nothing for any other message. The modifiers are MK_CONTROL and MK_SHIFT of
// wparam and the Alt key's state now.
std::optional<MouseEvent> decode_mouse(const InputMessage& message, win::POINT origin);
// A WM_MOUSEWHEEL message.
WheelEvent decode_wheel(const InputMessage& message);
// A key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP); nothing for any other.
std::optional<KeyEvent> decode_key(const InputMessage& message);

// A WM_IME_COMPOSITION that carries a result, with the result read from the window's input
// context; nothing for any other message, a composition without a result or an empty one.
std::optional<CompositionEvent> decode_composition(const InputMessage& message);

// True for a lead byte of a code-page-936 double-byte character.
constexpr bool is_lead_byte(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }

// Joins WM_CHAR bytes into characters: a lead byte is held until its trail byte arrives; a
// WM_IME_CHAR brings a whole character (a double-byte one with the lead byte in the high half).
class CharacterAssembler {
 public:
  // The character complete with this message; nothing while a lead byte waits, or for a message
  // that carries no character.
  std::optional<CharacterEvent> feed(const InputMessage& message);
  // Forgets a waiting lead byte.
  void reset() { m_lead = 0; }
  bool waiting() const { return m_lead != 0; }

 private:
  std::uint8_t m_lead = 0;
};

}  // namespace toolkit
