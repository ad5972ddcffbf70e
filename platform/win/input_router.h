// Input from the display back end turned into messages as Windows does: the window under a point
// (z-order, disabled and click-through windows, transparent pixels of layered windows,
// WM_NCHITTEST), capture, client and non-client mouse messages with the key state, double clicks
// by time and distance, hover and leave tracking, key and character messages to the focus. Also
// keeps the input state the queries read (keys, cursor position, cursor).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/backend.h"
#include "platform/win/message_queue.h"
#include "platform/win/types.h"
#include "platform/win/user.h"

namespace win::detail {

// A cursor behind an HCURSOR: a standard shape, or an image with a hot spot.
struct CursorObject {
  display::CursorShape shape = display::CursorShape::Arrow;
  bool has_image = false;
  OwnedImage image;
  POINT hot_spot;
  bool shared = false;  // a standard cursor: DestroyCursor leaves it alone
};

class InputRouter {
 public:
  // Input from the back end.
  void mouse_move(POINT screen);
  // A press or release, a wheel turn: with `held`, its message's key state and MK_ flags have those
  // modifiers.
  void mouse_button(POINT screen, display::input::Button button, bool down, std::optional<display::input::Modifiers> held);
  // A release that no window hears (display::input::mouse_button_released_unseen).
  void button_released_unseen(display::input::Button button);
  void mouse_wheel(POINT screen, int delta, std::optional<display::input::Modifiers> held);
  void mouse_left_screen();
  // A key message to the focus; a press carries what it types (display::input::key) to
  // TranslateMessage, with Ctrl held a letter key's control character and a digit key's nothing.
  // A press with `held` goes down with those modifiers: its message's key state has them.
  void key(UINT virtual_key, bool down, bool repeat, char32_t typed, std::optional<display::input::Modifiers> held);
  // The keyboard as the display has it now (display::input::keyboard_now): the key state follows,
  // without a message.
  void keyboard_now(const display::input::KeyboardState& keyboard);
  // A typed character to the focus; with `held`, its message's key state has those modifiers.
  void character(char32_t code_point, std::optional<display::input::Modifiers> held);
  // The message that brings a typed character in code page 936: one byte as
  // `single_byte_message` (WM_CHAR, WM_SYSCHAR), a double-byte character as WM_IME_CHAR; none for
  // a character the code page turns into no bytes.
  struct CharacterMessage {
    UINT message;
    WPARAM wparam;
  };
  static std::optional<CharacterMessage> character_message(char32_t code_point, UINT single_byte_message);
  // An input method's committed text (UTF-8), to the focus as WM_IME_COMPOSITION.
  void composition_result(const std::string& utf8);

  // The window that gets mouse input at a screen point, with its hit-test code; 0 when none (or
  // a disabled window takes the input without answering).
  HWND window_from_point(POINT screen, LRESULT* hit, bool ask_hit_test = true);

  // Queries.
  // The key state as the input has come (GetAsyncKeyState); a thread reads it in step with the
  // input messages it takes (GetKeyState, MessageQueue::key_state).
  SHORT key_state(int virtual_key) const { return key_state_in(m_keys, virtual_key); }
  POINT cursor_pos() const { return m_cursor_pos; }
  // Where the left button went down, while it is held: a drag measures the pointer's way from
  // there, so that the spot grabbed stays under the pointer.
  std::optional<POINT> left_press_point() const { return m_left_press_point; }
  void set_cursor_pos(POINT p) { m_cursor_pos = p; }
  HCURSOR cursor() const { return m_cursor; }
  HCURSOR set_cursor(HCURSOR cursor);

  bool track(const TRACKMOUSEEVENT& track);
  // The time a hover message becomes due, if one is tracked.
  std::optional<std::uint64_t> hover_deadline() const;
  // Posts WM_MOUSEHOVER when its time has come; true when it did.
  bool check_hover(std::uint64_t now);
  // A window went away: forget it.
  void forget_window(HWND hwnd);
  // A press the windows never saw came (on a notification area's icon): the next press starts
  // afresh, no second click of a double click.
  void forget_last_press() { m_last_press_window = 0; }

  static constexpr UINT kDoubleClickTime = 500;
  static constexpr int kDoubleClickWidth = 4;
  static constexpr int kDoubleClickHeight = 4;
  static constexpr UINT kHoverTime = 400;
  static constexpr int kHoverWidth = 4;
  static constexpr int kHoverHeight = 4;

 private:
  // A mouse message with the key state `keys` (its MK_ flags too).
  bool post_mouse(HWND target, LRESULT hit, UINT client_msg, UINT nc_msg, POINT screen, const KeyTable& keys);
  // The message of a button's press or release, if a window takes one.
  bool post_button(POINT screen, display::input::Button button, bool down, const KeyTable& keys);
  // The key state input goes with: the windows' with the modifiers `held` (but for `own_key`, a
  // modifier's press, which holds itself).
  KeyTable keys_with(const std::optional<display::input::Modifiers>& held, UINT own_key = 0) const;
  // The MK_ flags of the buttons and modifiers `keys` holds.
  static WPARAM mouse_key_flags(const KeyTable& keys);
  // The message of a key's press or release, if a window has the keyboard.
  bool post_key(UINT virtual_key, bool down, bool repeat, char32_t typed, std::optional<display::input::Modifiers> held);
  // The key state changed and no message carries it: the thread catches up with it once it has
  // read the input before (MessageQueue::find).
  void keys_unheard();
  void set_key(int virtual_key, bool down);
  void update_tracking(HWND under);

  KeyTable m_keys{};
  POINT m_cursor_pos;
  HCURSOR m_cursor = 0;

  // The last press, for double clicks.
  HWND m_last_press_window = 0;
  UINT m_last_press_message = 0;
  std::uint64_t m_last_press_time = 0;
  POINT m_last_press_point;
  bool m_last_was_double = false;
  std::optional<POINT> m_left_press_point;

  // TrackMouseEvent.
  HWND m_track_window = 0;
  DWORD m_track_flags = 0;
  std::uint64_t m_hover_start = 0;
  DWORD m_hover_time = kHoverTime;
  POINT m_hover_point;
  HWND m_under_mouse = 0;
};

}  // namespace win::detail
