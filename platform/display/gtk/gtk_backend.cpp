#include "platform/display/gtk/gtk_backend.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>

#include "platform/display/gtk/gtk_desktop.h"
#include "platform/display/gtk/gtk_keys.h"
#include "platform/display/gtk/gtk_system_loop.h"
#include "platform/win/gdi_detail.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Xlib names a query class so; ours is the cursor shape of backend.h.
#undef CursorShape

namespace display {

namespace {

constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr DWORD kAcceptFiles = 0x00000010;  // WS_EX_ACCEPTFILES, set by DragAcceptFiles

POINT root_point(double x, double y) {
  return POINT{static_cast<win::LONG>(x < 0 ? x - 0.5 : x + 0.5), static_cast<win::LONG>(y < 0 ? y - 0.5 : y + 0.5)};
}

}  // namespace

struct GtkBackend::WorkAreaFilter {
  static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    const auto* event = static_cast<const XEvent*>(xevent);
    static const Atom work_area = XInternAtom(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), "_NET_WORKAREA", False);
    if (event->type == PropertyNotify && event->xproperty.atom == work_area) {
      static_cast<GtkBackend*>(self)->screen_changed(true);
    }
    return GDK_FILTER_CONTINUE;
  }
};

std::unique_ptr<Backend> create_gtk_backend() { return GtkBackend::open(); }

void use_x11_only() {
  static const bool told = (gdk_set_allowed_backends("x11"), true);
  (void)told;
}

std::unique_ptr<GtkBackend> GtkBackend::open() {
  use_x11_only();
  // Nothing here draws with OpenGL, and GDK's look for OpenGL visuals at start-up loads the
  // system's OpenGL driver (a software one on a display without a GPU: some 45 MB resident) the
  // first time a program starts on the display. GDK reads the setting once, at its start: the
  // programs the back end opens (a link's browser) get the environment as it was.
  const bool own_gl_setting = g_getenv("GDK_GL") == nullptr;
  if (own_gl_setting) g_setenv("GDK_GL", "disable", TRUE);
  const bool started = gtk_init_check(nullptr, nullptr);
  if (own_gl_setting) g_unsetenv("GDK_GL");
  if (!started) return nullptr;
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display)) return nullptr;
  std::unique_ptr<GtkBackend> backend(new GtkBackend());
  backend->m_display_name = gdk_display_get_name(gdk_display);
  backend->m_screen = backend->screen_size();
  // GDK's own answer to a broken X connection ends the process at once, without a word. Ours lets
  // Xlib mark the display dead and go on, so that the program closes its own way.
  XSetIOErrorHandler(on_x_io_error);
  XSetIOErrorExitHandler(GDK_DISPLAY_XDISPLAY(gdk_display), on_x_io_exit, backend.get());
  GdkScreen* screen = gdk_screen_get_default();
  g_signal_connect(screen, "size-changed", G_CALLBACK(on_screen_changed), backend.get());
  g_signal_connect(screen, "monitors-changed", G_CALLBACK(on_screen_changed), backend.get());
  GdkWindow* root = gdk_get_default_root_window();
  gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, WorkAreaFilter::filter, backend.get());
  return backend;
}

int GtkBackend::on_x_io_error(Display*) { return 0; }

void GtkBackend::on_x_io_exit(Display*, void* self) { static_cast<GtkBackend*>(self)->m_lost = true; }

WaitResult GtkBackend::wait_without_display(int timeout_ms, int wake_fd) {
  if (!m_lost_reported) {
    m_lost_reported = true;
    std::fprintf(stderr, "velmora: lost the X display %s (its X server ended or the connection broke); closing\n",
                 m_display_name.c_str());
    std::fflush(stderr);
    input::display_lost();
    return WaitResult::Input;
  }
  pollfd wake{wake_fd, POLLIN, 0};
  return ::poll(&wake, wake_fd >= 0 ? 1 : 0, timeout_ms) > 0 ? WaitResult::Woken : WaitResult::Timeout;
}

GtkBackend::GtkBackend() = default;

