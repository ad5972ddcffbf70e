#include "platform/display/gtk/sni_item.h"

#include <gio/gio.h>

namespace display {

namespace {

constexpr const char* kItemXml =
    "<node>"
    " <interface name='org.kde.StatusNotifierItem'>"
    "  <property name='Category' type='s' access='read'/>"
    "  <property name='Id' type='s' access='read'/>"
    "  <property name='Title' type='s' access='read'/>"
    "  <property name='Status' type='s' access='read'/>"
    "  <property name='WindowId' type='i' access='read'/>"
    "  <property name='IconName' type='s' access='read'/>"
    "  <property name='IconPixmap' type='a(iiay)' access='read'/>"
    "  <property name='ToolTip' type='(sa(iiay)ss)' access='read'/>"
    "  <property name='ItemIsMenu' type='b' access='read'/>"
    "  <method name='Activate'><arg name='x' type='i' direction='in'/><arg name='y' type='i' direction='in'/></method>"
    "  <method name='SecondaryActivate'><arg name='x' type='i' direction='in'/><arg name='y' type='i' direction='in'/></method>"
    "  <method name='ContextMenu'><arg name='x' type='i' direction='in'/><arg name='y' type='i' direction='in'/></method>"
    "  <method name='Scroll'><arg name='delta' type='i' direction='in'/><arg name='orientation' type='s' direction='in'/></method>"
    "  <signal name='NewTitle'/>"
    "  <signal name='NewIcon'/>"
    "  <signal name='NewToolTip'/>"
    "  <signal name='NewStatus'><arg name='status' type='s'/></signal>"
    " </interface>"
    "</node>";

// The item's interface, parsed once and kept for the process.
GDBusInterfaceInfo* item_interface() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
  return node->interfaces[0];
}

constexpr GDBusCallFlags kNoStart = G_DBUS_CALL_FLAGS_NO_AUTO_START;

}  // namespace

std::unique_ptr<SniItem> SniItem::create(std::string id, OnClick on_click) {
  sni::Ref<GDBusConnection> bus = sni::connect_session_bus();
  if (!bus) return nullptr;
  std::unique_ptr<SniItem> item(new SniItem(std::move(bus), std::move(id), std::move(on_click)));
  if (!item->m_object) return nullptr;
  return item;
}

SniItem::SniItem(sni::Ref<GDBusConnection> bus, std::string id, OnClick on_click)
    : m_bus(std::move(bus)), m_id(std::move(id)), m_on_click(std::move(on_click)) {
  if (const char* name = g_dbus_connection_get_unique_name(m_bus.get())) m_service = name;
  static const GDBusInterfaceVTable kVtable = {on_method, on_get_property, nullptr, {}};
  m_object = g_dbus_connection_register_object(m_bus.get(), sni::kItemPath, item_interface(), &kVtable,
                                               this, nullptr, nullptr);
}

SniItem::~SniItem() {
  close_notification();
  if (m_object) g_dbus_connection_unregister_object(m_bus.get(), m_object);
  // Closing tells the bus, and so the watcher, that the item is gone.
  g_dbus_connection_close(m_bus.get(), nullptr, nullptr, nullptr);
}

void SniItem::register_with_watcher() {
  g_dbus_connection_call(m_bus.get(), sni::kWatcherName, sni::kWatcherPath, sni::kWatcherInterface,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", m_service.c_str()), nullptr,
                         kNoStart, sni::kCallTimeoutMs, nullptr, nullptr, nullptr);
}

void SniItem::emit(const char* signal, GVariant* parameters) {
  g_dbus_connection_emit_signal(m_bus.get(), nullptr, sni::kItemPath, sni::kItemInterface, signal, parameters,
                                nullptr);
}

void SniItem::set_pixmap(int width, int height, std::vector<std::uint8_t> argb) {
  m_width = width;
  m_height = height;
  m_argb = std::move(argb);
  emit("NewIcon");
}

