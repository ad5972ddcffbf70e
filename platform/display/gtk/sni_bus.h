// The session bus as the notification-area icons use it: names of the StatusNotifierItem
// protocol's parties, a reference type for the GObjects involved, and a connection of our own
// that never starts a bus (no autolaunch: a desktop without a session bus keeps the XEmbed tray).
// Everything here runs on the user-interface thread; GDBus calls its handlers in that thread's
// default main context, which the back end's wait() runs.
#pragma once

#include <memory>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;

namespace display::sni {

inline constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
inline constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
inline constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
inline constexpr const char* kItemPath = "/StatusNotifierItem";
inline constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
inline constexpr const char* kNotificationsName = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
inline constexpr const char* kNotificationsInterface = "org.freedesktop.Notifications";

// How long a call to another party may take: the user-interface thread waits this long at most
// for the few answers it must have at once, and an asynchronous call gives up after it.
inline constexpr int kCallTimeoutMs = 500;

// Drops one reference of a GObject.
struct Unref {
  void operator()(void* object) const;
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

// Cancels the pending calls it was given when it goes: their answers then find no object.
class Cancellable {
 public:
  Cancellable();
  ~Cancellable();
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  GCancellable* get() const { return m_cancellable; }

 private:
  GCancellable* m_cancellable;
};

// A new connection of our own to the session bus named by DBUS_SESSION_BUS_ADDRESS, else the
// one at $XDG_RUNTIME_DIR/bus when that socket exists; null when there is none or it does not
// answer.
Ref<GDBusConnection> connect_session_bus();

}  // namespace display::sni
