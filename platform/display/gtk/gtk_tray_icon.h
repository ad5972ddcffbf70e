// One notification-area icon through a GTK status icon: its image, its tip, a balloon, and its
// clicks reported as the owner's callback message (wParam the icon's id, lParam the mouse message).
#pragma once

#include <functional>
#include <string>

#include "platform/win/surface.h"
#include "platform/win/types.h"

typedef struct _GtkStatusIcon GtkStatusIcon;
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
  // `deliver(hwnd, message, wParam, lParam)` posts the callback message; `tray_appeared()` runs
  // when a notification area takes the icon back after the icon lost its place.
  using Deliver = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
  GtkTrayIcon(HWND owner, UINT id, Deliver deliver, std::function<void()> tray_appeared);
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
  bool embedded() const { return m_embedded; }
  GtkStatusIcon* status_icon() const { return m_icon; }

  // The mouse message of a press or release of GTK button 1..3 (0 for other buttons).
  static UINT mouse_message(bool press, unsigned button, bool double_click);

 private:
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self);
  static void on_embedded(GtkStatusIcon*, void*, gpointer self);
  static gboolean on_balloon_timeout(gpointer self);
  void hide_balloon();

  HWND m_owner;
  UINT m_id;
  UINT m_callback_message = 0;
  Deliver m_deliver;
  std::function<void()> m_tray_appeared;
  GtkStatusIcon* m_icon = nullptr;
  GtkWidget* m_balloon = nullptr;
  unsigned m_balloon_timer = 0;
  bool m_embedded = false;
  bool m_was_embedded = false;
  unsigned m_last_press_button = 0;
  std::uint32_t m_last_press_time = 0;
  std::string m_tip;
};

}  // namespace display
