// Test helpers for the system's dialogs the GTK back end runs: finding the one that shows.
#pragma once
// Include after the headers of the platform layer: GTK defines macros our types name.

#include <gtk/gtk.h>

namespace velmora_test {

// The shown dialog of this process of the given GTK type (the last one GTK lists), or null.
inline GtkWidget* shown_dialog(GType type) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* w = windows; w; w = w->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(w->data, type) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
      found = GTK_WIDGET(w->data);
    }
  }
  g_list_free(windows);
  return found;
}

}  // namespace velmora_test