GtkBackend::~GtkBackend() {
  // The display outlives the back end: its answer to a broken connection is Xlib's own again.
  XSetIOErrorExitHandler(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), nullptr, nullptr);
  g_signal_handlers_disconnect_by_data(gdk_screen_get_default(), this);
  gdk_window_remove_filter(gdk_get_default_root_window(), WorkAreaFilter::filter, this);
  if (m_screen_news) g_source_remove(m_screen_news);
  if (m_left_idle) g_source_remove(m_left_idle);
  if (m_focus_idle) g_source_remove(m_focus_idle);
  if (m_place_check) g_source_remove(m_place_check);
  m_tray_icons.clear();
  m_tray_hosts.reset();
  for (const auto& [hwnd, window] : m_windows) m_keyboard.window_going(window->gdk_window());
  m_windows.clear();
  if (m_cursor) g_object_unref(m_cursor);
  // What we put on the clipboard stays for other programs when a clipboard manager keeps it.
  if (!m_lost) gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

SIZE GtkBackend::screen_size() const {
  if (m_lost) return m_screen;
  GdkWindow* root = gdk_get_default_root_window();
  return SIZE{gdk_window_get_width(root), gdk_window_get_height(root)};
}

RECT GtkBackend::work_area() const { return monitors().front().work_area; }

std::vector<Monitor> GtkBackend::monitors() const {
  const SIZE size = screen_size();
  const RECT screen{0, 0, size.cx, size.cy};
  if (m_lost) return {Monitor{screen, screen}};
  const auto rect_of = [](const GdkRectangle& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; };
  const auto cut = [](const RECT& a, const RECT& b) {
    const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    return both.left < both.right && both.top < both.bottom ? std::optional<RECT>(both) : std::nullopt;
  };
  GdkDisplay* gdk_display = gdk_display_get_default();
  GdkMonitor* primary = gdk_display_get_primary_monitor(gdk_display);
  std::vector<Monitor> found;
  for (int i = 0, n = gdk_display_get_n_monitors(gdk_display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(gdk_display, i);
    GdkRectangle geometry{};
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &geometry);
    // The monitor's work area: _NET_WORKAREA of the X window manager, the whole monitor without one.
    gdk_monitor_get_workarea(monitor, &area);
    const std::optional<RECT> rect = cut(rect_of(geometry), screen);
    if (!rect) continue;
    const Monitor made{*rect, cut(rect_of(area), *rect).value_or(*rect)};
    if (monitor == primary) {
      found.insert(found.begin(), made);
    } else {
      found.push_back(made);
    }
  }
  if (found.empty()) found.push_back(Monitor{screen, screen});
  return found;
}

void GtkBackend::on_screen_changed(GdkScreen*, gpointer self) { static_cast<GtkBackend*>(self)->screen_changed(false); }

void GtkBackend::screen_changed(bool work_area) {
  if (m_lost) return;
  m_screen_changed_at = g_get_monotonic_time();
  if (!work_area && has_window_manager()) {
    // The window manager makes the work area anew on the new screen: the news waits for it.
    if (m_screen_news == 0) m_screen_news = g_timeout_add(kWorkAreaWaitMs, on_screen_news, this);
    return;
  }
  if (m_screen_news != 0) g_source_remove(m_screen_news);
  m_screen_news = g_idle_add(on_screen_news, this);
}

gboolean GtkBackend::on_screen_news(gpointer self) {
  auto* backend = static_cast<GtkBackend*>(self);
  backend->m_screen_news = 0;
  if (backend->m_lost) return G_SOURCE_REMOVE;
  backend->m_screen = backend->screen_size();
  // A move of the X window manager's whose button is up already is over before the windows look
  // at their places on the new screen: the window manager's own move of a window off it, which
  // can come after, is no longer taken for the user's (it would undo the windows' places).
  backend->m_loop.end_if_released();
  backend->delivered();
  input::display_changed();
  return G_SOURCE_REMOVE;
}

GtkTopWindow* GtkBackend::top_window(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : it->second.get();
}

GtkTopWindow& GtkBackend::make_window(const WindowState& state) {
  auto window = std::make_unique<GtkTopWindow>(state.hwnd, state.layered, window_kind(state));
  GtkWidget* widget = window->widget();
  static constexpr const char* kSignals[] = {
      "motion-notify-event", "button-press-event", "button-release-event", "scroll-event",
      "enter-notify-event",  "leave-notify-event", "key-press-event",      "key-release-event",
      "focus-in-event",      "focus-out-event",    "delete-event",         "configure-event",
      "window-state-event",  "map-event",
  };
  for (const char* signal : kSignals) g_signal_connect(widget, signal, G_CALLBACK(on_event), this);
  g_signal_connect(widget, "drag-data-received", G_CALLBACK(on_drop), this);
  if (m_cursor) window->set_cursor(m_cursor);
  GtkTopWindow& made = *window;
  m_windows[state.hwnd] = std::move(window);
  return made;
}

