/*
 * Turns pointer, button, wheel, key and text input from the display back end into window messages.
 * Input handlers first update the shared state (the key table, the cursor position, the tracking
 * fields), then choose a target: the capture or the window under the point for the mouse, the
 * focus or else the active window for the keyboard. The message is posted together with a key
 * table, so the receiving thread sees keys change in step with its messages. When a button or key
 * change yields no message, keys_unheard passes the table on instead. Hit testing, activation and
 * cursor queries are sent synchronously, so window procedures run in the middle of these methods.
 */
#include "platform/win/input_router.h"

#include <cstdlib>
#include <utility>

#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/imm.h"
#include "platform/win/paint_bridge.h"
#include "platform/win/window_manager.h"

namespace win::detail {

namespace {

WindowManager& wm() { return WindowManager::instance(); }

// Left and top edges are inside, right and bottom are not, so windows that share an edge never
// both contain a point and an empty rectangle contains none.
bool in_rect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Climbs parent links until it reaches a window that is not a child. That is the window compared
// with the active one when a press arrives.
HWND root_of(HWND hwnd) {
  HWND top = hwnd;
  while (auto w = wm().find(top)) {
    if (!w->is_child()) break;
    top = w->parent;
  }
  return top;
}

// The modifier keys: the plain virtual key, which the left and right ones drive too.
struct ModifierKey {
  int plain;
  int left;
  int right;
};
constexpr ModifierKey kShiftKey{VK_SHIFT, 0xA0, 0xA1};
constexpr ModifierKey kControlKey{VK_CONTROL, 0xA2, 0xA3};
constexpr ModifierKey kAltKey{VK_MENU, 0xA4, 0xA5};

bool is_key_of(const ModifierKey& modifier, UINT virtual_key) {
  const int vk = static_cast<int>(virtual_key);
  return vk == modifier.plain || vk == modifier.left || vk == modifier.right;
}

// `keys` with Shift, Ctrl and Alt as `held` has them, but for `own_key`'s (a modifier's press holds
// itself).
KeyTable with_modifiers(KeyTable keys, const display::input::Modifiers& held, UINT own_key) {
  // An own_key of 0 matches none of the three, so all of them then follow `held`.
  const std::pair<ModifierKey, bool> modifiers[] = {{kShiftKey, held.shift}, {kControlKey, held.ctrl}, {kAltKey, held.alt}};
  for (const auto& [modifier, down] : modifiers) {
    if (is_key_of(modifier, own_key)) continue;
    // Which side is down is not known from `held`, so only the plain key is raised. Clearing below
    // takes all three entries, or a left or right key would still read as held beside a released
    // plain one. Toggle bits are left as they were in both cases.
    if (down) {
      keys[static_cast<std::size_t>(modifier.plain)] |= kKeyHeld;
      continue;
    }
    for (int vk : {modifier.plain, modifier.left, modifier.right}) {
      keys[static_cast<std::size_t>(vk)] &= static_cast<BYTE>(~kKeyHeld);
    }
  }
  return keys;
}

int button_key(display::input::Button b) {
  switch (b) {
    case display::input::Button::Left: return VK_LBUTTON;
    case display::input::Button::Right: return VK_RBUTTON;
    case display::input::Button::Middle: return VK_MBUTTON;
  }
  return VK_LBUTTON;
}

}  // namespace

// --- Queries -------------------------------------------------------------------------------------------

void InputRouter::set_key(int virtual_key, bool down) {
  // Only a press of a key that is not yet held flips the toggle, so auto-repeat leaves it alone:
  // the first press sets held and toggled, the release leaves toggled, and the next press clears
  // it again.
  auto set_one = [&](int vk) {
    BYTE& k = m_keys[static_cast<std::size_t>(vk & 0xFF)];
    if (down) {
      if (!(k & kKeyHeld)) k ^= kKeyToggled;  // the toggle turns on each fresh press
      k |= kKeyHeld;
    } else {
      k &= static_cast<BYTE>(~kKeyHeld);
    }
  };
  set_one(virtual_key);
  // The left and right keys also drive the plain modifier.
  for (const ModifierKey& modifier : {kShiftKey, kControlKey, kAltKey}) {
    if (virtual_key != modifier.plain && is_key_of(modifier, static_cast<UINT>(virtual_key))) set_one(modifier.plain);
  }
}

void InputRouter::keys_unheard() { wm().messages().current_queue()->keys_changed(m_keys); }

KeyTable InputRouter::keys_with(const std::optional<display::input::Modifiers>& held, UINT own_key) const {
  return held ? with_modifiers(m_keys, *held, own_key) : m_keys;
}

// Works from the table it is given rather than from m_keys, so a message's MK_ flags agree with
// the key state posted along with it. A held key reads as a negative SHORT.
WPARAM InputRouter::mouse_key_flags(const KeyTable& keys) {
  WPARAM flags = 0;
  if (key_state_in(keys, VK_LBUTTON) < 0) flags |= MK_LBUTTON;
  if (key_state_in(keys, VK_RBUTTON) < 0) flags |= MK_RBUTTON;
  if (key_state_in(keys, VK_MBUTTON) < 0) flags |= MK_MBUTTON;
  if (key_state_in(keys, VK_SHIFT) < 0) flags |= MK_SHIFT;
  if (key_state_in(keys, VK_CONTROL) < 0) flags |= MK_CONTROL;
  return flags;
}

// The back end is told only when the handle changes. A handle that names no cursor object sends a
// default CursorImage, and for an image cursor the pixels are passed by pointer, not copied.
HCURSOR InputRouter::set_cursor(HCURSOR cursor) {
  HCURSOR old = m_cursor;
  m_cursor = cursor;
  if (cursor == old) return old;
  display::Backend* b = wm().backend();
  if (!b) return old;
  display::CursorImage image;
  if (auto c = handle_find<CursorObject>(cursor, HandleKind::Cursor)) {
    image.shape = c->shape;
    if (c->has_image) {
      image.image = &c->image;
      image.hot_spot = c->hot_spot;
    }
  }
  b->set_cursor(image);
  return old;
}

// --- Finding the window under a point -----------------------------------------------------------------------

HWND InputRouter::window_from_point(POINT screen, LRESULT* hit, bool ask_hit_test) {
  *hit = HTNOWHERE;
  // A copy of the list, because the WM_NCHITTEST sent inside the loop runs window code that may
  // change the windows while the search is still going on.
  std::vector<HWND> order = wm().top_levels();
  for (HWND top : order) {
    auto w = wm().find(top);
    if (!w || !w->visible() || w->show_state() == SW_SHOWMINIMIZED || !in_rect(w->rect, screen)) continue;
    POINT local{screen.x - w->rect.left, screen.y - w->rect.top};
    if (w->ex_style & WS_EX_LAYERED) {
      // Click-through layered windows, and the fully transparent pixels of any layered window,
      // let the pointer reach what lies beneath.
      // A layered window shows nothing until its first image is pushed.
      if (w->ex_style & WS_EX_TRANSPARENT) continue;
      if (!w->has_layered_image || w->layered_alpha == 0) continue;
      const OwnedImage& img = w->layered_image;
      // The top byte of a pixel is its alpha: 0x00FFFFFF lets the pointer through, 0x01000000
      // already catches it. Points beyond the image count as transparent, and the bounds test must
      // come first to keep at() within the image.
      if (local.x >= img.width || local.y >= img.height || (img.at(local.x, local.y) >> 24) == 0) continue;
    }
    if (w->region && !paint_bridge_region_contains(w->region, local)) continue;
    if (!w->enabled()) return 0;  // a disabled window takes the click and does nothing with it
    // The deepest enabled, visible child under the point.
    auto target = w;
    // Each pass goes down one level, to the first child in the list that contains the point. The
    // loop ends when a pass finds none or meets a disabled child, and `target` is then the deepest
    // window reached.
    for (bool descended = true; descended;) {
      descended = false;
      for (HWND ch : target->children) {
        auto c = wm().find(ch);
        if (!c || !c->visible() || !in_rect(wm().screen_rect(*c), screen)) continue;
        RECT sr = wm().screen_rect(*c);
        if (c->region && !paint_bridge_region_contains(c->region, POINT{screen.x - sr.left, screen.y - sr.top})) continue;
        if (!c->enabled()) break;  // a disabled child leaves the input to its parent
        target = c;
        descended = true;
        break;
      }
    }
    // Without the query no window code runs, which suits callers that only need to know which
    // window lies there.
    if (!ask_hit_test) {
      *hit = HTCLIENT;
      return target->hwnd;
    }
    // Only the handle is kept across the send, since the window procedure may destroy the window;
    // the references are dropped first.
    HWND target_hwnd = target->hwnd;
    target.reset();
    w.reset();
    LRESULT code = wm().send(target_hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    // A transparent answer resumes the search at the next top-level window, not at a sibling of
    // the child that answered.
    if (code == HTTRANSPARENT) continue;
    *hit = code;
    return target_hwnd;
  }
  return 0;
}

// --- Mouse ----------------------------------------------------------------------------------------------------

bool InputRouter::post_mouse(HWND target, LRESULT hit, UINT client_msg, UINT nc_msg, POINT screen,
                             const KeyTable& keys) {
  auto w = wm().find(target);
  if (!w) return false;
  // The window with the capture gets client messages wherever the pointer is, so coordinates can
  // be negative: with the client origin at (100, 50), screen point (90, 60) becomes (-10, 10).
  // Non-client messages carry screen coordinates, with the hit code in wParam.
  if (hit == HTCLIENT || wm().capture() == target) {
    POINT origin = wm().client_origin_on_screen(*w);
    return wm().messages().post_input(target, client_msg, mouse_key_flags(keys),
                                      MAKELPARAM(screen.x - origin.x, screen.y - origin.y), keys);
  }
  return wm().messages().post_input(target, nc_msg, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), keys);
}

// Leaving is reported once: the request, any hover included, is cleared before WM_MOUSELEAVE is
// posted, and the window must call track again to hear of the next one.
void InputRouter::update_tracking(HWND under) {
  if (m_track_window && (m_track_flags & TME_LEAVE) && under != m_track_window) {
    HWND left = m_track_window;
    m_track_flags = 0;
    m_track_window = 0;
    wm().messages().post(left, WM_MOUSELEAVE, 0, 0);
  }
  m_under_mouse = under;
}

void InputRouter::mouse_move(POINT screen) {
  m_cursor_pos = screen;
  HWND capture = wm().capture();
  LRESULT hit = HTCLIENT;
  HWND target = capture ? capture : window_from_point(screen, &hit);
  // Under capture, only the capturing window can become the one under the pointer; elsewhere the
  // earlier window is passed again, so crossing other windows does not count as entering them.
  // This lookup also overwrites `hit`, hence the reset after it.
  update_tracking(capture ? (window_from_point(screen, &hit, false) == capture ? capture : m_under_mouse) : target);
  if (capture) hit = HTCLIENT;
  // The hover wait restarts once the pointer is more than half the box away from where it began:
  // with a width of 4, a move of 2 pixels keeps the wait and 3 restarts it.
  if ((m_track_flags & TME_HOVER) &&
      (std::abs(screen.x - m_hover_point.x) > kHoverWidth / 2 || std::abs(screen.y - m_hover_point.y) > kHoverHeight / 2)) {
    m_hover_start = Clock::instance().now();
    m_hover_point = screen;
  }
  // Tracking is updated before this return, so moving off to where no window takes input still
  // produces the leave.
  if (!target) return;
  if (!capture) wm().send(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<int>(hit), WM_MOUSEMOVE));
  post_mouse(target, hit, WM_MOUSEMOVE, WM_NCMOUSEMOVE, screen, m_keys);
}

