#include "platform/display/gtk/gtk_tray_icon.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/win/codepage.h"

#include <gtk/gtk.h>

// The status icon is the one way GTK 3 offers into the X notification area (XEmbed); GTK marks
// it deprecated in favour of desktop-specific services.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace display {

namespace {

// A premultiplied 0xAARRGGBB word's colour channels with straight alpha.
std::array<std::uint8_t, 4> straight_argb(std::uint32_t p) {
  unsigned a = p >> 24;
  auto straight = [a](unsigned c) {
    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
  };
  return {static_cast<std::uint8_t>(a), straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF)};
}

// How long a balloon shows: the time asked for, within 1 to 30 seconds.
UINT balloon_time(UINT timeout_ms) { return std::clamp<UINT>(timeout_ms, 1000, 30000); }

// The item's name: the program's, and the icon's id after it.
std::string item_id(UINT id) {
  const char* program = g_get_prgname();
  return std::string(program ? program : "tray") + "-" + std::to_string(id);
}

}  // namespace

GtkTrayIcon::GtkTrayIcon(HWND owner, UINT id, Deliver deliver, std::function<void(XTrayNews)> x_tray_news,
                         std::function<void(POINT)> pointer_at, const TrayRoute& route)
    : m_owner(owner),
      m_id(id),
      m_deliver(std::move(deliver)),
      m_x_tray_news(std::move(x_tray_news)),
      m_pointer_at(std::move(pointer_at)) {
  // The status icon is made when follow() first sends the icon to the X tray: none docks there
  // on the way to a watcher's host.
  m_item = SniItem::create(item_id(id), [this](SniItem::Click click, POINT point) { on_sni_click(click, point); });
  follow(route);
}

void GtkTrayIcon::make_status_icon() {
  // GTK shows a status icon as it makes it. Made hidden ("visible" FALSE), it would be shown and
  // hidden again at once, its X window unrealized with the size it asked the tray for still
  // unanswered; the next showing then answers that request on its new X window too, and GDK
  // finds that window's updates thawed once too often ("gdk_window_thaw_toplevel_updates:
  // assertion failed") when the tray maps it.
  m_icon = gtk_status_icon_new();
  g_signal_connect(m_icon, "button-press-event", G_CALLBACK(on_button), this);
  g_signal_connect(m_icon, "button-release-event", G_CALLBACK(on_button), this);
  g_signal_connect(m_icon, "notify::embedded", G_CALLBACK(on_embedded), this);
  if (m_pixbuf) gtk_status_icon_set_from_pixbuf(m_icon, m_pixbuf);
  const std::string utf8 = win::ansi_to_utf8(m_tip);
  if (!utf8.empty()) gtk_status_icon_set_tooltip_text(m_icon, utf8.c_str());
}

void GtkTrayIcon::follow(const TrayRoute& route) {
  m_route = route;
  if (m_item && route.watcher && route.watcher != m_registered_with) {
    m_registered_with = route.watcher;
    m_item->register_with_watcher();
  }
  bool in_x_tray = !(m_item && route.sni_shows);
  if (!m_icon) {
    if (in_x_tray) make_status_icon();
    return;
  }
  if (in_x_tray == static_cast<bool>(gtk_status_icon_get_visible(m_icon))) return;
  // Leaving the X tray for the watcher's host is no loss of place: its return is no news.
  if (!in_x_tray) m_was_embedded = false;
  gtk_status_icon_set_visible(m_icon, in_x_tray);
}

GtkTrayIcon::~GtkTrayIcon() {
  hide_balloon();
  if (m_icon) {
    g_signal_handlers_disconnect_by_data(m_icon, this);
    gtk_status_icon_set_visible(m_icon, FALSE);
    g_object_unref(m_icon);
  }
  if (m_pixbuf) g_object_unref(m_pixbuf);
}

void GtkTrayIcon::set_image(const win::detail::OwnedImage& image) {
  if (image.width <= 0 || image.height <= 0) return;
  // GdkPixbuf wants straight RGBA bytes; ours are premultiplied BGRA words.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
  guchar* data = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  // The item wants them as A, R, G, B bytes.
  std::vector<std::uint8_t> argb;
  argb.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    guchar* out = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image.width; ++x, out += 4) {
      auto [a, r, g, b] = straight_argb(image.at(x, y));
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out[3] = a;
      argb.insert(argb.end(), {a, r, g, b});
    }
  }
  if (m_icon) gtk_status_icon_set_from_pixbuf(m_icon, pixbuf);
  // Kept for a status icon made later.
  if (m_pixbuf) g_object_unref(m_pixbuf);
  m_pixbuf = pixbuf;
  if (m_item) m_item->set_pixmap(image.width, image.height, std::move(argb));
}

void GtkTrayIcon::set_tip(const std::string& ansi) {
  m_tip = ansi;
  std::string utf8 = win::ansi_to_utf8(ansi);
  if (m_icon) gtk_status_icon_set_tooltip_text(m_icon, utf8.empty() ? nullptr : utf8.c_str());
  if (m_item) m_item->set_tip(utf8);
}

