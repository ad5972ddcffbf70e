// One notification-area icon: its image, its tip, a balloon, and its clicks reported as the
// owner's callback message (wParam the icon's id, lParam the mouse message). It shows through a
// StatusNotifierItem while a watcher's host shows items (follow()), and through a GTK status icon
// in the X tray (XEmbed) otherwise; both give the same messages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/gtk/gtk_tray_hosts.h"
#include "platform/display/gtk/sni_item.h"

#include "platform/win/surface.h"
#include "platform/win/types.h"

typedef struct _GtkStatusIcon GtkStatusIcon;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventButton GdkEventButton;
typedef void* gpointer;
typedef int gboolean;

namespace display {

using win::BYTE;
using win::COLORREF;
using win::HWND;
using win::LPARAM;
using win::POINT;
using win::RECT;
using win::UINT;
using win::WPARAM;

class GtkTrayIcon {
 public:
  // `deliver(hwnd, message, wParam, lParam)` posts the callback message; `x_tray_news(news)` runs
  // when an X tray takes the icon back after the icon lost its place (Returned) and when the
  // icon loses its place there (Lost: the tray went away); `pointer_at(point)` runs
  // before the messages of a click that a StatusNotifierItem host reports at `point` (the screen
  // point where it wants a menu, say), which the X pointer need not be at. The icon starts on
  // `route` (see follow()).
  using Deliver = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
  enum class XTrayNews { Returned, Lost };
  GtkTrayIcon(HWND owner, UINT id, Deliver deliver, std::function<void(XTrayNews)> x_tray_news,
              std::function<void(POINT)> pointer_at = {}, const TrayRoute& route = {});
  ~GtkTrayIcon();
  GtkTrayIcon(const GtkTrayIcon&) = delete;
  GtkTrayIcon& operator=(const GtkTrayIcon&) = delete;

  HWND owner() const { return m_owner; }
  UINT id() const { return m_id; }
  void set_callback_message(UINT message) { m_callback_message = message; }
  void set_image(const win::detail::OwnedImage& image);
  void set_tip(const std::string& ansi);
  const std::string& tip() const { return m_tip; }
  // Shows `text` under `title` beside the icon for `timeout_ms`; an empty text hides it.
  void show_balloon(const std::string& ansi_title, const std::string& ansi_text, UINT timeout_ms);
  bool balloon_visible() const;
  // Whether a notification area shows the icon now.
  bool embedded() const { return m_embedded || m_route.sni_shows; }
  // Whether an X tray holds the status icon.
  bool in_x_tray() const { return m_embedded; }
  // The X tray's status icon; null until the icon first goes to the X tray.
  GtkStatusIcon* status_icon() const { return m_icon; }
  // Goes where `route` says: registers as a StatusNotifierItem with each new watcher (the
  // session bus allowing), and shows in the X tray while no watcher's host shows items.
  void follow(const TrayRoute& route);
  // The StatusNotifierItem, null while no watcher has run or without a session bus.
  SniItem* sni_item() const { return m_item.get(); }

  // A press somewhere else: the icon's next press starts a click of its own, never a double click.
  void forget_press() { m_last_press_time = 0; }

  // The mouse message of a press or release of GTK button 1..3 (0 for other buttons).
  static UINT mouse_message(bool press, unsigned button, bool double_click);

 private:
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self);
  // The message of a press of GTK button `button` at `time_ms`: a second press of the same
  // button within the double-click time is the double click.
  UINT press_message(unsigned button, std::uint32_t time_ms);

  void deliver(UINT mouse_message);
  void on_sni_click(SniItem::Click click, POINT point);
  static void on_embedded(GtkStatusIcon*, void*, gpointer self);
  // Makes the status icon, shown, with the image and tip the icon has.
  void make_status_icon();
  static gboolean on_balloon_timeout(gpointer self);
  void hide_balloon();

  HWND m_owner;
  UINT m_id;
  UINT m_callback_message = 0;
  Deliver m_deliver;
  std::function<void(XTrayNews)> m_x_tray_news;
  std::function<void(POINT)> m_pointer_at;
  GtkStatusIcon* m_icon = nullptr;
  GdkPixbuf* m_pixbuf = nullptr;  // the image, for a status icon made later
  std::unique_ptr<SniItem> m_item;
  TrayRoute m_route;
  unsigned m_registered_with = 0;  // the watcher the item registered with
  GtkWidget* m_balloon = nullptr;
  unsigned m_balloon_timer = 0;
  bool m_embedded = false;
  bool m_was_embedded = false;
  unsigned m_last_press_button = 0;
  std::uint32_t m_last_press_time = 0;
  std::string m_tip;
};

}  // namespace display