void InputRouter::mouse_button(POINT screen, display::input::Button button, bool down,
                               std::optional<display::input::Modifiers> held) {
  m_cursor_pos = screen;
  // The key table changes before the message is built: a left press carries MK_LBUTTON in its own
  // WM_LBUTTONDOWN, and the release no longer does.
  set_key(button_key(button), down);
  if (button == display::input::Button::Left) m_left_press_point = down ? std::optional<POINT>(screen) : std::nullopt;
  if (!post_button(screen, button, down, keys_with(held))) keys_unheard();
}

// Answers whether a message was queued. On false the caller publishes the key change itself, so an
// early return here must not claim success.
bool InputRouter::post_button(POINT screen, display::input::Button button, bool down, const KeyTable& keys) {
  HWND capture = wm().capture();
  LRESULT hit = HTCLIENT;
  HWND target = capture ? capture : window_from_point(screen, &hit);
  if (capture) hit = HTCLIENT;
  if (!target) return false;
  UINT base = button == display::input::Button::Left    ? WM_LBUTTONDOWN
              : button == display::input::Button::Right ? WM_RBUTTONDOWN
                                                         : WM_MBUTTONDOWN;
  // The non-client messages are laid out like the client ones: down, then up at +1 and double
  // click at +2. For the right button, 0x204 - 0x201 + 0xA1 gives 0xA4, WM_NCRBUTTONDOWN.
  UINT nc_base = base - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  if (!down) return post_mouse(target, hit, base + 1, nc_base + 1, screen, keys);
  if (!capture) {
    HWND top = root_of(target);
    // The window is asked only if its top-level window is not active yet. An "eat" answer swallows
    // the press before it is recorded for double clicks, and the target is looked up again because
    // activation may have destroyed it.
    if (top != wm().active()) {
      LRESULT r = wm().send(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<int>(hit), base));
      if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) wm().set_active(top, true);
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
      if (!wm().find(target)) return false;
    }
    wm().send(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<int>(hit), base));
  }
  // A second press of the same button on the same window, soon enough and near enough, is a
  // double click: for the client area only when the class asks for double clicks.
  std::uint64_t now = Clock::instance().now();
  bool is_client = hit == HTCLIENT || capture;
  auto w = wm().find(target);
  bool class_wants = w && (w->window_class->style & CS_DBLCLKS);
  // After a double click the next press is a plain one that can start a new pair, so three quick
  // presses give down, double, down. The limits are inclusive: 500 ms, and 2 pixels either way on
  // each axis.
  bool is_double = !m_last_was_double && target == m_last_press_window && base == m_last_press_message &&
                   now - m_last_press_time <= kDoubleClickTime &&
                   std::abs(screen.x - m_last_press_point.x) <= kDoubleClickWidth / 2 &&
                   std::abs(screen.y - m_last_press_point.y) <= kDoubleClickHeight / 2 &&
                   (!is_client || class_wants);
  m_last_press_window = target;
  m_last_press_message = base;
  m_last_press_time = now;
  m_last_press_point = screen;
  m_last_was_double = is_double;
  UINT offset = is_double ? 2 : 0;
  return post_mouse(target, hit, base + offset, nc_base + offset, screen, keys);
}