void GtkTrayIcon::show_balloon(const std::string& ansi_title, const std::string& ansi_text, UINT timeout_ms) {
  hide_balloon();
  if (m_item && m_route.sni_shows) {
    // The desktop's notifications show it, when it has them.
    m_item->notify(win::ansi_to_utf8(ansi_title), win::ansi_to_utf8(ansi_text), balloon_time(timeout_ms));
    return;
  }
  if (ansi_text.empty()) return;
  // A small undecorated popup near the icon, closed by a click or after the time-out.
  m_balloon = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_type_hint(GTK_WINDOW(m_balloon), GDK_WINDOW_TYPE_HINT_NOTIFICATION);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_container_set_border_width(GTK_CONTAINER(box), 8);
  if (!ansi_title.empty()) {
    GtkWidget* title = gtk_label_new(nullptr);
    gchar* markup = g_markup_printf_escaped("<b>%s</b>", win::ansi_to_utf8(ansi_title).c_str());
    gtk_label_set_markup(GTK_LABEL(title), markup);
    g_free(markup);
    gtk_label_set_xalign(GTK_LABEL(title), 0);
    gtk_container_add(GTK_CONTAINER(box), title);
  }
  GtkWidget* text = gtk_label_new(win::ansi_to_utf8(ansi_text).c_str());
  gtk_label_set_xalign(GTK_LABEL(text), 0);
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  gtk_container_add(GTK_CONTAINER(box), text);
  gtk_container_add(GTK_CONTAINER(m_balloon), box);
  GdkRectangle area{};
  GdkScreen* screen = nullptr;
  if (m_icon && gtk_status_icon_get_geometry(m_icon, &screen, &area, nullptr)) {
    gtk_window_move(GTK_WINDOW(m_balloon), area.x, area.y + area.height);
  } else {
    GdkRectangle work{};
    gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &work);
    gtk_window_set_gravity(GTK_WINDOW(m_balloon), GDK_GRAVITY_SOUTH_EAST);
    gtk_window_move(GTK_WINDOW(m_balloon), work.x + work.width - 8, work.y + work.height - 8);
  }
  gtk_widget_show_all(m_balloon);
  m_balloon_timer = g_timeout_add(balloon_time(timeout_ms), on_balloon_timeout, this);
}

bool GtkTrayIcon::balloon_visible() const { return m_balloon != nullptr; }

void GtkTrayIcon::hide_balloon() {
  if (m_balloon_timer) g_source_remove(m_balloon_timer);
  m_balloon_timer = 0;
  if (m_balloon) gtk_widget_destroy(m_balloon);
  m_balloon = nullptr;
}

gboolean GtkTrayIcon::on_balloon_timeout(gpointer self) {
  auto* me = static_cast<GtkTrayIcon*>(self);
  me->m_balloon_timer = 0;
  me->hide_balloon();
  return G_SOURCE_REMOVE;
}

UINT GtkTrayIcon::mouse_message(bool press, unsigned button, bool double_click) {
  constexpr UINT kDown[] = {0x0201, 0x0207, 0x0204};  // left, middle, right button down
  constexpr UINT kUp[] = {0x0202, 0x0208, 0x0205};
  constexpr UINT kDouble[] = {0x0203, 0x0209, 0x0206};
  if (button < 1 || button > 3) return 0;
  if (!press) return kUp[button - 1];
  return double_click ? kDouble[button - 1] : kDown[button - 1];
}

UINT GtkTrayIcon::press_message(unsigned button, std::uint32_t time_ms) {
  gint limit = 400;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &limit, nullptr);
  bool double_click = m_last_press_button == button && m_last_press_time != 0 &&
                      time_ms - m_last_press_time <= static_cast<guint32>(limit);
  m_last_press_button = button;
  m_last_press_time = double_click ? 0 : time_ms;
  return mouse_message(true, button, double_click);
}

void GtkTrayIcon::deliver(UINT mouse_message) {
  if (mouse_message && m_callback_message && m_deliver) {
    m_deliver(m_owner, m_callback_message, m_id, static_cast<LPARAM>(mouse_message));
  }
}

gboolean GtkTrayIcon::on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
  auto* me = static_cast<GtkTrayIcon*>(self);
  // GTK reports a second press and then a double press; Windows reports the second press as the
  // double click itself. Count presses here and let GTK's own double presses go.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  bool press = event->type == GDK_BUTTON_PRESS;
  me->deliver(press ? me->press_message(event->button, event->time) : mouse_message(false, event->button, false));
  return TRUE;
}

void GtkTrayIcon::on_sni_click(SniItem::Click click, POINT point) {
  // The host reports a whole click: a press and a release of the button that the X tray's icon
  // would have seen (Activate the left, SecondaryActivate the middle, ContextMenu the right).
  unsigned button = click == SniItem::Click::Primary ? 1 : click == SniItem::Click::Secondary ? 2 : 3;
  if (m_pointer_at) m_pointer_at(point);
  deliver(press_message(button, static_cast<std::uint32_t>(g_get_monotonic_time() / 1000)));
  deliver(mouse_message(false, button, false));
}

void GtkTrayIcon::on_embedded(GtkStatusIcon* icon, void*, gpointer self) {
  auto* me = static_cast<GtkTrayIcon*>(self);
  bool embedded = gtk_status_icon_is_embedded(icon);
  if (embedded == me->m_embedded) return;
  // Only a tray that comes back after the icon lost its place counts as a new one.
  bool appeared = embedded && me->m_was_embedded;
  me->m_embedded = embedded;
  me->m_was_embedded = me->m_was_embedded || embedded;
  if (!me->m_x_tray_news) return;
  if (appeared) me->m_x_tray_news(XTrayNews::Returned);
  if (!embedded) me->m_x_tray_news(XTrayNews::Lost);
}

}  // namespace display

G_GNUC_END_IGNORE_DEPRECATIONS