void GtkBackend::apply(GtkTopWindow& window, const WindowState& state) {
  window.set_tool_window(state.tool_window);
  window.set_no_activate(state.no_activate);
  window.set_topmost(state.topmost);
  window.set_click_through(state.click_through);
  window.set_owner(top_window(state.owner));
  window.set_accepts_files((state.ex_style & kAcceptFiles) != 0);
  window.set_title(state.title_utf8);
  window.set_shape(state.region);
  window.set_user_sizable(user_sizable(state));
  window.place(state.rect);
  // A move asked for now puts off the comparison with the X server until it is there too.
  if (m_place_check) check_places_later();
  // The window manager decides activation: a window it showed without activation (SW_SHOWNA)
  // must not take the focus by being mapped; the others get it through sync_activation.
  // Without an X window manager nothing would iconify the window: a minimized window is hidden.
  bool minimized = state.show_state == kShowMinimized;
  bool shown = state.visible && !(minimized && !has_window_manager());
  bool was_shown = window.visible();
  window.set_visible(shown, state.activate_on_show && !state.no_activate && state.hwnd == m_active);
  if (shown) {
    window.set_minimized(minimized);
    window.set_maximized(state.show_state == kShowMaximized);
  }
  // X maps a window on top of its siblings: put it back in the window manager's order.
  if (shown && !was_shown) {
    restack(m_order);
    // Activated before it was mapped: the focus can come now.
    if (state.hwnd == m_active) {
      m_x_active = 0;
      sync_activation();
    }
  }
}

void GtkBackend::window_created(const WindowState& state) {
  if (m_lost) return;
  m_states[state.hwnd] = state;
  apply(make_window(state), state);
}

void GtkBackend::window_changed(const WindowState& state, std::uint32_t) {
  if (m_lost) return;
  auto old = m_states.find(state.hwnd);
  GtkTopWindow* window = top_window(state.hwnd);
  if (!window || old == m_states.end()) {
    window_created(state);
    return;
  }
  if (old->second.layered != state.layered || window->kind() != window_kind(state)) {
    // The visual, and whether the X window manager manages the window, are chosen when an X window
    // is made: a new one with the same pixels.
    win::detail::OwnedImage image = window->image();
    unlink_owned(window);
    m_keyboard.window_going(window->gdk_window());
    m_windows.erase(state.hwnd);
    window = &make_window(state);
    if (image.width > 0) window->present(image);
    for (const auto& [owned, owned_state] : m_states) {
      GtkTopWindow* other = top_window(owned);
      if (other && owned_state.owner == state.hwnd) other->set_owner(window);
    }
  }
  old->second = state;
  apply(*window, state);
}

void GtkBackend::unlink_owned(GtkTopWindow* gone) {
  if (!gone) return;
  for (auto& [other, window] : m_windows) {
    if (window->owner() == gone) window->set_owner(nullptr);
  }
}

void GtkBackend::window_destroyed(HWND hwnd) {
  if (m_loop.window() == hwnd) m_loop.end(std::nullopt);
  unlink_owned(top_window(hwnd));
  if (m_focus_left == hwnd) m_focus_left = 0;
  // An icon goes with the window it reports to.
  if (std::erase_if(m_tray_icons, [hwnd](const auto& entry) { return entry.first.first == hwnd; }) > 0) {
    forget_tray_hosts_without_icons();
  }
  if (GtkTopWindow* window = top_window(hwnd)) m_keyboard.window_going(window->gdk_window());
  m_windows.erase(hwnd);
  m_states.erase(hwnd);
}

bool GtkBackend::set_clipboard_text(const std::string& ansi) { return !m_lost && display::set_clipboard_text(ansi); }

std::optional<std::string> GtkBackend::clipboard_text() {
  if (m_lost) return std::nullopt;
  return display::clipboard_text();
}

void GtkBackend::set_caret(HWND hwnd, const RECT& caret) {
  if (m_lost) return;
  GtkTopWindow* window = top_window(hwnd);
  if (!window || !window->gdk_window()) return;
  m_keyboard.set_caret(window->gdk_window(), caret);
}

void GtkBackend::end_composition() {
  if (!m_lost) m_keyboard.end_composition();
}