void SniItem::set_tip(const std::string& utf8) {
  m_tip = utf8;
  emit("NewTitle");
  emit("NewToolTip");
}

GVariant* SniItem::property(const char* name) const {
  std::string_view which = name;
  if (which == "Category") return g_variant_new_string("ApplicationStatus");
  if (which == "Id") return g_variant_new_string(m_id.c_str());
  if (which == "Title") return g_variant_new_string(m_tip.c_str());
  if (which == "Status") return g_variant_new_string("Active");
  if (which == "WindowId") return g_variant_new_int32(0);
  if (which == "IconName") return g_variant_new_string("");
  if (which == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (which == "IconPixmap") {
    GVariantBuilder pixmaps;
    g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
    if (m_width > 0 && m_height > 0) {
      GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, m_argb.data(), m_argb.size(), 1);
      g_variant_builder_add(&pixmaps, "(ii@ay)", m_width, m_height, bytes);
    }
    return g_variant_builder_end(&pixmaps);
  }
  if (which == "ToolTip") {
    // No icon of its own: the host shows the item's.
    return g_variant_new("(sa(iiay)ss)", "", nullptr, m_tip.c_str(), "");
  }
  return nullptr;
}

GVariant* SniItem::on_get_property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                   GError** error, void* self) {
  GVariant* value = static_cast<SniItem*>(self)->property(name);
  if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
  return value;
}

void SniItem::on_method(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, void* self) {
  auto* me = static_cast<SniItem*>(self);
  std::string_view which = method;
  // Answer first: the host is not kept waiting for what the click sets off.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (which == "Scroll") return;  // the icon takes no wheel
  Click click = which == "Activate" ? Click::Primary : which == "SecondaryActivate" ? Click::Secondary : Click::Context;
  gint32 x = 0, y = 0;
  g_variant_get(parameters, "(ii)", &x, &y);
  if (me->m_on_click) me->m_on_click(click, win::POINT{x, y});
}

void SniItem::notify(const std::string& title_utf8, const std::string& text_utf8, unsigned timeout_ms) {
  if (text_utf8.empty()) {
    // A balloon whose id has not come yet is closed when it comes.
    m_close_when_known = m_notifying;
    close_notification();
    return;
  }
  m_close_when_known = false;
  m_notifying = true;
  const char* application = g_get_application_name();
  GVariant* parameters =
      g_variant_new("(susssasa{sv}i)", application ? application : m_id.c_str(), m_notification, "",
                    title_utf8.c_str(), text_utf8.c_str(), nullptr, nullptr, static_cast<gint32>(timeout_ms));
  g_dbus_connection_call(m_bus.get(), sni::kNotificationsName, sni::kNotificationsPath, sni::kNotificationsInterface,
                         "Notify", parameters, G_VARIANT_TYPE("(u)"), kNoStart, sni::kCallTimeoutMs, m_pending.get(),
                         on_notified, this);
}

void SniItem::close_notification() {
  if (m_notification) {
    g_dbus_connection_call(m_bus.get(), sni::kNotificationsName, sni::kNotificationsPath, sni::kNotificationsInterface,
                           "CloseNotification", g_variant_new("(u)", m_notification), nullptr, kNoStart,
                           sni::kCallTimeoutMs, nullptr, nullptr, nullptr);
  }
  m_notification = 0;
}

void SniItem::on_notified(GObject* source, GAsyncResult* result, void* self) {
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!answer && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_error_free(error);
    return;  // the item is gone
  }
  auto* me = static_cast<SniItem*>(self);
  me->m_notifying = false;
  if (!answer) {
    // No notification server runs: no balloon.
    g_error_free(error);
    return;
  }
  g_variant_get(answer, "(u)", &me->m_notification);
  g_variant_unref(answer);
  if (me->m_close_when_known) me->close_notification();
  me->m_close_when_known = false;
}

}  // namespace display
