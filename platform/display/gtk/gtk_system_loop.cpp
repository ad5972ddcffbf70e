#include "platform/display/gtk/gtk_system_loop.h"

#include <utility>

#include "platform/display/gtk/gtk_top_window.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace display {

namespace {

// Windows' WMSZ_ edges to GDK's.
bool edge_of(int wmsz, GdkWindowEdge* edge) {
  static constexpr GdkWindowEdge kEdges[] = {
      GDK_WINDOW_EDGE_WEST,       GDK_WINDOW_EDGE_EAST,       GDK_WINDOW_EDGE_NORTH,
      GDK_WINDOW_EDGE_NORTH_WEST, GDK_WINDOW_EDGE_NORTH_EAST, GDK_WINDOW_EDGE_SOUTH,
      GDK_WINDOW_EDGE_SOUTH_WEST, GDK_WINDOW_EDGE_SOUTH_EAST};
  if (wmsz < 1 || wmsz > 8) return false;
  *edge = kEdges[wmsz - 1];
  return true;
}

// The pointer's buttons (and the keyboard's modifiers) as X has them now.
GdkModifierType pointer_state() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkModifierType mask{};
  gdk_window_get_device_position(gdk_get_default_root_window(), gdk_seat_get_pointer(seat), nullptr,
                                 nullptr, &mask);
  return mask;
}

bool left_button_down() { return (pointer_state() & GDK_BUTTON1_MASK) != 0; }

}  // namespace

GtkSystemLoop::GtkSystemLoop(std::function<void()> delivered, std::function<std::optional<POINT>()> x_pointer)
    : m_delivered(std::move(delivered)), m_x_pointer(std::move(x_pointer)) {}

GtkSystemLoop::~GtkSystemLoop() {
  if (m_watch) g_source_remove(m_watch);
  if (m_pointer_report) g_source_remove(m_pointer_report);
}

bool GtkSystemLoop::begin(HWND hwnd, GtkTopWindow& window, POINT screen_point, int edge, std::uint32_t press_time) {
  // Without an X window manager that moves windows for us (as under Xvfb), the window manager
  // runs the loop itself from the mouse input, which the press's implicit grab keeps sending.
  GdkScreen* screen = gtk_widget_get_screen(window.widget());
  if (!gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_MOVERESIZE"))) {
    return false;
  }
  GdkWindowEdge gdk_edge{};
  if (edge != 0 && !edge_of(edge, &gdk_edge)) return false;
  // The X window manager's drag follows a held button; a loop started otherwise (from the
  // keyboard) stays the window manager's own.
  if (!left_button_down()) return false;
  guint32 time = press_time ? press_time : GDK_CURRENT_TIME;
  if (edge == 0) {
    gtk_window_begin_move_drag(GTK_WINDOW(window.widget()), 1, screen_point.x, screen_point.y, time);
  } else {
    gtk_window_begin_resize_drag(GTK_WINDOW(window.widget()), gdk_edge, 1, screen_point.x, screen_point.y, time);
  }
  m_window = hwnd;
  // The X window manager's grab hides the release from us: watch the button as well.
  m_watch = g_timeout_add(50, on_watch, this);
  return true;
}

void GtkSystemLoop::release_unheard_buttons() { release_buttons_up_in(pointer_state()); }

void GtkSystemLoop::release_buttons_up_in(unsigned state) {
  static constexpr std::pair<GdkModifierType, input::Button> kButtons[] = {
      {GDK_BUTTON1_MASK, input::Button::Left},
      {GDK_BUTTON2_MASK, input::Button::Middle},
      {GDK_BUTTON3_MASK, input::Button::Right},
  };
  for (const auto& [mask, button] : kButtons) {
    if (!(state & mask)) input::mouse_button_released_unseen(button);
  }
}

void GtkSystemLoop::motion(unsigned state) {
  if (m_window && !(state & GDK_BUTTON1_MASK)) end(state);
  // A release that another client's grab took shows in the next motion's buttons.
  release_buttons_up_in(state);
}

void GtkSystemLoop::button(bool down, unsigned button, unsigned state) {
  // A press that reaches us ends the X window manager's move, whose grab would have taken it:
  // the release it took may not show yet (the loop's watch looks at the buttons now and
  // then), and this press may start the next drag. A press's state is the one before it, as
  // a release's is, which had the button down.
  if (m_window) end(down ? state : state & ~(GDK_BUTTON1_MASK << (button - 1)));
}

void GtkSystemLoop::grab_ended(unsigned state) {
  if (m_window) {
    end(state);
  } else {
    catch_up(state);
  }
}

gboolean GtkSystemLoop::on_watch(gpointer self) {
  auto* me = static_cast<GtkSystemLoop*>(self);
  // The running watch is not removed by the end.
  const guint watch = std::exchange(me->m_watch, 0);
  if (me->end_if_released()) return G_SOURCE_REMOVE;
  me->m_watch = watch;
  return G_SOURCE_CONTINUE;
}

bool GtkSystemLoop::end_if_released() {
  if (!m_window) return true;
  const GdkModifierType state = pointer_state();
  if (state & GDK_BUTTON1_MASK) return false;
  end(state);
  return true;
}

void GtkSystemLoop::end(std::optional<unsigned> pointer_state_then) {
  HWND hwnd = m_window;
  if (!hwnd) return;
  m_window = 0;
  if (m_watch) g_source_remove(m_watch);
  m_watch = 0;
  m_delivered();
  if (pointer_state_then) catch_up(*pointer_state_then);
  input::system_loop_ended(hwnd);
}

void GtkSystemLoop::catch_up(unsigned pointer_state_then) {
  // Without the release, the button would stay down for our input until the next press ended:
  // the window's next press would look like the same drag going on. The buttons are the ones the
  // event that ended the loop had: a press that came after it is told in its own turn.
  release_buttons_up_in(pointer_state_then);
  // A motion in the loop's own turn goes to the handler still inside it, which records the button
  // that started the drag after the loop returns: the pointer is reported once it has, before
  // any other event of the display (a next press) comes in.
  if (!m_pointer_report) {
    m_pointer_report = g_idle_add_full(G_PRIORITY_HIGH, on_pointer_report, this, nullptr);
  }
}

gboolean GtkSystemLoop::on_pointer_report(gpointer self) {
  auto* me = static_cast<GtkSystemLoop*>(self);
  me->m_pointer_report = 0;
  if (const std::optional<POINT> pointer = me->m_x_pointer()) {
    me->m_delivered();
    input::mouse_move(*pointer);
  }
  return G_SOURCE_REMOVE;
}

}  // namespace display