bool GtkBackend::set_tray_icon(const TrayIcon& icon, std::uint32_t changes) {
  GtkTrayIcon* tray = tray_icon(icon.owner, icon.id, false);
  if (!tray) {
    // The first icon: notification areas followed for nothing until now are followed anew.
    forget_tray_hosts_without_icons();
    // A new icon is made only where a notification area can show it: a program tries again while
    // none can, and an icon made and dropped on each try would cost a status icon each time.
    if (!tray_hosts().can_show()) {
      tray_hosts().note_refused();
      return false;
    }
    tray = tray_icon(icon.owner, icon.id, true);
  }
  if (changes & kTrayMessage) tray->set_callback_message(icon.callback_message);
  if ((changes & kTrayImage) && icon.image) tray->set_image(*icon.image);
  if (changes & kTrayTip) tray->set_tip(icon.tip);
  if (changes & kTrayBalloon) tray->show_balloon(icon.balloon_title, icon.balloon_text, icon.balloon_timeout_ms);
  if (tray_hosts().can_show()) {
    m_tray_showed = true;
    return true;
  }
  // The icon stays, to be shown when a notification area comes; that one is news then.
  tray_hosts().note_refused();
  return false;
}

void GtkBackend::check_tray_gone() {
  if (!m_tray_showed || m_tray_icons.empty() || tray_hosts().can_show()) return;
  // The icons stay: the X tray or the watcher that comes back takes them and is news then.
  m_tray_showed = false;
  delivered();
  input::tray_gone();
}

std::optional<std::string> GtkBackend::choose_file_to_open(const OpenFileRequest& request) {
  if (m_lost) return std::nullopt;
  std::string chosen = display::choose_file_to_open(request.owner, request.title, request.filters,
                                                    request.filter_index, request.folder);
  if (chosen.empty()) return std::nullopt;
  return chosen;
}

std::optional<COLORREF> GtkBackend::choose_colour(HWND owner, COLORREF initial, std::array<COLORREF, 16>&) {
  if (m_lost) return std::nullopt;
  // GTK's chooser keeps its own custom colours.
  return display::choose_colour(owner, initial);
}

bool GtkBackend::open_link(const std::string& ansi_url) { return display::open_link(ansi_url); }

TrayHosts& GtkBackend::tray_hosts() {
  if (!m_tray_hosts) {
    auto follow = [this] {
      for (auto& [key, icon] : m_tray_icons) icon->follow(m_tray_hosts->route());
      check_tray_gone();
    };
    m_tray_hosts = std::make_unique<TrayHosts>(follow, [this] {
      delivered();
      input::tray_appeared();
    });
  }
  return *m_tray_hosts;
}

GtkTrayIcon* GtkBackend::tray_icon(HWND owner, UINT id, bool create) {
  auto key = std::make_pair(owner, id);
  auto it = m_tray_icons.find(key);
  if (it != m_tray_icons.end()) return it->second.get();
  if (!create) return nullptr;
  auto post = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    input::tray_icon_mouse(static_cast<UINT>(lparam));
    win::PostMessageA(hwnd, message, wparam, lparam);
  };
  // A click that a StatusNotifierItem host reports carries its own point: the program reads it
  // as the pointer's, as it reads a click's in the X tray. Nothing on the screen moves.
  auto pointer_at = [this](POINT point) {
    win::detail::WindowManager::instance().input().set_cursor_pos(point);
    if (const std::optional<POINT> x_pointer = x_pointer_position()) m_host_point = HostPoint{point, *x_pointer};
  };
  TrayRoute route = tray_hosts().route();
  auto x_tray_news = [this](GtkTrayIcon::XTrayNews news) {
    if (news == GtkTrayIcon::XTrayNews::Lost) {
      check_tray_gone();
      return;
    }
    delivered();
    input::tray_appeared();
  };
  auto icon = std::make_unique<GtkTrayIcon>(owner, id, post, x_tray_news, pointer_at, route);
  return (m_tray_icons[key] = std::move(icon)).get();
}

bool GtkBackend::delete_tray_icon(HWND owner, UINT id) {
  if (m_tray_icons.erase(std::make_pair(owner, id)) == 0) return false;
  forget_tray_hosts_without_icons();
  return true;
}

void GtkBackend::forget_tray_hosts_without_icons() {
  if (!m_tray_icons.empty()) return;
  // Nothing to show: the first icon to come follows the notification areas anew, on the session
  // bus there is then (the one followed until now may have ended with its session).
  m_tray_hosts.reset();
  m_tray_showed = false;
}

