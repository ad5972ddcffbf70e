/*
 * Copies the root window's pixels from the server into a pixbuf in this process, then encodes that
 * to disk; a step that yields nothing ends it with false.
 */
#include "platform/display/gtk/gtk_screen_capture.h"

#include <gtk/gtk.h>

namespace display::gtk {

bool save_root_window_png(const std::string& path) {
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (gdk_display == nullptr) return false;
  // What was drawn has reached the server before it is read back.
  gdk_display_sync(gdk_display);
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) return false;
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (pixbuf == nullptr) return false;
  GError* error = nullptr;
  const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", &error, nullptr);
  // Set only when saving failed: the reason is dropped here, and the caller sees just false.
  if (error != nullptr) g_error_free(error);
  g_object_unref(pixbuf);
  return saved != FALSE;
}

}  // namespace display::gtk
