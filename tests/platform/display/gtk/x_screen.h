// Test helpers that talk to the X server directly, beside GTK: pixels read back from the root
// window, synthetic input through XTest, and a bounded pump of GTK's main context.
#pragma once
// Include after the headers of the platform layer: GTK and Xlib define macros our types name.

#include "platform/display/gtk/gtk_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace velmora_test {

// The test X server has no accessibility bus: GTK is told not to look for one (the search only
// costs time, and its connection is never closed).
inline void without_accessibility_bus() { g_setenv("NO_AT_BRIDGE", "1", TRUE); }

// Why there is no test display, for a failure message.
inline std::string no_display_reason() {
  const char* error = std::getenv("VELMORA_XVFB_ERROR");
  return error ? error : "DISPLAY is not set: run these tests through scripts/with-test-servers";
}

// GTK on the X server named by DISPLAY; an empty string when it works, else why not.
inline std::string start_gtk() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return no_display_reason();
  without_accessibility_bus();
  display::use_x11_only();
  if (!gtk_init_check(nullptr, nullptr)) return std::string("cannot open the X display ") + display;
  return {};
}

// The program's GTK back end on the X server named by DISPLAY; an empty string when it opened,
// else why not.
inline std::string open_gtk_backend() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return no_display_reason();
  without_accessibility_bus();
  if (std::string(display::backend().name()) != "gtk") return std::string("the gtk back end could not open ") + display;
  return {};
}

inline Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// Runs GTK's main context until `done` holds or `timeout_ms` passes; the final value of `done`.
inline bool pump_until(const std::function<bool()>& done, int timeout_ms = 5000) {
  gint64 end = g_get_monotonic_time() + gint64{timeout_ms} * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > end) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (done()) break;
    g_usleep(2000);
  }
  return true;
}

// Lets queued requests reach the server and the resulting events come back.
inline void settle(int ms = 150) {
  gdk_display_sync(gdk_display_get_default());
  gint64 end = g_get_monotonic_time() + gint64{ms} * 1000;
  while (g_get_monotonic_time() < end) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(2000);
  }
  gdk_display_sync(gdk_display_get_default());
}

// The screen's pixel as 0x00RRGGBB.
inline std::uint32_t screen_pixel(int x, int y) {
  Display* dpy = x_display();
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFFu;
  auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return value;
}

inline void fake_motion(int x, int y) {
  Display* dpy = x_display();
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XFlush(dpy);
}

inline void fake_button(unsigned button, bool press) {
  Display* dpy = x_display();
  XTestFakeButtonEvent(dpy, button, press ? True : False, CurrentTime);
  XFlush(dpy);
}

inline void fake_click(int x, int y, unsigned button = 1) {
  fake_motion(x, y);
  settle(30);
  fake_button(button, true);
  fake_button(button, false);
}

// Drags the file list `uris` (null-terminated) over X from a small GTK drag source made at
// (from_x, from_y) to the point (to_x, to_y), pressing and moving with XTest: a real XDND drop.
inline void drag_uris(int from_x, int from_y, int to_x, int to_y, const char* const* uris) {
  GtkWidget* source = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(source), FALSE);
  gtk_window_move(GTK_WINDOW(source), from_x - 20, from_y - 20);
  gtk_window_set_default_size(GTK_WINDOW(source), 40, 40);
  static GtkTargetEntry uri_list{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(source, GDK_BUTTON1_MASK, &uri_list, 1, GDK_ACTION_COPY);
  auto give = +[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer list) {
    gtk_selection_data_set_uris(data, static_cast<gchar**>(list));
  };
  g_signal_connect(source, "drag-data-get", G_CALLBACK(give), const_cast<char**>(uris));
  gtk_widget_show(source);
  pump_until([&] { return gtk_widget_get_mapped(source); });
  settle();
  fake_motion(from_x, from_y);
  settle(50);
  fake_button(1, true);
  for (int step = 1; step <= 15; ++step) {
    fake_motion(from_x + (to_x - from_x) * step / 15, from_y + (to_y - from_y) * step / 15);
    settle(20);
  }
  settle(100);
  fake_button(1, false);
  settle(200);
  gtk_widget_destroy(source);
}

// A second connection to the X server, as another program would have, with a window of its own.
struct OtherClient {
  Display* display = XOpenDisplay(nullptr);
  Window window = display ? XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0) : 0;
  Atom clipboard = display ? XInternAtom(display, "CLIPBOARD", False) : 0;
  Atom utf8 = display ? XInternAtom(display, "UTF8_STRING", False) : 0;
  ~OtherClient() {
    if (display) XCloseDisplay(display);
  }

  // The clipboard's text as this client reads it (UTF-8), while GTK's main context serves our
  // side; nullopt when no text came.
  std::optional<std::string> read_clipboard() {
    if (!display) return std::nullopt;
    Atom property = XInternAtom(display, "VELMORA_TEST", False);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);
    XEvent event{};
    bool answered = pump_until([&] { return XCheckTypedWindowEvent(display, window, SelectionNotify, &event) == True; });
    if (!answered || event.xselection.property != property) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (!data) return std::nullopt;
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
  }
};

// A stand-in for a compositing manager: another connection that owns the screen's _NET_WM_CM_S0
// selection (as a compositing manager does while it runs) until it goes. GTK hears of the owner
// coming and going through the X server: wait for gdk_screen_is_composited to follow.
struct CompositingManagerStandIn {
  Display* display = XOpenDisplay(nullptr);
  Window window = display ? XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0) : 0;

  CompositingManagerStandIn() {
    if (!display) return;
    XSetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False), window, CurrentTime);
    XSync(display, False);
  }
  ~CompositingManagerStandIn() {
    if (display) XCloseDisplay(display);  // gives the selection up
  }
  CompositingManagerStandIn(const CompositingManagerStandIn&) = delete;
  CompositingManagerStandIn& operator=(const CompositingManagerStandIn&) = delete;

  bool owns() const {
    return display && XGetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False)) == window;
  }
};

// Whether GTK sees a compositing manager on the default screen as `composited` says, within a
// bounded time.
inline bool composited_becomes(bool composited, int timeout_ms = 3000) {
  return pump_until([&] { return (gdk_screen_is_composited(gdk_screen_get_default()) != FALSE) == composited; },
                    timeout_ms);
}

// The desktop painted one colour (a 24-bit screen's pixel value 0x00RRGGBB) while this lives; the
// server's own background again afterwards.
struct DesktopBackground {
  explicit DesktopBackground(std::uint32_t rgb) {
    Display* dpy = x_display();
    XSetWindowBackground(dpy, DefaultRootWindow(dpy), rgb);
    XClearWindow(dpy, DefaultRootWindow(dpy));
    XSync(dpy, False);
  }
  ~DesktopBackground() {
    Display* dpy = x_display();
    XSetWindowBackgroundPixmap(dpy, DefaultRootWindow(dpy), None);
    XClearWindow(dpy, DefaultRootWindow(dpy));
    XSync(dpy, False);
  }
  DesktopBackground(const DesktopBackground&) = delete;
  DesktopBackground& operator=(const DesktopBackground&) = delete;
};

}  // namespace velmora_test