bool GtkBackend::has_window_manager() const {
  return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                             gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

void GtkBackend::restack(const std::vector<HWND>& top_to_bottom) {
  if (m_lost) return;
  if (&top_to_bottom != &m_order) m_order = top_to_bottom;
  // From the bottom up, each window just above the one before; the lowest keeps its place among
  // the other programs' windows. The windows no X window manager manages come after: a shadow
  // directly below its owner, where it can cover nothing of it, the others above every window.
  GtkTopWindow* below = nullptr;
  std::vector<GtkTopWindow*> unmanaged;
  for (auto it = top_to_bottom.rbegin(); it != top_to_bottom.rend(); ++it) {
    GtkTopWindow* window = top_window(*it);
    if (!window || !window->gdk_window() || !gtk_widget_get_visible(window->widget())) continue;
    if (window->kind() != WindowKind::Application) {
      unmanaged.push_back(window);
      continue;
    }
    if (below) window->restack_above(below);
    below = window;
  }
  for (GtkTopWindow* window : unmanaged) {
    if (window->kind() == WindowKind::Ornament) {
      window->raise_unmanaged();
    } else if (window->owner()) {
      window->stack_below(*window->owner());
    }
  }
}

void GtkBackend::present(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha,
                         const RECT& changed) {
  GtkTopWindow* window = top_window(hwnd);
  if (!window || m_lost) return;
  window->present(image, constant_alpha, changed);
}

void GtkBackend::present_parts(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha,
                               const RECT& changed, std::span<const RECT> parts) {
  GtkTopWindow* window = top_window(hwnd);
  if (!window || m_lost) return;
  window->present(image, constant_alpha, changed, parts);
}

void GtkBackend::set_cursor(const CursorImage& cursor) {
  if (m_lost) return;
  GdkCursor* made = cursor.image ? cursor_from_image(*cursor.image, cursor.hot_spot)
                                 : standard_cursor(static_cast<int>(cursor.shape));
  if (!made) made = standard_cursor(static_cast<int>(CursorShape::Arrow));
  if (m_cursor) g_object_unref(m_cursor);
  m_cursor = made;
  for (auto& [hwnd, window] : m_windows) window->set_cursor(m_cursor);
}

std::optional<POINT> GtkBackend::x_pointer_position() const {
  if (m_lost) return std::nullopt;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return std::nullopt;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return POINT{x, y};
}

std::optional<POINT> GtkBackend::pointer_position() {
  const std::optional<POINT> x_pointer = x_pointer_position();
  if (m_host_point && x_pointer && *x_pointer == m_host_point->x_pointer) return m_host_point->host;
  m_host_point.reset();
  return x_pointer;
}

void GtkBackend::move_pointer(POINT screen) {
  if (m_lost) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer) gdk_device_warp(pointer, gdk_screen_get_default(), screen.x, screen.y);
}

bool GtkBackend::begin_system_loop(HWND hwnd, POINT screen_point, int edge) {
  if (m_lost) return false;
  GtkTopWindow* window = top_window(hwnd);
  if (!window || !window->gdk_window()) return false;
  return m_loop.begin(hwnd, *window, screen_point, edge, m_last_press_time);
}

void GtkBackend::release_unheard_buttons() { GtkSystemLoop::release_unheard_buttons(); }

void GtkBackend::activation_changed(HWND active) {
  // A window activated after the X focus left one of ours (a menu opened from the notification
  // area's icon once the user went to another desktop) is active: the look at where that focus
  // went is over, and does not take its activation away.
  if (m_focus_idle != 0 && active != 0) {
    g_source_remove(m_focus_idle);
    m_focus_idle = 0;
    m_focus_left = 0;
  }
  m_active = active;
  if (!m_lost) sync_activation();
}

void GtkBackend::sync_activation() {
  HWND active = m_active;
  if (active == m_x_active) return;
  m_x_active = active;
  GtkTopWindow* window = top_window(active);
  // Without an X window manager the X focus follows the pointer; nothing to ask for.
  if (!window || !window->gdk_window() || !window->visible() || !has_window_manager()) return;
  window->take_focus(m_last_input_time ? m_last_input_time : GDK_CURRENT_TIME);
}

WaitResult GtkBackend::wait(int timeout_ms, int wake_fd) {
  if (m_lost) return wait_without_display(timeout_ms, wake_fd);
  m_delivered = false;
  gint64 deadline = timeout_ms < 0 ? -1 : g_get_monotonic_time() + gint64{timeout_ms} * 1000;
  for (int round = 0;; ++round) {
    int remaining = -1;
    if (deadline >= 0) {
      gint64 left = deadline - g_get_monotonic_time();
      remaining = left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
    }
    const Iteration iteration = iterate(remaining, wake_fd);
    if (m_lost) return wait_without_display(timeout_ms, wake_fd);
    if (m_delivered) return WaitResult::Input;
    if (iteration.woken) return WaitResult::Woken;
    // A wait whose time is up ends: another iteration would only poll again without waiting.
    if (timeout_ms > 0 && g_get_monotonic_time() >= deadline) return WaitResult::Timeout;
    // Redraws and other events that bring no input: a wait goes on for the rest of its time, a
    // look while its iterations find something to run. One that ran nothing found all there was:
    // asking GLib whether more is pending would only poll once more.
    if (remaining == 0 && (timeout_ms != 0 || round > 64 || !iteration.dispatched)) return WaitResult::Timeout;
  }
}

