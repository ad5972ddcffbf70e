// Test helpers that talk to the X server directly, beside GTK: pixels read back from the root
// window, synthetic input through XTest, and a bounded pump of GTK's main context.
#pragma once
// Include after the headers of the platform layer: GTK and Xlib define macros our types name.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace velmora_test {

// GTK on the X server named by DISPLAY; an empty string when it works, else why not.
inline std::string start_gtk() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "DISPLAY is not set: run these tests through scripts/with-test-servers";
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) return std::string("cannot open the X display ") + display;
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

}  // namespace velmora_test
