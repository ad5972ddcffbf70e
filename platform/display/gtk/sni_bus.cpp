#include "platform/display/gtk/sni_bus.h"

#include <string>

#include <gio/gio.h>

namespace display::sni {

void Unref::operator()(void* object) const {
  if (object) g_object_unref(object);
}

Cancellable::Cancellable() : m_cancellable(g_cancellable_new()) {}

Cancellable::~Cancellable() {
  g_cancellable_cancel(m_cancellable);
  g_object_unref(m_cancellable);
}

Ref<GDBusConnection> connect_session_bus() {
  std::string address;
  if (const char* named = g_getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named) {
    address = named;
  } else if (const char* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::string socket = std::string(runtime) + "/bus";
    if (!g_file_test(socket.c_str(), G_FILE_TEST_EXISTS)) return nullptr;
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    address = std::string("unix:path=") + escaped;
    g_free(escaped);
  } else {
    return nullptr;
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    g_error_free(error);
    return nullptr;
  }
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  return Ref<GDBusConnection>(bus);
}

}  // namespace display::sni