GtkBackend::Iteration GtkBackend::iterate(int timeout_ms, int wake_fd) {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) {
    // GLib's loop belongs to another thread: only the wake-up can end this wait.
    GPollFD wake{wake_fd, G_IO_IN, 0};
    return Iteration{.woken = wake_fd >= 0 && g_poll(&wake, 1, timeout_ms) > 0 && (wake.revents & G_IO_IN)};
  }
  gint priority = 0;
  const bool ready = g_main_context_prepare(context, &priority);
  gint glib_timeout = -1;
  if (m_fds.size() < 16) m_fds.resize(16);
  gint count = 0;
  while ((count = g_main_context_query(context, priority, &glib_timeout, m_fds.data(),
                                       static_cast<gint>(m_fds.size()))) > static_cast<gint>(m_fds.size())) {
    m_fds.resize(static_cast<std::size_t>(count));
  }
  int timeout = glib_timeout;
  if (timeout_ms >= 0 && (timeout < 0 || timeout_ms < timeout)) timeout = timeout_ms;
  std::vector<GPollFD> polled(m_fds.begin(), m_fds.begin() + count);
  if (wake_fd >= 0) polled.push_back(GPollFD{wake_fd, G_IO_IN, 0});
  if (ready && timeout_ms == 0) {
    // A look with a source ready already (events Xlib has read, as a flush reads them) runs it
    // without a poll, which would only tell of the descriptors: the look's next iteration asks.
    for (GPollFD& fd : polled) fd.revents = 0;
  } else {
    g_main_context_get_poll_func(context)(polled.data(), static_cast<guint>(polled.size()), timeout);
  }
  Iteration seen{.woken = wake_fd >= 0 && (polled.back().revents & G_IO_IN)};
  std::copy(polled.begin(), polled.begin() + count, m_fds.begin());
  seen.dispatched = g_main_context_check(context, priority, m_fds.data(), count);
  if (seen.dispatched) g_main_context_dispatch(context);
  g_main_context_release(context);
  return seen;
}

gboolean GtkBackend::on_event(GtkWidget* widget, GdkEvent* event, gpointer self) {
  auto* me = static_cast<GtkBackend*>(self);
  HWND hwnd = GtkTopWindow::hwnd_of(widget);
  switch (event->type) {
    case GDK_MOTION_NOTIFY: return me->on_motion(event->motion);
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: return me->on_button(event->button);
    case GDK_SCROLL: return me->on_scroll(event->scroll);
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY: return me->on_crossing(event->crossing);
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
      me->m_last_input_time = event->key.time;
      me->m_keyboard.key(&event->key);
      return TRUE;
    case GDK_FOCUS_CHANGE: return me->on_focus_change(widget, hwnd, event->focus_change.in != 0);
    case GDK_DELETE: return me->on_delete(hwnd);
    case GDK_WINDOW_STATE: return me->on_window_state(hwnd, event->window_state.new_window_state);
    case GDK_MAP: return me->on_map(hwnd);
    case GDK_CONFIGURE: return me->on_configure(hwnd);
    default: return FALSE;
  }
}

gboolean GtkBackend::on_motion(const GdkEventMotion& motion) {
  m_loop.motion(motion.state);
  delivered();
  input::mouse_move(root_point(motion.x_root, motion.y_root));
  return TRUE;
}

gboolean GtkBackend::on_button(const GdkEventButton& event) {
  // Double clicks are the window manager's: GTK's own double presses are left out.
  static constexpr input::Button kButtons[] = {input::Button::Left, input::Button::Middle, input::Button::Right};
  guint button = event.button;
  if (button < 1 || button > 3) return TRUE;
  bool down = event.type == GDK_BUTTON_PRESS;
  if (down) {
    m_last_press_time = event.time;
    // As a double click on a window, one on the icon is two presses with none elsewhere.
    for (auto& [key, icon] : m_tray_icons) icon->forget_press();
  }
  m_last_input_time = event.time;
  m_loop.button(down, button, event.state);
  delivered();
  input::mouse_button(root_point(event.x_root, event.y_root), kButtons[button - 1], down, modifiers_held(event.state));
  return TRUE;
}

