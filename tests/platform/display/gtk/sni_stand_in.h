// The session bus of a desktop whose notification area speaks StatusNotifierItem, for tests: a
// private bus daemon of the test's own, and a stand-in watcher with a host on it that records
// the items that register and the signals they send.
#pragma once

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora_test {

// A dbus-daemon of the session kind, its address in DBUS_SESSION_BUS_ADDRESS while it runs.
class PrivateBus {
 public:
  PrivateBus() {
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address", nullptr};
    int out = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr,
                                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                                  nullptr, &m_pid, nullptr, &out, nullptr, &error)) {
      m_error = error->message;
      g_error_free(error);
      return;
    }
    char c;
    while (read(out, &c, 1) == 1 && c != '\n') m_address += c;
    close(out);
    if (m_address.empty()) {
      m_error = "dbus-daemon printed no address";
      return;
    }
    g_setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), TRUE);
    // GLib's shared connection to the session bus ends the process when its bus goes, as when a
    // session ends, and GTK's IBus module watches a name on it. This bus goes with the test: the
    // shared connection is taken here, on it, and kept while it runs, so that whoever asks for
    // one gets one that outlives its bus quietly.
    m_shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (m_shared) g_dbus_connection_set_exit_on_close(m_shared, FALSE);
  }
  ~PrivateBus() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    g_spawn_close_pid(m_pid);
    if (m_shared) g_object_unref(m_shared);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Why the bus did not start; empty when it runs.
  const std::string& error() const { return m_error; }
  const std::string& address() const { return m_address; }

 private:
  GPid m_pid = 0;
  GDBusConnection* m_shared = nullptr;
  std::string m_address;
  std::string m_error;
};

// org.kde.StatusNotifierWatcher on the bus at `address`, served from a thread of its own, with
// a host registered or not, and when asked the desktop's notification server
// (org.freedesktop.Notifications) too. It goes (and its names with it) when destroyed.
class StandInWatcher {
 public:
  StandInWatcher(std::string address, bool host, bool notifications = false)
      : m_address(std::move(address)), m_host(host), m_notifications(notifications) {
    std::promise<void> ready;
    auto started = ready.get_future();
    m_thread = std::thread([this, &ready] { serve(ready); });
    started.wait();
  }
  ~StandInWatcher() {
    g_main_loop_quit(m_loop);
    m_thread.join();
  }
  StandInWatcher(const StandInWatcher&) = delete;
  StandInWatcher& operator=(const StandInWatcher&) = delete;

  bool owns_name() const { return m_owns_name; }
  // The watcher's connection, for the test's own calls (from any thread).
  GDBusConnection* bus() const { return m_bus; }

