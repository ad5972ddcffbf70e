// The notification areas that can show an icon, as the GTK back end follows them: a
// StatusNotifierWatcher on the session bus with a host registered, and an X tray manager (the
// XEmbed one, owner of the _NET_SYSTEM_TRAY_S<n> selection). An icon goes to the first when it
// shows icons and to the second otherwise.
//
// It tells its owner, in the user-interface thread's main context:
// - changed(): the watcher or its hosts changed, and icons follow route();
// - appeared(): a notification area appeared that the program must put its icons into again: a
//   watcher that came back after one had shown icons, or any area after an icon was refused
//   (note_refused). The XEmbed tray that comes back after an icon lost its place there is the
//   icon's own news (GtkTrayIcon).
#pragma once

#include <functional>
#include <string>

#include "platform/display/gtk/sni_bus.h"

typedef struct _GVariant GVariant;
typedef struct _GObject GObject;
typedef struct _GAsyncResult GAsyncResult;

namespace display {

// Where an icon goes now.
struct TrayRoute {
  unsigned watcher = 0;     // which watcher runs (a new number for each one that comes); 0: none
  bool sni_shows = false;   // it has a host that shows items: the icon goes there, not to XEmbed
};

class TrayHosts {
 public:
  // Connects to the session bus when there is one and asks once, for at most a call's time-out,
  // whether a watcher with a host runs.
  TrayHosts(std::function<void()> changed, std::function<void()> appeared);
  ~TrayHosts();
  TrayHosts(const TrayHosts&) = delete;
  TrayHosts& operator=(const TrayHosts&) = delete;

  TrayRoute route() const { return TrayRoute{m_watcher_owner.empty() ? 0 : m_watcher, sni_shows()}; }
  // Whether a notification area can show an icon now (asks the X server for the tray manager).
  bool can_show() const { return sni_shows() || xembed_manager(); }
  // An icon was refused: the next notification area to appear is news for the program.
  void note_refused() { m_refused = true; }

 private:
  bool sni_shows() const { return !m_watcher_owner.empty() && m_host; }
  static bool xembed_manager();
  void watcher_owner_changed(const std::string& owner);
  void ask_for_host();
  void set_host(bool registered);
  // Tells the owner what changed since `before` (whether the watcher showed icons).
  void report(bool before, bool watcher_changed);
  void announce();

  static void on_name_owner(GDBusConnection*, const char*, const char*, const char*, const char*,
                            GVariant* parameters, void* self);
  static void on_host_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                             GVariant*, void* self);
  static void on_host_answer(GObject* source, GAsyncResult* result, void* self);
  // A tray manager announced itself on the X screen.
  void xembed_manager_arrived();
  friend struct XTrayFilter;

  std::function<void()> m_changed;
  std::function<void()> m_appeared;
  sni::Ref<GDBusConnection> m_bus;
  sni::Cancellable m_pending;
  unsigned m_owner_subscription = 0;
  unsigned m_host_subscription = 0;
  std::string m_watcher_owner;  // the watcher's unique name; empty when none runs
  unsigned m_watcher = 0;       // counts the watchers seen
  bool m_host = false;          // the watcher has a host registered
  bool m_sni_shown = false;     // a watcher has shown icons before
  bool m_refused = false;
};

}  // namespace display