// Posts no mouse message, but still clears the button, or later messages would go on carrying its
// MK_ flag.
void InputRouter::button_released_unseen(display::input::Button button) {
  set_key(button_key(button), false);
  if (button == display::input::Button::Left) m_left_press_point.reset();
  keys_unheard();
}

void InputRouter::mouse_wheel(POINT screen, int delta, std::optional<display::input::Modifiers> held) {
  m_cursor_pos = screen;
  HWND target = wm().capture();
  LRESULT hit = HTCLIENT;
  // With no capture the wheel goes to the window under the pointer, and to the focus when none is
  // found there. No WM_NCHITTEST is sent.
  if (!target) target = window_from_point(screen, &hit, false);
  if (!target) target = wm().focus();
  if (!target) return;
  const KeyTable keys = keys_with(held);
  // The turn sits in the high word as a signed 16-bit value: -120 becomes 0xFF88 there, above the
  // MK_ flags. Unlike the client button messages, the position stays in screen coordinates.
  WPARAM wparam = (mouse_key_flags(keys) & 0xFFFF) | (static_cast<WPARAM>(static_cast<WORD>(static_cast<SHORT>(delta))) << 16);
  wm().messages().post_input(target, WM_MOUSEWHEEL, wparam, MAKELPARAM(screen.x, screen.y), keys);
}

