// One notification-area icon as a StatusNotifierItem: an object at /StatusNotifierItem on a
// session-bus connection of its own (its unique name is the item's service), registered with the
// StatusNotifierWatcher. Its properties are the icon's pixels, tip and title; the host's calls
// come back as clicks; balloons go to the desktop's notification server when one runs.
// User-interface thread only: the host's calls run in its default main context.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/gtk/sni_bus.h"
#include "platform/win/types.h"

typedef struct _GVariant GVariant;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GError GError;
typedef struct _GObject GObject;
typedef struct _GAsyncResult GAsyncResult;

namespace display {

class SniItem {
 public:
  // What the host asked for: Activate, SecondaryActivate and ContextMenu.
  enum class Click { Primary, Secondary, Context };
  using OnClick = std::function<void(Click, win::POINT)>;

  // An item named `id` on a new connection; null when no session bus answers.
  static std::unique_ptr<SniItem> create(std::string id, OnClick on_click);
  ~SniItem();
  SniItem(const SniItem&) = delete;
  SniItem& operator=(const SniItem&) = delete;

  // The item's service name (its connection's unique name).
  const std::string& service() const { return m_service; }
  // Tells the watcher that runs now about the item (the answer is not waited for).
  void register_with_watcher();
  // The picture: straight-alpha ARGB32 bytes in network order (A, R, G, B), row by row.
  void set_pixmap(int width, int height, std::vector<std::uint8_t> argb);
  // The tip, which is the item's title too (UTF-8).
  void set_tip(const std::string& utf8);
  // A balloon through org.freedesktop.Notifications when it runs (it replaces the item's last
  // one); an empty text closes the last one. Nothing happens without a notification server.
  void notify(const std::string& title_utf8, const std::string& text_utf8, unsigned timeout_ms);

 private:
  SniItem(sni::Ref<GDBusConnection> bus, std::string id, OnClick on_click);
  void emit(const char* signal, GVariant* parameters = nullptr);
  GVariant* property(const char* name) const;

  static void on_method(GDBusConnection*, const char* sender, const char* path, const char* interface,
                        const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                        void* self);
  static GVariant* on_get_property(GDBusConnection*, const char* sender, const char* path,
                                   const char* interface, const char* name, GError** error, void* self);
  static void on_notified(GObject* source, GAsyncResult* result, void* self);
  void close_notification();

  sni::Ref<GDBusConnection> m_bus;
  sni::Cancellable m_pending;
  std::string m_service;
  std::string m_id;
  OnClick m_on_click;
  unsigned m_object = 0;
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_argb;
  std::string m_tip;
  std::uint32_t m_notification = 0;  // the last balloon's id at the notification server
  bool m_notifying = false;          // a balloon's id is on its way
  bool m_close_when_known = false;   // and that balloon is to be closed
};

}  // namespace display
