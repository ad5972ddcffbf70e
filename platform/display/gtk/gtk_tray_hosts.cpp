#include "platform/display/gtk/gtk_tray_hosts.h"

#include <string>

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

namespace display {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kHostProperty = "IsStatusNotifierHostRegistered";

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The selection that the X screen's tray manager owns.
Atom tray_selection() {
  static Atom atom = [] {
    int screen = gdk_x11_screen_get_screen_number(gdk_screen_get_default());
    std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    return XInternAtom(x_display(), name.c_str(), False);
  }();
  return atom;
}

GVariant* host_question() { return g_variant_new("(ss)", sni::kWatcherInterface, kHostProperty); }

}  // namespace

// Watches the root window for the MANAGER message that a new tray manager sends.
struct XTrayFilter {
  static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    const auto* event = static_cast<const XEvent*>(xevent);
    static Atom manager = XInternAtom(x_display(), "MANAGER", False);
    if (event->type == ClientMessage && event->xclient.message_type == manager &&
        static_cast<Atom>(event->xclient.data.l[1]) == tray_selection()) {
      static_cast<TrayHosts*>(self)->xembed_manager_arrived();
    }
    return GDK_FILTER_CONTINUE;
  }
};

TrayHosts::TrayHosts(std::function<void()> changed, std::function<void()> appeared)
    : m_changed(std::move(changed)), m_appeared(std::move(appeared)), m_bus(sni::connect_session_bus()) {
  GdkWindow* root = gdk_get_default_root_window();
  gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_STRUCTURE_MASK));
  gdk_window_add_filter(root, XTrayFilter::filter, this);
  if (!m_bus) return;
  // Follow first, then ask: a change in between is only seen twice.
  m_owner_subscription = g_dbus_connection_signal_subscribe(
      m_bus.get(), kBusName, kBusName, "NameOwnerChanged", kBusPath, sni::kWatcherName, G_DBUS_SIGNAL_FLAGS_NONE,
      on_name_owner, this, nullptr);
  m_host_subscription = g_dbus_connection_signal_subscribe(
      m_bus.get(), sni::kWatcherName, sni::kWatcherInterface, nullptr, sni::kWatcherPath, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, on_host_signal, this, nullptr);
  GVariant* owner = g_dbus_connection_call_sync(m_bus.get(), kBusName, kBusPath, kBusName, "GetNameOwner",
                                                g_variant_new("(s)", sni::kWatcherName), G_VARIANT_TYPE("(s)"),
                                                G_DBUS_CALL_FLAGS_NONE, sni::kCallTimeoutMs, nullptr, nullptr);
  if (!owner) return;  // no watcher runs (the answer is an error)
  const char* name = nullptr;
  g_variant_get(owner, "(&s)", &name);
  m_watcher_owner = name;
  m_watcher = 1;
  g_variant_unref(owner);
  GVariant* host = g_dbus_connection_call_sync(m_bus.get(), sni::kWatcherName, sni::kWatcherPath,
                                               kPropertiesInterface, "Get", host_question(), G_VARIANT_TYPE("(v)"),
                                               G_DBUS_CALL_FLAGS_NO_AUTO_START, sni::kCallTimeoutMs, nullptr, nullptr);
  if (host) {
    GVariant* value = nullptr;
    g_variant_get(host, "(v)", &value);
    m_host = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(host);
  }
  m_sni_shown = sni_shows();
}

TrayHosts::~TrayHosts() {
  gdk_window_remove_filter(gdk_get_default_root_window(), XTrayFilter::filter, this);
  if (m_owner_subscription) g_dbus_connection_signal_unsubscribe(m_bus.get(), m_owner_subscription);
  if (m_host_subscription) g_dbus_connection_signal_unsubscribe(m_bus.get(), m_host_subscription);
  if (m_bus) g_dbus_connection_close(m_bus.get(), nullptr, nullptr, nullptr);
}

bool TrayHosts::xembed_manager() { return XGetSelectionOwner(x_display(), tray_selection()) != None; }

void TrayHosts::xembed_manager_arrived() {
  if (m_refused) announce();
}

void TrayHosts::announce() {
  m_refused = false;
  if (m_appeared) m_appeared();
}

void TrayHosts::on_name_owner(GDBusConnection*, const char*, const char*, const char*, const char*,
                              GVariant* parameters, void* self) {
  const char* owner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &owner);
  static_cast<TrayHosts*>(self)->watcher_owner_changed(owner);
}

void TrayHosts::watcher_owner_changed(const std::string& owner) {
  if (owner == m_watcher_owner) return;
  bool before = sni_shows();
  m_watcher_owner = owner;
  m_host = false;
  if (!owner.empty()) {
    ++m_watcher;
    ask_for_host();
  }
  report(before, true);
}

void TrayHosts::on_host_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                               GVariant*, void* self) {
  auto* me = static_cast<TrayHosts*>(self);
  std::string_view which = signal;
  if (which == "StatusNotifierHostRegistered") me->set_host(true);
  // Another host may still be there: ask.
  if (which == "StatusNotifierHostUnregistered") me->ask_for_host();
}

void TrayHosts::ask_for_host() {
  g_dbus_connection_call(m_bus.get(), sni::kWatcherName, sni::kWatcherPath, kPropertiesInterface, "Get",
                         host_question(), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                         sni::kCallTimeoutMs, m_pending.get(), on_host_answer, this);
}

void TrayHosts::on_host_answer(GObject* source, GAsyncResult* result, void* self) {
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!answer) {
    bool gone = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    // A watcher that does not answer has no host that we know of.
    if (!gone) static_cast<TrayHosts*>(self)->set_host(false);
    return;
  }
  GVariant* value = nullptr;
  g_variant_get(answer, "(v)", &value);
  bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(answer);
  static_cast<TrayHosts*>(self)->set_host(registered);
}

void TrayHosts::set_host(bool registered) {
  if (m_watcher_owner.empty() || registered == m_host) return;
  bool before = sni_shows();
  m_host = registered;
  report(before, false);
}

void TrayHosts::report(bool before, bool watcher_changed) {
  bool now = sni_shows();
  if ((now != before || watcher_changed) && m_changed) m_changed();
  if (now && !before) {
    bool news = m_sni_shown || m_refused;
    m_sni_shown = true;
    if (news) announce();
  }
}

}  // namespace display