void InputRouter::mouse_left_screen() { update_tracking(0); }

bool InputRouter::track(const TRACKMOUSEEVENT& t) {
  if (!wm().find(t.hwndTrack)) return false;
  if (t.dwFlags & TME_CANCEL) {
    // Cancelling removes only the kinds named, and only for the window being tracked; a cancel for
    // another window changes nothing and still succeeds.
    if (t.hwndTrack == m_track_window) m_track_flags &= ~(t.dwFlags & (TME_HOVER | TME_LEAVE));
    if (!m_track_flags) m_track_window = 0;
    return true;
  }
  LRESULT hit = HTNOWHERE;
  HWND under = window_from_point(m_cursor_pos, &hit, false);
  // One window is tracked at a time. A request from a different window discards the earlier one
  // without a leave message.
  if (t.hwndTrack != m_track_window) m_track_flags = 0;
  m_track_window = t.hwndTrack;
  if ((t.dwFlags & TME_LEAVE) && under != t.hwndTrack) {
    // Not under the pointer: the leave comes at once.
    wm().messages().post(t.hwndTrack, WM_MOUSELEAVE, 0, 0);
  } else {
    m_track_flags |= t.dwFlags & TME_LEAVE;
  }
  if (t.dwFlags & TME_HOVER) {
    m_track_flags |= TME_HOVER;
    m_hover_time = t.dwHoverTime == HOVER_DEFAULT ? kHoverTime : t.dwHoverTime;
    m_hover_start = Clock::instance().now();
    m_hover_point = m_cursor_pos;
  }
  if (!m_track_flags) m_track_window = 0;
  return true;
}

