// The keyboard of the GTK back end: the keys of our windows' X key events read in the keyboard's
// layout (gtk_keys), the keys held, and the input method's context that filters them. Each press
// is reported with what it types, as X reads it in its layout, group and level; what the input
// method composes comes as a whole (display::input). The back end hands it its windows' key
// events, focus changes and the caret.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/display/backend.h"

typedef struct _GtkIMContext GtkIMContext;
typedef struct _GdkEventKey GdkEventKey;
typedef struct _GdkWindow GdkWindow;

namespace display {

class GtkKeyboard {
 public:
  // `delivered` marks input handed to display::input (the back end's wait then returns);
  // `display_lost` tells whether the X display has gone (nothing is asked of X then).
  GtkKeyboard(std::function<void()> delivered, std::function<bool()> display_lost);
  ~GtkKeyboard();
  GtkKeyboard(const GtkKeyboard&) = delete;
  GtkKeyboard& operator=(const GtkKeyboard&) = delete;

  // A key event of one of our windows.
  void key(GdkEventKey* event);
  // One of our windows (`window`, its GDK window) gained or lost the keyboard focus; GDK tells one
  // also when another client's grab of the keyboard begins or ends.
  void focus_changed(GdkWindow* window, bool in);
  // Where the input method shows its candidates: the caret in the focused `window`, in its
  // coordinates.
  void set_caret(GdkWindow* window, const RECT& caret);
  // The composition in progress ends (Backend::end_composition), as a GTK text widget that loses
  // the focus ends its own: the input method hears the focus leave and is reset, and takes the
  // focus back at once while a window of ours has the keyboard.
  void end_composition();
  // Brings the key state in line with the keyboard as X has it now (display::input::keyboard_now).
  void read_again();
  // `window` is about to be destroyed: the input method lets go of it when it is its client.
  void window_going(GdkWindow* window);

 private:
  struct PendingKey;
  // The most presses remembered as they first came, for an input method that hands them back.
  static constexpr std::size_t kMostPressesWithInputMethod = 64;

  static void on_commit(GtkIMContext* context, const char* text, void* self);
  void set_client(GdkWindow* window);
  // Whether a press of `keycode` at `time` is one the input method took and hands back now;
  // whether it was a repeat when it first came.
  std::optional<bool> press_handed_back(unsigned keycode, std::uint32_t time);
  // A press, with the modifiers its X event had, and a release as the windows hear them.
  void report_press(PendingKey& press);
  void report_release(UINT virtual_key);

  std::function<void()> m_delivered;
  std::function<bool()> m_display_lost;
  GtkIMContext* m_im = nullptr;
  GdkWindow* m_client = nullptr;  // the input method's client window: the focused one of ours
  GdkWindow* m_focused = nullptr;  // the window of ours that has the keyboard focus, if one has
  // The keys held, by X key code, as their presses reached us: a press of one held is a repeat.
  std::bitset<256> m_held;
  // The X server's time of each key's last release that the windows heard of.
  std::array<std::uint32_t, 256> m_released_at{};
  // The presses the input method took, as they first came, while it may hand them back.
  struct FirstPress {
    unsigned keycode = 0;
    std::uint32_t time = 0;
    bool repeat = false;
  };
  std::deque<FirstPress> m_first_presses;
  // The key being filtered through the input method, while its "commit" may come.
  struct PendingKey {
    unsigned keycode = 0;
    UINT virtual_key = 0;
    bool repeat = false;
    char32_t plain = 0;  // what X read for it (typed_character), 0 for nothing
    unsigned modifiers = 0;  // its X event's modifiers: those held as it went down
    std::uint32_t time = 0;  // the X server's time of its event
    bool reported = false;
  };
  PendingKey* m_pending_key = nullptr;
};

}  // namespace display
