// The GTK 3 display back end: each visible top-level window of the window manager as an
// undecorated X11 window, the real window system's input fed back through display::input, and the
// user-interface thread's one blocking wait run as GLib main-context iterations.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_keyboard.h"
#include "platform/display/gtk/gtk_system_loop.h"
#include "platform/display/gtk/gtk_top_window.h"
#include "platform/display/gtk/gtk_tray_icon.h"

typedef struct _GdkEventMotion GdkEventMotion;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventScroll GdkEventScroll;
typedef struct _GdkEventCrossing GdkEventCrossing;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkSelectionData GtkSelectionData;
typedef union _GdkEvent GdkEvent;
typedef struct _GPollFD GPollFD;
typedef struct _GdkScreen GdkScreen;
typedef struct _XDisplay Display;

namespace display {

// Keeps GDK to its X11 back end (per-pixel alpha, input shapes and the rest are X11's). Safe to
// call again: GDK is told once, as it keeps a copy of what it is given each time and never frees
// the last.
void use_x11_only();

class GtkBackend final : public Backend {
 public:
  // How long the X side must be quiet before the windows' places are compared with the X server's.
  static constexpr unsigned kPlaceSettleMs = 80;
  // How long a change of the screen waits for the X window manager's work area on the new screen
  // before the windows hear of it without.
  static constexpr unsigned kWorkAreaWaitMs = 1000;
  // How long after a change of the screen a window that the X window manager moves makes the
  // windows hear of the change again: it may move one of ours on the new screen after they have
  // placed themselves on it.
  static constexpr unsigned kLateMoveMs = 3000;

  // Opens the X display (GDK's X11 back end only); null when there is none.
  static std::unique_ptr<GtkBackend> open();
  ~GtkBackend() override;

  const char* name() const override { return "gtk"; }
  SIZE screen_size() const override;
  // The primary monitor's work area.
  RECT work_area() const override;
  // GDK's monitors, each cut to the screen and its work area to the monitor (a work area the
  // window manager has not yet made anew after a change of the screen may stand out of it).
  std::vector<Monitor> monitors() const override;
  void window_created(const WindowState& state) override;
  void window_changed(const WindowState& state, std::uint32_t changes) override;
  void window_destroyed(HWND hwnd) override;
  void restack(const std::vector<HWND>& top_to_bottom) override;
  void present(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed) override;
  void present_parts(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed,
                     std::span<const RECT> parts) override;
  void set_cursor(const CursorImage& cursor) override;
  // The pointer of the display's default seat, as the X server has it; after a notification-area
  // host's click, the point the host gave, until the X server's pointer moves (a host of another
  // window system than X, as on a Wayland desktop's X session, clicks where X sees no pointer).
  std::optional<POINT> pointer_position() override;
  void move_pointer(POINT screen) override;
  bool begin_system_loop(HWND hwnd, POINT screen_point, int edge) override;
  WaitResult wait(int timeout_ms, int wake_fd) override;
  void activation_changed(HWND active) override;

  // The X window mirroring `hwnd`, null when it has none (for tests and the dialogs' parent).
  GtkTopWindow* top_window(HWND hwnd) const;

  // Whether the X display went away (the X server ended, the connection broke). From then on
  // nothing more goes to X, queries answer what is known without it, and waits only wait for the
  // wake-up and the time-out; the first wait after the loss reports it (input::display_lost).
  bool display_lost() const { return m_lost; }
  // The buttons that X says are up are up for our input as well: a release that went elsewhere (to
  // the X window manager during a move it ran, to a modal GTK dialog that took GTK's input) is
  // told without a message (input::mouse_button_released_unseen).
  static void release_unheard_buttons();

  // The X clipboard's text in the ANSI code page (see gtk_desktop.h).
  bool set_clipboard_text(const std::string& ansi) override;
  std::optional<std::string> clipboard_text() override;

  // Where the input method shows its candidates: the caret of the focused window, in that
  // window's coordinates.
  void set_caret(HWND hwnd, const RECT& caret) override;
  void end_composition() override;

  // The notification-area icons: StatusNotifierItems where a watcher's host shows them, GTK
  // status icons in the X tray otherwise (see backend.h and gtk_tray_hosts.h).
  bool set_tray_icon(const TrayIcon& icon, std::uint32_t changes) override;
  bool delete_tray_icon(HWND owner, UINT id) override;
  // The icon of (owner, id), made when `create` is set (its clicks are posted to the owner);
  // null when there is none.
  GtkTrayIcon* tray_icon(HWND owner, UINT id, bool create);
  // The notification areas the icons go to, followed from the first icon on, until the last one
  // goes (the next icon follows them anew, on the session bus of its time).
  TrayHosts& tray_hosts();

  // The dialogs and links of gtk_desktop.h.
  std::optional<std::string> choose_file_to_open(const OpenFileRequest& request) override;
  std::optional<COLORREF> choose_colour(HWND owner, COLORREF initial, std::array<COLORREF, 16>& custom) override;
  bool open_link(const std::string& ansi_url) override;