// The deadline is absolute, on the same clock as m_hover_start: a wait begun at 1000 with the
// default 400 ms is due at 1400, and check_hover fires from that very millisecond.
std::optional<std::uint64_t> InputRouter::hover_deadline() const {
  if (!(m_track_flags & TME_HOVER)) return std::nullopt;
  return m_hover_start + m_hover_time;
}

bool InputRouter::check_hover(std::uint64_t now) {
  auto due = hover_deadline();
  if (!due || now < *due) return false;
  // A hover request is used up once due, even if the pointer is over another window and nothing is
  // posted. The target is read before m_track_window may be cleared, which happens when no leave
  // request remains.
  m_track_flags &= ~TME_HOVER;
  HWND target = m_track_window;
  if (!m_track_flags) m_track_window = 0;
  auto w = wm().find(target);
  if (!w || m_under_mouse != target) return false;
  POINT origin = wm().client_origin_on_screen(*w);
  return wm().messages().post(target, WM_MOUSEHOVER, mouse_key_flags(m_keys), MAKELPARAM(m_cursor_pos.x - origin.x, m_cursor_pos.y - origin.y));
}

// Drops the handle from tracking, double-click and under-pointer state without posting a leave, as
// the window is no longer there to hear it.
void InputRouter::forget_window(HWND hwnd) {
  if (m_track_window == hwnd) {
    m_track_window = 0;
    m_track_flags = 0;
  }
  if (m_last_press_window == hwnd) m_last_press_window = 0;
  if (m_under_mouse == hwnd) m_under_mouse = 0;
}

// --- Keyboard ------------------------------------------------------------------------------------------------

void InputRouter::key(UINT virtual_key, bool down, bool repeat, char32_t typed,
                      std::optional<display::input::Modifiers> held) {
  // Read before set_key overwrites it. A repeat counts only if the key was already held here, so a
  // repeat whose first press never arrived goes out as a fresh press.
  const bool was_down = key_state(static_cast<int>(virtual_key)) < 0;
  set_key(static_cast<int>(virtual_key), down);
  if (!post_key(virtual_key, down, repeat && was_down, typed, held)) keys_unheard();
}