gboolean GtkBackend::on_scroll(const GdkEventScroll& scroll) {
  int delta = 0;
  if (scroll.direction == GDK_SCROLL_UP) delta = 120;
  if (scroll.direction == GDK_SCROLL_DOWN) delta = -120;
  if (scroll.direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-scroll.delta_y * 120.0);
  if (delta == 0) return TRUE;
  delivered();
  input::mouse_wheel(root_point(scroll.x_root, scroll.y_root), delta, modifiers_held(scroll.state));
  return TRUE;
}

gboolean GtkBackend::on_crossing(const GdkEventCrossing& crossing) {
  // Another client's grab ended (the X window manager's move, most often): a release it took
  // is told, and the pointer where it is now. Our own ungrab, as the window manager's move
  // begins, leaves the button down: the move goes on.
  if (crossing.mode == GDK_CROSSING_UNGRAB && !(crossing.state & GDK_BUTTON1_MASK)) m_loop.grab_ended(crossing.state);
  if (crossing.detail == GDK_NOTIFY_INFERIOR) return FALSE;
  if (crossing.type == GDK_ENTER_NOTIFY) {
    if (m_left_idle) g_source_remove(m_left_idle);
    m_left_idle = 0;
  } else if (crossing.mode == GDK_CROSSING_NORMAL && !m_left_idle) {
    // Left this window: whether it went to another of ours shows once pending events are in.
    m_left_idle = g_idle_add(on_left_idle, this);
  }
  return FALSE;
}

gboolean GtkBackend::on_focus_change(GtkWidget* widget, HWND hwnd, bool in) {
  m_keyboard.focus_changed(gtk_widget_get_window(widget), in);
  // With an X window manager, the user activates windows through it too (a click on the
  // taskbar, a key that switches windows). Without one the focus merely follows the pointer,
  // and activation stays the window manager's own, as on the headless desktop.
  if (hwnd && has_window_manager()) {
    if (in) {
      m_focus_left = 0;
      m_x_active = hwnd;
      delivered();
      input::activated(hwnd, true);
    } else if (!m_focus_idle) {
      // Whether the focus went to another of ours shows once pending events are in.
      m_focus_left = hwnd;
      m_focus_idle = g_idle_add(on_focus_idle, this);
    }
  }
  return FALSE;
}

gboolean GtkBackend::on_delete(HWND hwnd) {
  delivered();
  input::close_requested(hwnd);
  return TRUE;  // the window manager decides whether it closes
}

gboolean GtkBackend::on_window_state(HWND hwnd, unsigned new_window_state) {
  // The user minimized, maximized or restored the window through the X window manager: the
  // window hears it as the system command it would get on Windows, and the window manager's
  // answer comes back here as the mirrored state.
  auto state = m_states.find(hwnd);
  if (state == m_states.end() || !has_window_manager()) return FALSE;
  const unsigned now = new_window_state;
  int x_show = (now & GDK_WINDOW_STATE_ICONIFIED)   ? kShowMinimized
               : (now & GDK_WINDOW_STATE_MAXIMIZED) ? kShowMaximized
                                                    : 1;
  if (x_show == state->second.show_state || !state->second.visible) return FALSE;
  WPARAM command = x_show == kShowMinimized   ? win::SC_MINIMIZE
                   : x_show == kShowMaximized ? win::SC_MAXIMIZE
                                              : win::SC_RESTORE;
  delivered();
  win::PostMessageA(hwnd, win::WM_SYSCOMMAND, command, 0);
  return FALSE;
}

gboolean GtkBackend::on_map(HWND hwnd) {
  // The X window manager framed and stacked the window only now: its shadow goes below it again.
  if (hwnd && top_window(hwnd) && top_window(hwnd)->kind() == WindowKind::Application) restack(m_order);
  return FALSE;
}

gboolean GtkBackend::on_configure(HWND hwnd) {
  // Only moves and sizes that the X window manager makes are news to our window manager: those
  // of a move it runs at once, the others once the X side is quiet (see check_places).
  if (hwnd && hwnd == m_loop.window()) {
    report_place(hwnd);
  } else if (hwnd) {
    check_places_later();
  }
  return FALSE;
}

