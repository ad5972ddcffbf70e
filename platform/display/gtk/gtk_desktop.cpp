#include "platform/display/gtk/gtk_desktop.h"

#include <cstring>

#include "platform/display/gtk/gtk_backend.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtk/gtk.h>

namespace display {

namespace {

GtkClipboard* clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

GtkWindow* gtk_window_of(HWND hwnd) {
  auto* gtk = dynamic_cast<GtkBackend*>(backend_if_created());
  GtkTopWindow* window = gtk ? gtk->top_window(hwnd) : nullptr;
  return window ? GTK_WINDOW(window->widget()) : nullptr;
}

struct ModalState {
  int response = GTK_RESPONSE_NONE;
  bool done = false;
  DWORD thread = 0;
};

void on_modal_response(GtkDialog*, gint response, gpointer data) {
  auto* state = static_cast<ModalState*>(data);
  state->response = response;
  state->done = true;
  win::PostThreadMessageA(state->thread, win::WM_NULL, 0, 0);  // ends the wait below
}

// A close asked of the dialog (Escape, its window's close button) has answered
// GTK_RESPONSE_DELETE_EVENT already: the dialog stays, for its caller to read and destroy once.
gboolean keep_closed_dialog(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

// A key reaches the dialog before its window hands it to the widget with the focus. A key can
// move the focus to a widget the dialog has only just shown: the first character typed in the
// file dialog opens its location bar and gives it the focus, and the bar is laid out (realized)
// only once the events already queued have gone. The keys typed after it come first, and GTK
// refuses a key to a widget not yet realized, saying so on the standard error (the key is lost).
// The focus widget is realized before the key goes on to it.
gboolean realize_focus_for_key(GtkWidget* dialog, GdkEvent*, gpointer) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  if (focus && !gtk_widget_get_realized(focus) && gtk_widget_get_realized(dialog)) gtk_widget_realize(focus);
  return FALSE;  // the dialog's own handling goes on
}

// Runs `dialog` to its response inside the message loop; the response, GTK_RESPONSE_NONE when
// a WM_QUIT ended it. The dialog lives on until its caller destroys it, however it was closed.
int run_modal(GtkWidget* dialog, HWND owner) {
  ModalState state;
  state.thread = win::GetCurrentThreadId();
  g_signal_connect(dialog, "response", G_CALLBACK(on_modal_response), &state);
  g_signal_connect(dialog, "delete-event", G_CALLBACK(keep_closed_dialog), &state);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(realize_focus_for_key), &state);
  g_signal_connect(dialog, "key-release-event", G_CALLBACK(realize_focus_for_key), &state);
  if (GtkWindow* parent = gtk_window_of(owner)) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  bool disabled_owner = owner && win::IsWindowEnabled(owner);
  if (disabled_owner) win::EnableWindow(owner, FALSE);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_show(dialog);
  while (!state.done) {
    win::MSG msg;
    if (!win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) {
      win::WaitMessage();
      continue;
    }
    if (msg.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
  g_signal_handlers_disconnect_by_data(dialog, &state);
  if (disabled_owner) win::EnableWindow(owner, TRUE);
  // The dialog took GTK's input while it ran: a release meant for our windows went to it (the one
  // of the press that opened it, as a rule).
  auto* gtk = dynamic_cast<GtkBackend*>(backend_if_created());
  if (gtk && !gtk->display_lost()) GtkBackend::release_unheard_buttons();
  return state.response;
}

}  // namespace

bool set_clipboard_text(std::string_view ansi) {
  std::string utf8 = win::ansi_to_utf8(ansi);
  gtk_clipboard_set_text(clipboard(), utf8.c_str(), static_cast<gint>(utf8.size()));
  return true;
}

std::optional<std::string> clipboard_text() {
  gchar* utf8 = gtk_clipboard_wait_for_text(clipboard());
  if (!utf8) return std::nullopt;
  std::string ansi = win::utf8_to_ansi(utf8);
  g_free(utf8);
  return ansi;
}

const char* standard_cursor_name(int id) {
  // The IDC_ numbers, and the small numbers 1..12 some callers use for the same shapes.
  struct Name {
    int id;
    int small;
    const char* name;
  };
  static constexpr Name kNames[] = {
      {32513, 3, "text"},         {32514, 11, "wait"},      {32515, 1, "crosshair"},
      {32516, 10, "n-resize"},    {32642, 8, "nwse-resize"}, {32643, 6, "nesw-resize"},
      {32644, 9, "ew-resize"},    {32645, 7, "ns-resize"},  {32646, 5, "move"},
      {32648, 4, "not-allowed"},  {32649, 12, "pointer"},   {32650, 32650, "progress"},
      {32651, 2, "help"},
  };
  for (const Name& n : kNames) {
    if (n.id == id || n.small == id) return n.name;
  }
  return "default";
}

GdkCursor* standard_cursor(int id) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  GdkCursor* cursor = gdk_cursor_new_from_name(display, standard_cursor_name(id));
  return cursor ? cursor : gdk_cursor_new_for_display(display, GDK_LEFT_PTR);
}

GdkCursor* cursor_from_image(const win::detail::OwnedImage& image, POINT hot_spot) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || image.width <= 0 || image.height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  cairo_surface_flush(surface);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, &image.pixels[static_cast<std::size_t>(y) * image.width],
                static_cast<std::size_t>(image.width) * 4);
  }
  cairo_surface_mark_dirty(surface);
  GdkCursor* cursor = gdk_cursor_new_from_surface(display, surface, hot_spot.x, hot_spot.y);
  cairo_surface_destroy(surface);
  return cursor;
}