bool InputRouter::post_key(UINT virtual_key, bool down, bool repeat, char32_t typed,
                           std::optional<display::input::Modifiers> held) {
  HWND target = wm().focus() ? wm().focus() : wm().active();
  if (!target) return false;
  // A press goes down with the modifiers it was made with, a release with those the windows heard:
  // no modifier outlives the key it came with.
  const KeyTable keys = down ? keys_with(held, virtual_key) : m_keys;
  auto is_down = [&keys](int vk) { return key_state_in(keys, vk) < 0; };
  // When Alt itself is released the table already shows it up, so the release is tested separately
  // and still goes out as a system key. Ctrl with Alt makes an ordinary key message, while F10 is
  // a system key whatever is held.
  bool alt = is_down(VK_MENU) || (virtual_key == VK_MENU && !down);
  bool system = (alt && !is_down(VK_CONTROL)) || virtual_key == 0x79 /* VK_F10 */;
  // Repeat count 1 in the low word, bit 29 for Alt, bit 30 for a key that was down before, bit 31
  // for a release. Alt+A pressed gives 0x20000001; releasing a plain key gives 0xC0000001.
  LPARAM lparam = 1;
  if (alt) lparam |= 1 << 29;
  if (!down || repeat) lparam |= 1 << 30;
  if (!down) lparam |= static_cast<LPARAM>(1u << 31);
  UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // With Ctrl held as the key goes down, a letter key types its control character and a digit key
  // nothing, whatever the layout: the key's virtual key is the letter or digit it stands for.
  if (is_down(VK_CONTROL)) {
    // Ctrl+C types 'C' - 'A' + 1 = 3. Keys other than letters and digits keep the character the
    // caller passed.
    if (virtual_key >= 'A' && virtual_key <= 'Z') typed = virtual_key - 'A' + 1;
    if (virtual_key >= '0' && virtual_key <= '9') typed = 0;
  }
  return wm().messages().post_input(target, msg, virtual_key, static_cast<LPARAM>(static_cast<DWORD>(lparam)), keys,
                                    down ? typed : 0);
}

void InputRouter::keyboard_now(const display::input::KeyboardState& keyboard) {
  for (int vk = 0; vk < 256; ++vk) {
    // The mouse buttons follow the pointer (button_released_unseen).
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) continue;
    // Writes the held bit directly instead of through set_key, whose fresh presses would flip
    // toggles. Caps Lock and Num Lock then take their toggles from the display's own report.
    BYTE& k = m_keys[static_cast<std::size_t>(vk)];
    k = keyboard.down[static_cast<std::size_t>(vk)] ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
  }
  auto set_toggle = [this](int vk, bool on) {
    BYTE& k = m_keys[static_cast<std::size_t>(vk)];
    k = on ? static_cast<BYTE>(k | 0x01) : static_cast<BYTE>(k & ~0x01);
  };
  set_toggle(VK_CAPITAL, keyboard.caps_lock);
  set_toggle(VK_NUMLOCK, keyboard.num_lock);
  keys_unheard();
}

// Posts straight to the window with a repeat count of 1, without a key message before it. A
// character that has no message form is dropped.
void InputRouter::character(char32_t code_point, std::optional<display::input::Modifiers> held) {
  HWND target = wm().focus() ? wm().focus() : wm().active();
  if (!target) return;
  if (const std::optional<CharacterMessage> m = character_message(code_point, WM_CHAR)) {
    wm().messages().post_input(target, m->message, m->wparam, 1, keys_with(held));
  }
}

std::optional<InputRouter::CharacterMessage> InputRouter::character_message(char32_t code_point,
                                                                            UINT single_byte_message) {
  std::u16string utf16;
  // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which splits into
  // 0xD83D and 0xDE00.
  if (code_point >= 0x10000) {
    char32_t v = code_point - 0x10000;
    utf16.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    utf16.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
  } else {
    utf16.push_back(static_cast<char16_t>(code_point));
  }
  std::string bytes = from_utf16(utf16);
  // The cast to BYTE keeps a byte of 0x80 or above from being sign-extended into a huge wParam.
  if (bytes.size() == 1) return CharacterMessage{single_byte_message, static_cast<BYTE>(bytes[0])};
  if (bytes.size() != 2) return std::nullopt;
  // The lead byte goes in the high half: U+4E2D is D6 D0 in code page 936 and yields 0xD6D0.
  return CharacterMessage{WM_IME_CHAR, (static_cast<WPARAM>(static_cast<BYTE>(bytes[0])) << 8) | static_cast<BYTE>(bytes[1])};
}

// The text goes out with the current key table, since a commit brings no modifiers of its own.
// With neither a focus nor an active window it is dropped.
void InputRouter::composition_result(const std::string& utf8) {
  HWND target = wm().focus() ? wm().focus() : wm().active();
  if (target) post_composition_result(target, utf8_to_ansi(utf8), m_keys);
}

}  // namespace win::detail