bool GtkBackend::report_place(HWND hwnd) {
  GtkTopWindow* window = top_window(hwnd);
  std::optional<RECT> place = window ? window->x_place() : std::nullopt;
  if (!place || *place == window->rect()) return false;
  delivered();
  input::window_moved(hwnd, *place);
  // The X window manager moved the window by itself on a screen that has just changed, perhaps
  // after the windows placed themselves on it: they hear of the change again and look at their
  // places anew. (A move the user runs through it is the user's.)
  const gint64 late = gint64{kWorkAreaWaitMs + kLateMoveMs} * 1000;
  const bool after_change = m_screen_changed_at != 0 && g_get_monotonic_time() - m_screen_changed_at < late;
  if (after_change && hwnd != m_loop.window() && m_screen_news == 0) {
    m_screen_news = g_idle_add(on_screen_news, this);
  }
  return true;
}

void GtkBackend::check_places_later() {
  if (m_place_check) g_source_remove(m_place_check);
  m_place_check = g_timeout_add(kPlaceSettleMs, on_place_check, this);
}

gboolean GtkBackend::on_place_check(gpointer self) {
  auto* me = static_cast<GtkBackend*>(self);
  me->m_place_check = 0;
  std::vector<HWND> shown;
  for (const auto& [hwnd, window] : me->m_windows) {
    if (window->visible()) shown.push_back(hwnd);
  }
  // A report moves the window in our window manager, which may change or destroy others. A
  // window whose place asked for is still on its way is looked at again later: the X server's
  // place is then the old one, and reporting it would undo the move asked for.
  bool pending = false;
  for (HWND hwnd : shown) {
    GtkTopWindow* window = me->top_window(hwnd);
    if (!window) continue;
    if (window->place_pending()) {
      pending = true;
    } else {
      me->report_place(hwnd);
    }
  }
  if (pending) me->check_places_later();
  return G_SOURCE_REMOVE;
}

gboolean GtkBackend::on_left_idle(gpointer self) {
  auto* me = static_cast<GtkBackend*>(self);
  me->m_left_idle = 0;
  me->delivered();
  input::mouse_left_screen();
  return G_SOURCE_REMOVE;
}

bool GtkBackend::x_focus_is_ours() const {
  if (m_lost) return false;
  GdkDisplay* display = gdk_display_get_default();
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  Window focus = None;
  int revert = 0;
  gdk_x11_display_error_trap_push(display);
  XGetInputFocus(x, &focus, &revert);
  // GDK gives a top-level window's focus to a child of its own.
  Window parent = None;
  if (focus != None && focus != PointerRoot) {
    Window root = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, focus, &root, &parent, &children, &count) != 0 && children) XFree(children);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  if (focus == None || focus == PointerRoot) return false;
  for (const auto& [hwnd, window] : m_windows) {
    GdkWindow* gdk = window->gdk_window();
    if (!gdk) continue;
    const Window mine = GDK_WINDOW_XID(gdk);
    if (focus == mine || parent == mine) return true;
  }
  return false;
}

gboolean GtkBackend::on_focus_idle(gpointer self) {
  auto* me = static_cast<GtkBackend*>(self);
  me->m_focus_idle = 0;
  HWND left = me->m_focus_left;
  me->m_focus_left = 0;
  // The focus may have gone to another of ours whose focus-in is still on its way: the X server
  // tells where the focus is now.
  if (left && me->x_focus_is_ours()) return G_SOURCE_REMOVE;
  if (left) {
    // None of our windows has the X focus: none of them is active, whichever the window manager
    // made active last (a menu that took no X focus of its own).
    me->m_x_active = 0;
    me->delivered();
    input::activated(me->m_active ? me->m_active : left, false);
  }
  return G_SOURCE_REMOVE;
}

void GtkBackend::on_drop(GtkWidget* widget, GdkDragContext*, int x, int y, GtkSelectionData* data,
                         unsigned, unsigned, gpointer self) {
  auto* me = static_cast<GtkBackend*>(self);
  HWND hwnd = GtkTopWindow::hwnd_of(widget);
  auto state = me->m_states.find(hwnd);
  if (state == me->m_states.end() || !(state->second.ex_style & kAcceptFiles)) return;
  gchar** uris = gtk_selection_data_get_uris(data);
  std::vector<std::string> paths = paths_from_uris(uris);
  g_strfreev(uris);
  if (paths.empty()) return;
  int origin_x = 0, origin_y = 0;
  if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_get_origin(window, &origin_x, &origin_y);
  me->delivered();
  input::files_dropped(hwnd, POINT{origin_x + x, origin_y + y}, paths);
}

}  // namespace display
