#include "platform/display/gtk/gtk_tray_icon.h"

#include <algorithm>

#include "platform/win/codepage.h"

#include <gtk/gtk.h>

// The status icon is the one way GTK 3 offers into the X notification area (XEmbed); GTK marks
// it deprecated in favour of desktop-specific services.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace display {

GtkTrayIcon::GtkTrayIcon(HWND owner, UINT id, Deliver deliver, std::function<void()> tray_appeared)
    : m_owner(owner), m_id(id), m_deliver(std::move(deliver)), m_tray_appeared(std::move(tray_appeared)) {
  m_icon = gtk_status_icon_new();
  g_signal_connect(m_icon, "button-press-event", G_CALLBACK(on_button), this);
  g_signal_connect(m_icon, "button-release-event", G_CALLBACK(on_button), this);
  g_signal_connect(m_icon, "notify::embedded", G_CALLBACK(on_embedded), this);
  gtk_status_icon_set_visible(m_icon, TRUE);
  m_embedded = gtk_status_icon_is_embedded(m_icon);
  m_was_embedded = m_embedded;
}

GtkTrayIcon::~GtkTrayIcon() {
  hide_balloon();
  g_signal_handlers_disconnect_by_data(m_icon, this);
  gtk_status_icon_set_visible(m_icon, FALSE);
  g_object_unref(m_icon);
}

void GtkTrayIcon::set_image(const win::detail::OwnedImage& image) {
  if (image.width <= 0 || image.height <= 0) return;
  // GdkPixbuf wants straight RGBA bytes; ours are premultiplied BGRA words.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
  guchar* data = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < image.height; ++y) {
    guchar* out = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image.width; ++x, out += 4) {
      std::uint32_t p = image.at(x, y);
      unsigned a = p >> 24;
      auto straight = [a](unsigned c) {
        return static_cast<guchar>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
      };
      out[0] = straight((p >> 16) & 0xFF);
      out[1] = straight((p >> 8) & 0xFF);
      out[2] = straight(p & 0xFF);
      out[3] = static_cast<guchar>(a);
    }
  }
  gtk_status_icon_set_from_pixbuf(m_icon, pixbuf);
  g_object_unref(pixbuf);
}

void GtkTrayIcon::set_tip(const std::string& ansi) {
  m_tip = ansi;
  std::string utf8 = win::ansi_to_utf8(ansi);
  gtk_status_icon_set_tooltip_text(m_icon, utf8.empty() ? nullptr : utf8.c_str());
}

void GtkTrayIcon::show_balloon(const std::string& ansi_title, const std::string& ansi_text, UINT timeout_ms) {
  hide_balloon();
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
  if (gtk_status_icon_get_geometry(m_icon, &screen, &area, nullptr)) {
    gtk_window_move(GTK_WINDOW(m_balloon), area.x, area.y + area.height);
  } else {
    GdkRectangle work{};
    gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &work);
    gtk_window_set_gravity(GTK_WINDOW(m_balloon), GDK_GRAVITY_SOUTH_EAST);
    gtk_window_move(GTK_WINDOW(m_balloon), work.x + work.width - 8, work.y + work.height - 8);
  }
  gtk_widget_show_all(m_balloon);
  m_balloon_timer = g_timeout_add(std::clamp<UINT>(timeout_ms, 1000, 30000), on_balloon_timeout, this);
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

gboolean GtkTrayIcon::on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
  auto* me = static_cast<GtkTrayIcon*>(self);
  // GTK reports a second press and then a double press; Windows reports the second press as the
  // double click itself. Count presses here and let GTK's own double presses go.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  bool press = event->type == GDK_BUTTON_PRESS;
  bool double_click = false;
  if (press) {
    gint limit = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &limit, nullptr);
    double_click = me->m_last_press_button == event->button && me->m_last_press_time != 0 &&
                   event->time - me->m_last_press_time <= static_cast<guint32>(limit);
    me->m_last_press_button = event->button;
    me->m_last_press_time = double_click ? 0 : event->time;
  }
  UINT message = mouse_message(press, event->button, double_click);
  if (message && me->m_callback_message && me->m_deliver) {
    me->m_deliver(me->m_owner, me->m_callback_message, me->m_id, static_cast<LPARAM>(message));
  }
  return TRUE;
}

void GtkTrayIcon::on_embedded(GtkStatusIcon* icon, void*, gpointer self) {
  auto* me = static_cast<GtkTrayIcon*>(self);
  bool embedded = gtk_status_icon_is_embedded(icon);
  // Only a tray that comes back after the icon lost its place counts as a new one.
  bool appeared = embedded && !me->m_embedded && me->m_was_embedded;
  me->m_embedded = embedded;
  me->m_was_embedded = me->m_was_embedded || embedded;
  if (appeared && me->m_tray_appeared) me->m_tray_appeared();
}

}  // namespace display

G_GNUC_END_IGNORE_DEPRECATIONS
