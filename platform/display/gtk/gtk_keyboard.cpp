#include "platform/display/gtk/gtk_keyboard.h"

#include "platform/display/gtk/gtk_keys.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>

namespace display {

namespace {

// The first code point of UTF-8 text and whether it is all there is.
char32_t single_code_point(const char* text) {
  if (!text || !*text || !g_utf8_validate(text, -1, nullptr)) return 0;
  gunichar c = g_utf8_get_char(text);
  return *g_utf8_next_char(text) == '\0' ? static_cast<char32_t>(c) : 0;
}

// What a key press types, from the character X read for it: printable characters, and the
// control characters of Backspace, Tab, Return and Escape. Delete's DEL and the like type nothing:
// their key messages are all.
char32_t typed_character(char32_t read) {
  if (read == '\b' || read == '\t' || read == '\r' || read == 0x1B) return read;
  return read >= 0x20 && read != 0x7F ? read : 0;
}

}  // namespace

GtkKeyboard::GtkKeyboard(std::function<void()> delivered, std::function<bool()> display_lost)
    : m_delivered(std::move(delivered)), m_display_lost(std::move(display_lost)) {
  m_im = gtk_im_multicontext_new();
  // The input method shows the text being composed in its own window near the caret, as the
  // system's input methods do; the windows only get the result.
  gtk_im_context_set_use_preedit(m_im, FALSE);
  g_signal_connect(m_im, "commit", G_CALLBACK(on_commit), this);
}

GtkKeyboard::~GtkKeyboard() {
  g_signal_handlers_disconnect_by_data(m_im, this);
  g_object_unref(m_im);
}

void GtkKeyboard::set_caret(GdkWindow* window, const RECT& caret) {
  // The input method's position is relative to its client window: the focused X window.
  set_client(window);
  GdkRectangle area{caret.left, caret.top, std::max<int>(1, caret.right - caret.left),
                    std::max<int>(1, caret.bottom - caret.top)};
  gtk_im_context_set_cursor_location(m_im, &area);
}

void GtkKeyboard::focus_changed(GdkWindow* window, bool in) {
  // Keys pressed or released while another window or client had the keyboard (the window
  // manager's grab of a switch or a menu takes Alt's release) are as X has them now.
  read_again();
  if (in) {
    m_focused = window;
    set_client(window);
    gtk_im_context_focus_in(m_im);
  } else {
    if (window == m_focused) m_focused = nullptr;
    gtk_im_context_focus_out(m_im);
  }
}

void GtkKeyboard::end_composition() {
  // One context serves every box of every window: as for an entry of GTK's own that loses the
  // focus, the input method hears the focus leave (an input method of its own daemon drops its
  // composition and candidate window) and is reset (the context's own compose sequence, a dead
  // key, goes). The next box starts afresh.
  gtk_im_context_focus_out(m_im);
  gtk_im_context_reset(m_im);
  if (m_focused) gtk_im_context_focus_in(m_im);
}

void GtkKeyboard::set_client(GdkWindow* window) {
  // Only a change: X's input method makes its input context afresh for every client window it is
  // given, the same one too, and the key events on their way to the old context are lost (digits
  // typed quickly after the first one moved the caret).
  if (window == m_client) return;
  m_client = window;
  gtk_im_context_set_client_window(m_im, window);
}

void GtkKeyboard::window_going(GdkWindow* window) {
  // The input method holds no reference to its client window, nor to the widget behind it (X's
  // input method, which GTK takes in Chinese, Japanese and Korean locales, keeps handlers on that
  // widget): it must let go of a window before the window is destroyed, or its next client window
  // would have it take those handlers off a freed widget.
  if (window && window == m_client) set_client(nullptr);
  if (window && window == m_focused) m_focused = nullptr;
}

void GtkKeyboard::read_again() {
  if (m_display_lost()) return;
  const std::bitset<256> down = x_keycodes_down();
  // A key held through the change repeats as before; one pressed again later is a fresh press.
  m_held &= down;
  input::keyboard_now(keyboard_state_of(down));
}

void GtkKeyboard::key(GdkEventKey* event) {
  const bool down = event->type == GDK_KEY_PRESS;
  const unsigned keycode = event->hardware_keycode;
  const UINT vk = virtual_key_of_keycode(keycode, event->group, event->keyval);
  const bool known_code = keycode < m_held.size();
  PendingKey pending;
  bool pressed_here = true;
  if (down) {
    pending.keycode = keycode;
    pending.virtual_key = vk;
    pending.time = event->time;
    pending.modifiers = event->state;
    if (const std::optional<bool> repeat = press_handed_back(keycode, event->time)) {
      // The input method hands back a press it took: it is the one that came first, a repeat as
      // it was then, and the key is held as its release has left it.
      pending.repeat = *repeat;
    } else {
      pending.repeat = known_code && m_held[keycode];
      if (known_code) m_held.set(keycode);
    }
    // X's reading of the key in its layout, group and level.
    pending.plain = typed_character(static_cast<char32_t>(gdk_keyval_to_unicode(event->keyval)));
  } else {
    pressed_here = !known_code || m_held[keycode];
    if (known_code) m_held.reset(keycode);
  }
  m_pending_key = down ? &pending : nullptr;
  const bool taken = gtk_im_context_filter_keypress(m_im, event);
  m_pending_key = nullptr;
  if (!down) {
    if (!pressed_here) {
      // Its press went to another client: the window manager's switch takes Tab's press, and the
      // release can come to us once the switch is over. The key is up, and no window hears of it
      // (a Tab's release would move the focus to the next control).
      read_again();
    } else {
      if (known_code) m_released_at[keycode] = event->time;
      report_release(vk);
    }
    return;
  }
  if (taken && !pending.reported) {
    // The input method has the press (given to it again, when X's input method hands two back at
    // once): it may hand it back later.
    m_first_presses.push_back({keycode, event->time, pending.repeat});
    if (m_first_presses.size() > kMostPressesWithInputMethod) m_first_presses.pop_front();
  }
  // Keys the input method left alone are plain keys: what X read for them goes with them, and
  // TranslateMessage makes it their character. Keys it took are reported only through what it
  // commits.
  if (!taken && vk && !pending.reported) report_press(pending);
}

std::optional<bool> GtkKeyboard::press_handed_back(unsigned keycode, std::uint32_t time) {
  if (time == 0) return std::nullopt;
  const auto first = std::find_if(m_first_presses.begin(), m_first_presses.end(), [&](const FirstPress& press) {
    return press.keycode == keycode && press.time == time;
  });
  if (first == m_first_presses.end()) return std::nullopt;
  const bool repeat = first->repeat;
  m_first_presses.erase(first);
  return repeat;
}

void GtkKeyboard::report_press(PendingKey& press) {
  press.reported = true;
  m_delivered();
  // The key goes down with Shift, Ctrl and Alt as X had them when it went down, whatever order an
  // input method handed the keys back in: Ctrl's release can reach the windows before the press of
  // the Ctrl+A that came ahead of it, which stays Ctrl+A. They go with this key only: the keys,
  // characters and clicks after it have the modifiers the windows heard.
  input::key(press.virtual_key, true, press.repeat, press.plain, modifiers_held(press.modifiers));
  // An input method of its own daemon hands a press back when it leaves it alone, which can be
  // after the key's release went to the windows (and after a later key's press): the key is up
  // again.
  const unsigned keycode = press.keycode;
  if (keycode < m_held.size() && !m_held[keycode] &&
      static_cast<std::int32_t>(m_released_at[keycode] - press.time) > 0) {
    report_release(press.virtual_key);
  }
}

void GtkKeyboard::report_release(UINT virtual_key) {
  if (!virtual_key) return;
  m_delivered();
  input::key(virtual_key, false);
}

void GtkKeyboard::on_commit(GtkIMContext*, const char* text, void* self) {
  auto* me = static_cast<GtkKeyboard*>(self);
  PendingKey* pending = me->m_pending_key;
  if (pending && !pending->reported && pending->virtual_key && pending->plain && pending->plain < 0x80 &&
      single_code_point(text) == pending->plain) {
    // The input method only passed a plain key's own character on: it goes with the key.
    me->report_press(*pending);
    return;
  }
  if (!text || !*text || !g_utf8_validate(text, -1, nullptr)) return;
  me->m_delivered();
  if (pending && pending->plain && single_code_point(text) == pending->plain) {
    // The key's own character that no plain key message gives (a keyboard layout's letter), with
    // the modifiers of its key's press.
    input::character(pending->plain, modifiers_held(pending->modifiers));
    return;
  }
  // What the input method composed, as one result.
  input::composition_result(text);
}

}  // namespace display