  // A host registers (or the last one goes). The watcher's own thread makes the change and says
  // so, as a watcher does: between its answers, so that an answer it gave before the signal went
  // out before it, and every answer after it says the new state. Returns once the signal is out.
  void set_host(bool host) {
    struct Change {
      StandInWatcher* watcher;
      bool host;
      std::promise<void> done;
    } change{this, host, {}};
    auto done = change.done.get_future();
    g_main_context_invoke(
        g_main_loop_get_context(m_loop),
        [](void* data) -> gboolean {
          auto* asked = static_cast<Change*>(data);
          asked->watcher->m_host = asked->host;
          g_dbus_connection_emit_signal(asked->watcher->m_bus, nullptr, "/StatusNotifierWatcher",
                                        "org.kde.StatusNotifierWatcher",
                                        asked->host ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered",
                                        nullptr, nullptr);
          asked->done.set_value();
          return G_SOURCE_REMOVE;
        },
        &change);
    done.wait();
  }
  std::vector<std::string> items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
  }
  // The item signals heard, as "sender signal".
  std::vector<std::string> signals() const {
    std::lock_guard lock(m_mutex);
    return m_signals;
  }
  // The notification server's calls, as "Notify summary|body|timeout" and "CloseNotification id".
  std::vector<std::string> notifications() const {
    std::lock_guard lock(m_mutex);
    return m_notices;
  }

 private:
  void serve(std::promise<void>& ready) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    m_loop = g_main_loop_new(context, FALSE);
    m_bus = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (m_bus) {
      static constexpr const char* kXml =
          "<node><interface name='org.kde.StatusNotifierWatcher'>"
          "<method name='RegisterStatusNotifierItem'><arg name='service' type='s' direction='in'/></method>"
          "<method name='RegisterStatusNotifierHost'><arg name='service' type='s' direction='in'/></method>"
          "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
          "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
          "<property name='ProtocolVersion' type='i' access='read'/>"
          "<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
          "<signal name='StatusNotifierItemUnregistered'><arg type='s'/></signal>"
          "<signal name='StatusNotifierHostRegistered'/>"
          "<signal name='StatusNotifierHostUnregistered'/>"
          "</interface></node>";
      static const GDBusInterfaceVTable kVtable = {on_method, on_get_property, nullptr, {}};
      export_interface("/StatusNotifierWatcher", kXml, &kVtable);
      if (m_notifications) serve_notifications();
      g_dbus_connection_signal_subscribe(m_bus, nullptr, "org.kde.StatusNotifierItem", nullptr, "/StatusNotifierItem",
                                         nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_item_signal, this, nullptr);
      m_owns_name = own("org.kde.StatusNotifierWatcher") && (!m_notifications || own("org.freedesktop.Notifications"));
    }
    ready.set_value();
    g_main_loop_run(m_loop);
    if (m_bus) {
      g_dbus_connection_close_sync(m_bus, nullptr, nullptr);
      g_object_unref(m_bus);
    }
    g_main_loop_unref(m_loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  bool own(const char* name) {
    GVariant* answer = g_dbus_connection_call_sync(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 4u),
                                                   G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!answer) return false;
    guint32 result = 0;
    g_variant_get(answer, "(u)", &result);
    g_variant_unref(answer);
    return result == 1;  // the primary owner
  }

  void serve_notifications() {
    static constexpr const char* kXml =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
        "</interface></node>";
    static const GDBusInterfaceVTable kVtable = {on_notification_method, nullptr, nullptr, {}};
    export_interface("/org/freedesktop/Notifications", kXml, &kVtable);
  }

  // Exports the one interface that `xml` describes at `path`, answered by `vtable`.
  void export_interface(const char* path, const char* xml, const GDBusInterfaceVTable* vtable) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    g_dbus_connection_register_object(m_bus, path, node->interfaces[0], vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
  }

  static void on_notification_method(GDBusConnection*, const char*, const char*, const char*, const char* method,
                                     GVariant* parameters, GDBusMethodInvocation* invocation, void* self) {
    auto* me = static_cast<StandInWatcher*>(self);
    std::lock_guard lock(me->m_mutex);
    if (std::string_view(method) == "Notify") {
      const char *summary = nullptr, *body = nullptr;
      gint32 timeout = 0;
      g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", nullptr, nullptr, nullptr, &summary, &body, nullptr, nullptr,
                    &timeout);
      me->m_notices.push_back(std::string("Notify ") + summary + "|" + body + "|" + std::to_string(timeout));
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 41u));
      return;
    }
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    me->m_notices.push_back("CloseNotification " + std::to_string(id));
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static void on_method(GDBusConnection* bus, const char*, const char*, const char*, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, void* self) {
    auto* me = static_cast<StandInWatcher*>(self);
    const char* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    if (std::string_view(method) == "RegisterStatusNotifierItem") {
      {
        std::lock_guard lock(me->m_mutex);
        me->m_items.emplace_back(service);
      }
      g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                    "StatusNotifierItemRegistered", g_variant_new("(s)", service), nullptr);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                   GError**, void* self) {
    auto* me = static_cast<StandInWatcher*>(self);
    std::string_view which = name;
    if (which == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(me->m_host);
    if (which == "ProtocolVersion") return g_variant_new_int32(0);
    std::lock_guard lock(me->m_mutex);
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const auto& item : me->m_items) g_variant_builder_add(&items, "s", item.c_str());
    return g_variant_builder_end(&items);
  }

  static void on_item_signal(GDBusConnection*, const char* sender, const char*, const char*, const char* signal,
                             GVariant*, void* self) {
    auto* me = static_cast<StandInWatcher*>(self);
    std::lock_guard lock(me->m_mutex);
    me->m_signals.push_back(std::string(sender) + " " + signal);
  }

  std::string m_address;
  std::atomic<bool> m_host;
  bool m_notifications;
  std::atomic<bool> m_owns_name{false};
  GMainLoop* m_loop = nullptr;
  GDBusConnection* m_bus = nullptr;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_items;
  std::vector<std::string> m_signals;
  std::vector<std::string> m_notices;
  std::thread m_thread;
};

}  // namespace velmora_test