std::vector<std::string> paths_from_uris(const char* const* uris) {
  std::vector<std::string> paths;
  for (; uris && *uris; ++uris) {
    gchar* path = g_filename_from_uri(*uris, nullptr, nullptr);
    if (!path) continue;  // not a local file
    gchar* utf8 = g_filename_to_utf8(path, -1, nullptr, nullptr, nullptr);
    if (utf8) paths.emplace_back(utf8);
    g_free(utf8);
    g_free(path);
  }
  return paths;
}

void accept_dropped_files(GtkWidget* widget, bool accept) {
  if (!accept) {
    gtk_drag_dest_unset(widget);
    return;
  }
  static GtkTargetEntry uri_list{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_dest_set(widget, GTK_DEST_DEFAULT_ALL, &uri_list, 1, GDK_ACTION_COPY);
}

bool open_link(std::string_view ansi_url) {
  if (!is_openable_link(ansi_url)) return false;
  std::string utf8 = win::ansi_to_utf8(ansi_url);
  GError* error = nullptr;
  // The default handler for the scheme, started with the link as its one argument: no shell.
  gboolean ok = g_app_info_launch_default_for_uri(utf8.c_str(), nullptr, &error);
  if (error) g_error_free(error);
  return ok;
}

std::string choose_file_to_open(HWND owner, const std::string& title,
                                const std::vector<FileFilter>& filters, int filter_index,
                                const std::string& folder) {
  std::string utf8_title = win::ansi_to_utf8(title);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      utf8_title.empty() ? nullptr : utf8_title.c_str(), nullptr,
      GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT,
      nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  int index = 1;
  for (const FileFilter& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, win::ansi_to_utf8(f.name).c_str());
    for (const std::string& pattern : f.patterns) {
      gtk_file_filter_add_pattern(filter, win::ansi_to_utf8(pattern).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    if (index++ == filter_index) gtk_file_chooser_set_filter(chooser, filter);
  }
  std::string utf8_folder = win::ansi_to_utf8(folder);
  if (!utf8_folder.empty()) {
    if (gchar* path = g_filename_from_utf8(utf8_folder.c_str(), -1, nullptr, nullptr, nullptr)) {
      gtk_file_chooser_set_current_folder(chooser, path);
      g_free(path);
    }
  }
  std::string chosen;
  if (run_modal(dialog, owner) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      if (gchar* utf8 = g_filename_to_utf8(path, -1, nullptr, nullptr, nullptr)) {
        chosen = win::utf8_to_ansi(utf8);
        g_free(utf8);
      }
      g_free(path);
    }
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

std::optional<COLORREF> choose_colour(HWND owner, COLORREF initial) {
  GtkWidget* dialog = gtk_color_chooser_dialog_new(nullptr, nullptr);
  GdkRGBA rgba{win::GetRValue(initial) / 255.0, win::GetGValue(initial) / 255.0, win::GetBValue(initial) / 255.0, 1.0};
  gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
  std::optional<COLORREF> chosen;
  if (run_modal(dialog, owner) == GTK_RESPONSE_OK) {
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
    auto channel = [](double v) { return static_cast<BYTE>(v * 255.0 + 0.5); };
    chosen = win::RGB(channel(rgba.red), channel(rgba.green), channel(rgba.blue));
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace display
