// A move or size of one of our windows that the X window manager runs (_NET_WM_MOVERESIZE, asked
// while the left button is held): the window it moves, the look at the button that its grab hides
// from us, and catching up once it has ended. The window manager's grab takes the release, and
// with it the pointer's news: the end is seen as a motion without the button or a release that
// reached us, another client's grab ending with the button up, a press of ours (the grab would
// have taken it), or the button up at the 50 ms look. A release taken elsewhere is then told
// without a message, and the pointer is reported where it is once the loop has returned.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/display/backend.h"

typedef int gboolean;
typedef void* gpointer;

namespace display {

class GtkTopWindow;

class GtkSystemLoop {
 public:
  // `delivered` marks input handed to display::input (the back end's wait then returns);
  // `x_pointer` is where X has the pointer, nullopt once the display is gone.
  GtkSystemLoop(std::function<void()> delivered, std::function<std::optional<POINT>()> x_pointer);
  ~GtkSystemLoop();
  GtkSystemLoop(const GtkSystemLoop&) = delete;
  GtkSystemLoop& operator=(const GtkSystemLoop&) = delete;

  // The window the X window manager moves or sizes now; 0 when none.
  HWND window() const { return m_window; }
  // Asks the X window manager to move (`edge` 0) or size (a WMSZ_ edge) `window` from the press
  // at `press_time` (0: now); false when it cannot (no X window manager that moves windows, no
  // left button held, no such edge), and the window manager runs the loop itself then.
  bool begin(HWND hwnd, GtkTopWindow& window, POINT screen_point, int edge, std::uint32_t press_time);
  // The loop ended: `pointer_state_then` is the pointer's buttons (GdkModifierType bits) as the
  // event that told of it had them; nullopt when its window went.
  void end(std::optional<unsigned> pointer_state_then);
  // Another client's grab (the X window manager's, while it ran a move) kept the pointer's news
  // from us: a release it took is ours as well, and the pointer is reported where it is now, once
  // a loop that ended with it has returned.
  void catch_up(unsigned pointer_state_then);

  // The events that tell of the loop's end (see the top of this file), with their pointer state.
  void motion(unsigned state);
  void button(bool down, unsigned button, unsigned state);
  void grab_ended(unsigned state);
  // Ends the loop when the button is up now, as the loop's watch does every 50 ms; whether no
  // loop runs then.
  bool end_if_released();

  // The buttons that X says are up are up for our input as well (input::mouse_button_released_unseen).
  static void release_buttons_up_in(unsigned state);
  static void release_unheard_buttons();

 private:
  static gboolean on_watch(gpointer self);
  static gboolean on_pointer_report(gpointer self);

  std::function<void()> m_delivered;
  std::function<std::optional<POINT>()> m_x_pointer;
  HWND m_window = 0;
  unsigned m_watch = 0;           // the look at its button
  unsigned m_pointer_report = 0;  // the pointer's place after it
};

}  // namespace display
