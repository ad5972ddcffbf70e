// The decoding of input messages into typed events (input_events.h).
#include "toolkit/core/input_events.h"

#include <algorithm>

#include "platform/win/imm.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"

namespace toolkit {

namespace {

// None also means "not a button message", which is_mouse_message relies on.
MouseButton button_of(win::UINT message) {
  switch (message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK: return MouseButton::Left;
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK: return MouseButton::Right;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MBUTTONDBLCLK: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// The modifiers of a mouse message: MK_CONTROL and MK_SHIFT of wparam, the Alt key's state now.
Modifiers mouse_modifiers(win::WPARAM wparam) {
  // Mouse messages carry no Alt flag, so that key is asked for separately; GetKeyState sets the
  // high bit, making the result negative, while a key is down.
  return {.ctrl = (wparam & win::MK_CONTROL) != 0,
          .shift = (wparam & win::MK_SHIFT) != 0,
          .alt = win::GetKeyState(win::VK_MENU) < 0};
}

// Bit 30 of a key message's lparam: the key was already down.
constexpr win::LPARAM KEY_WAS_DOWN = win::LPARAM{1} << 30;

}  // namespace

Modifiers modifiers_now() { return modifiers_of_key_state(event_key_state()); }

// The halves are read as signed: 0xFFFF is -1, as happens left of or above the window's origin
// while the mouse is captured.
win::POINT point_of(win::LPARAM lparam) { return {win::GET_X_LPARAM(lparam), win::GET_Y_LPARAM(lparam)}; }

bool is_mouse_message(win::UINT message) {
  // A move has no button, so button_of answers None and the message must be tested by itself.
  return message == win::WM_MOUSEMOVE || button_of(message) != MouseButton::None;
}

std::optional<MouseEvent> decode_mouse(const InputMessage& m, win::POINT origin) {
  if (!is_mouse_message(m.message)) return std::nullopt;
  const win::POINT at = point_of(m.lparam);
  // `at` is relative to the origin: a point (50, 20) with origin (30, 15) becomes (20, 5), while
  // window_at keeps (50, 20).
  return MouseEvent{.at = {at.x - origin.x, at.y - origin.y},
                    .window_at = at,
                    .button = button_of(m.message),
                    .modifiers = mouse_modifiers(m.wparam),
                    .message = m};
}

WheelEvent decode_wheel(const InputMessage& m) {
  // The high word is a signed distance: 0xFF88 becomes -120. The message kind is not checked, so
  // the caller must pass a wheel message.
  return {.delta = static_cast<std::int16_t>((m.wparam >> 16) & 0xFFFF),
          .modifiers = mouse_modifiers(m.wparam),
          .message = m};
}

std::optional<KeyEvent> decode_key(const InputMessage& m) {
  const bool system = m.message == win::WM_SYSKEYDOWN || m.message == win::WM_SYSKEYUP;
  const bool down = m.message == win::WM_KEYDOWN || m.message == win::WM_SYSKEYDOWN;
  if (!system && !down && m.message != win::WM_KEYUP) return std::nullopt;
  // A key release also has the already-down bit set, so `repeat` counts it for presses only.
  return KeyEvent{.key = static_cast<std::uint32_t>(m.wparam),
                  .down = down,
                  .modifiers = modifiers_now(),
                  .repeat = down && (m.lparam & KEY_WAS_DOWN) != 0,
                  .system = system,
                  .message = m};
}

std::optional<CompositionEvent> decode_composition(const InputMessage& m) {
  // Composition messages without a finished result string are ignored.
  if (m.message != win::WM_IME_COMPOSITION || (m.lparam & win::GCS_RESULTSTR) == 0) return std::nullopt;
  const win::HIMC context = win::ImmGetContext(m.window);
  if (context == 0) return std::nullopt;
  std::string text;
  // The first call, without a buffer, asks for the length in bytes; zero or a negative error code
  // skips the second.
  const win::LONG size = win::ImmGetCompositionStringA(context, win::GCS_RESULTSTR, nullptr, 0);
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    const win::LONG read =
        win::ImmGetCompositionStringA(context, win::GCS_RESULTSTR, text.data(), static_cast<win::DWORD>(size));
    // Cut to what was really copied; an error code becomes length 0 and so no event.
    text.resize(static_cast<std::size_t>(std::max<win::LONG>(read, 0)));
  }
  // Released before the empty-text return, so no path keeps the context.
  win::ImmReleaseContext(m.window, context);
  if (text.empty()) return std::nullopt;
  return CompositionEvent{.text = std::move(text), .message = m};
}

// A double-byte character may arrive as two WM_CHAR messages, with m_lead holding the first byte
// between calls. Messages must therefore be fed in order to the same assembler; other kinds leave
// a waiting byte in place.
std::optional<CharacterEvent> CharacterAssembler::feed(const InputMessage& m) {
  if (m.message == win::WM_IME_CHAR) {
    // This message brings a whole character, so a lead byte still waiting is dropped.
    m_lead = 0;
    const auto high = static_cast<std::uint8_t>((m.wparam >> 8) & 0xFF);
    const auto low = static_cast<std::uint8_t>(m.wparam & 0xFF);
    std::string text;
    // 0xB0A1 gives the two bytes B0 A1, lead byte first; 0x0041 gives just "A".
    if (high != 0) text.push_back(static_cast<char>(high));
    text.push_back(static_cast<char>(low));
    return CharacterEvent{.text = std::move(text), .message = m};
  }
  if (m.message != win::WM_CHAR) return std::nullopt;
  const auto byte = static_cast<std::uint8_t>(m.wparam & 0xFF);
  // Tested before is_lead_byte, because a second byte may itself lie in the lead-byte range.
  if (m_lead != 0) {
    const std::string text{static_cast<char>(m_lead), static_cast<char>(byte)};
    m_lead = 0;
    return CharacterEvent{.text = text, .message = m};
  }
  if (is_lead_byte(byte)) {
    m_lead = byte;
    return std::nullopt;
  }
  return CharacterEvent{.text = std::string(1, static_cast<char>(byte)), .message = m};
}

}  // namespace toolkit