 private:
  GtkBackend();
  GtkTopWindow& make_window(const WindowState& state);
  void apply(GtkTopWindow& window, const WindowState& state);
  // Windows owned by `gone` stop being transient for it.
  void unlink_owned(GtkTopWindow* gone);
  // What one GLib main-context iteration saw.
  struct Iteration {
    bool woken = false;       // `wake_fd` was readable
    bool dispatched = false;  // a source was ready and ran
  };
  // One GLib main-context iteration that also watches `wake_fd`. It polls through the context's
  // poll function.
  Iteration iterate(int timeout_ms, int wake_fd);
  void delivered() { m_delivered = true; }
  // After a notification area changed: when none can show icons any more though one showed
  // them, every top-level window hears of it (input::tray_gone), once until one shows them again.
  void check_tray_gone();
  // With no icon, the notification areas are no longer followed (the last one went, or the first
  // comes).
  void forget_tray_hosts_without_icons();
  // Gives the X focus to the window manager's active window when an X window manager runs.
  void sync_activation();
  // Whether an X window manager runs (none under Xvfb): it decides activation then (backend.h).
  bool has_window_manager() const override;

  // Xlib's answers to a broken connection: the process goes on, with the display dead.
  static int on_x_io_error(Display* display);
  static void on_x_io_exit(Display* display, void* self);
  // The wait once the display is lost: says why and reports the loss the first time.
  WaitResult wait_without_display(int timeout_ms, int wake_fd);

  // The screen changed (its size, its monitors) or a work area did: the windows hear of it
  // (input::display_changed) once GDK has taken in all of the change, and, where an X window
  // manager runs, once it has made the work area anew on the new screen (within kWorkAreaWaitMs).
  static void on_screen_changed(GdkScreen* screen, gpointer self);
  // Watches the root window for a change of the work area (_NET_WORKAREA).
  struct WorkAreaFilter;
  friend struct WorkAreaFilter;
  void screen_changed(bool work_area);
  static gboolean on_screen_news(gpointer self);

  static gboolean on_event(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_drop(GtkWidget* widget, GdkDragContext* context, int x, int y,
                      GtkSelectionData* data, unsigned info, unsigned time, gpointer self);
  // Reports where the X server has `hwnd` when that is not where it was asked to be; false when
  // it is there, or not shown.
  bool report_place(HWND hwnd);
  // Checks the places of the shown windows once nothing has moved them for kPlaceSettleMs: the
  // X window manager's own moves and its answers to ours, after the echoes of our requests.
  void check_places_later();
  static gboolean on_place_check(gpointer self);
  static gboolean on_left_idle(gpointer self);
  static gboolean on_focus_idle(gpointer self);
  // The X events of our windows, each kind to its own handler; GDK's answer whether it is handled.
  gboolean on_motion(const GdkEventMotion& motion);
  gboolean on_button(const GdkEventButton& event);
  gboolean on_scroll(const GdkEventScroll& scroll);
  gboolean on_crossing(const GdkEventCrossing& crossing);
  gboolean on_focus_change(GtkWidget* widget, HWND hwnd, bool in);
  gboolean on_delete(HWND hwnd);
  gboolean on_window_state(HWND hwnd, unsigned new_window_state);
  gboolean on_map(HWND hwnd);
  gboolean on_configure(HWND hwnd);

  std::map<HWND, std::unique_ptr<GtkTopWindow>> m_windows;
  std::map<HWND, WindowState> m_states;
  std::vector<HWND> m_order;  // the last stacking, top first
  std::map<std::pair<HWND, UINT>, std::unique_ptr<GtkTrayIcon>> m_tray_icons;
  std::unique_ptr<TrayHosts> m_tray_hosts;
  bool m_tray_showed = false;  // a notification area showed icons, and has not gone since
  GdkCursor* m_cursor = nullptr;
  std::vector<GPollFD> m_fds;
  bool m_delivered = false;
  std::string m_display_name;  // as the X display was opened, for the word on its loss
  SIZE m_screen{};             // the screen's size, kept for when the display is gone
  bool m_lost = false;
  // A host's click point, and where the X server had the pointer when it came.
  struct HostPoint {
    POINT host;
    POINT x_pointer;
  };
  std::optional<HostPoint> m_host_point;
  std::optional<POINT> x_pointer_position() const;
  // Whether the X server has the input focus in one of our windows now.
  bool x_focus_is_ours() const;
  bool m_lost_reported = false;

  // The keyboard: its layout, the keys held and the input method (gtk_keyboard.h).
  GtkKeyboard m_keyboard{[this] { delivered(); }, [this] { return m_lost; }};

  unsigned m_left_idle = 0;  // the check that the mouse left every window
  unsigned m_focus_idle = 0; // the check that the focus left every window
  unsigned m_place_check = 0; // the check of the windows' places (check_places_later)
  unsigned m_screen_news = 0; // the word to the windows that the screen changed, on its way
  std::int64_t m_screen_changed_at = 0;  // when the screen last changed (g_get_monotonic_time); 0: never
  HWND m_focus_left = 0;
  // A move or size the X window manager runs for us.
  GtkSystemLoop m_loop{[this] { delivered(); }, [this] { return x_pointer_position(); }};
  std::uint32_t m_last_press_time = 0;
  std::uint32_t m_last_input_time = 0;  // of the last X press or key, for focus requests
  HWND m_x_active = 0;                  // the window the X focus was last given or came to
  HWND m_active = 0;                    // the window manager's active window
};

}  // namespace display
