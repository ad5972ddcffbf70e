#include "platform/display/gtk/gtk_top_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/display/gtk/x_screen.h"

#include <X11/extensions/shape.h>

namespace display {

// The way a push went, by name in the tests' output.
void PrintTo(PushPath path, std::ostream* out) {
  *out << (path == PushPath::SharedMemory ? "SharedMemory" : path == PushPath::Plain ? "Plain" : "Queued");
}

namespace {

using namespace velmora_test;

class GtkTopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem = start_gtk();
    ASSERT_EQ(problem, "");
  }
};

// Places the window, gives it its image and shows it; whether it was mapped in a bounded time. The
// X server has had all of it once this returns.
bool shown(GtkTopWindow& window, const RECT& place, const win::detail::OwnedImage& image) {
  window.place(place);
  window.present(image);
  window.set_visible(true, false);
  if (!pump_until([&] { return gtk_widget_get_mapped(window.widget()); })) return false;
  settle();
  return true;
}

constexpr std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r * a / 255 << 16) | (g * a / 255 << 8) | (b * a / 255);
}

// With no compositing manager (the test server has none), translucent pixels show over black, and
// the window is cut where its pixels are (nearly) transparent, so that the desktop shows there.
TEST_F(GtkTopWindowTest, LayeredImageReachesTheScreenAsPremultipliedOverBlack) {
  DesktopBackground desktop(0x3366AA);
  win::detail::OwnedImage image(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      image.at(x, y) = x < 20 ? premultiplied(255, 200, 40, 10) : premultiplied(128, 0, 0, 255);
    }
  }
  image.at(0, 0) = 0;  // fully transparent
  GtkTopWindow window(1, true);
  ASSERT_TRUE(shown(window, RECT{100, 120, 140, 150}, image));
  struct Probe {
    int x, y;
    std::uint32_t rgb;
  } probes[] = {
      {105, 125, 0xC8280A},         // opaque
      {130, 140, 0x000080},         // half-transparent blue over black: its premultiplied value
      {100, 120, 0x3366AA},         // transparent: the desktop
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(screen_pixel(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
  }
}


win::detail::OwnedImage filled(int w, int h, std::uint32_t pixel) {
  win::detail::OwnedImage image(w, h);
  std::fill(image.pixels.begin(), image.pixels.end(), pixel);
  return image;
}

gboolean count_press(GtkWidget*, GdkEvent*, gpointer counter) {
  ++*static_cast<int*>(counter);
  return TRUE;
}

// Where a click lands with a layered window over an ordinary one.
TEST_F(GtkTopWindowTest, ClicksPassThroughClickThroughWindowsAndTransparentPixels) {
  struct Case {
    const char* name;
    bool click_through;
    std::uint32_t top_pixel;
    bool compositing_manager;
    bool reaches_below;
  } cases[] = {
      {"opaque layered window takes the click", false, 0xFF00FF00u, false, false},
      {"click-through window passes it", true, 0xFF00FF00u, false, true},
      {"fully transparent pixels pass it", false, 0x00000000u, false, true},
      {"nearly transparent pixels take it where they show", false, 0x01010101u, true, false},
      {"nearly transparent pixels cut out pass it", false, 0x01010101u, false, true},
      {"faint pixels that show take it", false, kLeastShownAlpha * 0x01010101u, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<CompositingManagerStandIn> manager;
    if (c.compositing_manager) manager.emplace();
    ASSERT_TRUE(composited_becomes(c.compositing_manager));
    GtkTopWindow below(1, false);
    below.place(RECT{200, 200, 300, 300});
    below.present(filled(100, 100, 0xFFFF0000u));
    below.set_visible(true, false);
    GtkTopWindow above(2, true);
    above.place(RECT{220, 220, 280, 280});
    above.present(filled(60, 60, c.top_pixel));
    above.set_click_through(c.click_through);
    above.set_visible(true, false);
    ASSERT_TRUE(pump_until([&] {
      return gtk_widget_get_mapped(below.widget()) && gtk_widget_get_mapped(above.widget());
    }));
    above.restack_above(&below);
    int below_presses = 0, above_presses = 0;
    g_signal_connect(below.widget(), "button-press-event", G_CALLBACK(count_press), &below_presses);
    g_signal_connect(above.widget(), "button-press-event", G_CALLBACK(count_press), &above_presses);
    settle();
    fake_click(250, 250);
    ASSERT_TRUE(pump_until([&] { return below_presses + above_presses > 0; }, 3000));
    EXPECT_EQ(below_presses, c.reaches_below ? 1 : 0);
    EXPECT_EQ(above_presses, c.reaches_below ? 0 : 1);
  }
}

// Whether the X window's shape of `kind` (ShapeBounding, ShapeInput), as the server has it, takes
// the point (window coordinates).
bool shape_takes(GtkTopWindow& window, int kind, int x, int y) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(x_display(), GDK_WINDOW_XID(window.gdk_window()), kind, &count, &ordering);
  bool inside = false;
  for (int i = 0; i < count; ++i) {
    const XRectangle& r = rects[i];
    inside = inside || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
  }
  if (rects) XFree(rects);
  return inside;
}

bool input_shape_takes(GtkTopWindow& window, int x, int y) { return shape_takes(window, ShapeInput, x, y); }

// Whether the X window has a bounding shape of its own (else it is all of the window).
bool bounding_shaped(GtkTopWindow& window) {
  Bool bounding = False, clip = False;
  int bx = 0, by = 0, cx = 0, cy = 0;
  unsigned bw = 0, bh = 0, cw = 0, ch = 0;
  XShapeQueryExtents(x_display(), GDK_WINDOW_XID(window.gdk_window()), &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy,
                     &cw, &ch);
  return bounding != False;
}

// A window's image with rounded corners of `radius`: `inside` within them, fully transparent
// outside.
win::detail::OwnedImage rounded(int width, int height, int radius, std::uint32_t inside) {
  win::detail::OwnedImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // How far the pixel's centre lies into a corner's square, across and down.
      const double across = x < radius ? radius - x - 0.5 : x >= width - radius ? x - (width - radius) + 0.5 : 0;
      const double down = y < radius ? radius - y - 0.5 : y >= height - radius ? y - (height - radius) + 0.5 : 0;
      const bool outside = across > 0 && down > 0 && across * across + down * down > radius * radius;
      image.at(x, y) = outside ? 0u : inside;
    }
  }
  return image;
}

// A compositing manager decides whether a layered window is cut to its pixels: when one runs as
// the window is made, it keeps all of it (the manager shows the desktop through its alpha); when
// the manager leaves, the window is cut (and a window region cuts it further); when one comes, the
// window is whole again. The input shape follows the alpha throughout.
TEST_F(GtkTopWindowTest, ACompositingManagerKeepsTheWholeWindowForItsAlpha) {
  auto manager = std::make_unique<CompositingManagerStandIn>();
  ASSERT_TRUE(manager->owns());
  ASSERT_TRUE(composited_becomes(true));
  GtkTopWindow window(1, true);
  ASSERT_TRUE(shown(window, RECT{420, 300, 480, 340}, rounded(60, 40, 10, 0xFF20C040u)));
  EXPECT_FALSE(bounding_shaped(window));
  EXPECT_FALSE(input_shape_takes(window, 0, 0));
  EXPECT_TRUE(input_shape_takes(window, 30, 20));

  manager.reset();
  ASSERT_TRUE(composited_becomes(false));
  EXPECT_TRUE(pump_until([&] {
    return bounding_shaped(window) && !shape_takes(window, ShapeBounding, 0, 0) &&
           !shape_takes(window, ShapeBounding, 59, 39) && shape_takes(window, ShapeBounding, 30, 20);
  }, 3000));
  EXPECT_FALSE(input_shape_takes(window, 0, 0));
  // A window region cuts it further; without one, the alpha alone again.
  window.set_shape(std::vector<RECT>{{0, 0, 30, 40}});
  EXPECT_TRUE(pump_until([&] {
    return !shape_takes(window, ShapeBounding, 0, 0) && !shape_takes(window, ShapeBounding, 40, 20) &&
           shape_takes(window, ShapeBounding, 15, 20);
  }, 3000));
  window.set_shape(std::nullopt);
  EXPECT_TRUE(pump_until([&] {
    return !shape_takes(window, ShapeBounding, 0, 0) && shape_takes(window, ShapeBounding, 40, 20);
  }, 3000));

  manager = std::make_unique<CompositingManagerStandIn>();
  ASSERT_TRUE(composited_becomes(true));
  EXPECT_TRUE(pump_until([&] { return !bounding_shaped(window); }, 3000));
  EXPECT_FALSE(input_shape_takes(window, 0, 0));
  EXPECT_TRUE(input_shape_takes(window, 30, 20));
}

// A push of part of a layered window brings the window's input shape up to date for the pixels
// it changed, whether they lie in whole blocks of four or in the odd ones at a row's end.
TEST_F(GtkTopWindowTest, PartialPushesBringTheInputShapeUpToDate) {
  struct Case {
    const char* name;
    std::uint32_t before;  // every pixel of the window
    RECT area;             // pushed with `after` in it
    std::uint32_t after;
    POINT odd;             // a pixel of the area pushed with the opposite alpha of `after`
  } cases[] = {
      {"transparent rectangle in an opaque window", 0xFF336699u, {8, 8, 24, 20}, 0u, {-1, -1}},
      {"opaque rectangle in a transparent window", 0u, {8, 8, 24, 20}, 0x80402010u, {-1, -1}},
      {"one transparent pixel in a block of four", 0xFF336699u, {4, 4, 36, 12}, 0xFF112233u, {21, 6}},
      {"one transparent pixel at an odd row end", 0xFF336699u, {4, 4, 11, 12}, 0xFF112233u, {10, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GtkTopWindow window(1, true);
    window.place(RECT{300, 300, 340, 330});
    win::detail::OwnedImage image = filled(40, 30, c.before);
    window.present(image);
    window.set_visible(true, false);
    ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(window.widget()); }));
    settle(50);
    for (int y = c.area.top; y < c.area.bottom; ++y) {
      for (int x = c.area.left; x < c.area.right; ++x) image.at(x, y) = c.after;
    }
    const bool has_odd = c.odd.x >= 0;
    if (has_odd) image.at(c.odd.x, c.odd.y) = c.after == 0 ? 0xFF000000u : 0u;
    window.present(image, 255, c.area);
    const POINT inside{c.area.left + 1, c.area.top + 1};
    const bool before_takes = (c.before >> 24) != 0;
    const bool after_takes = (c.after >> 24) != 0;
    EXPECT_TRUE(pump_until([&] {
      return input_shape_takes(window, 0, 0) == before_takes && input_shape_takes(window, inside.x, inside.y) == after_takes &&
             (!has_odd || input_shape_takes(window, c.odd.x, c.odd.y) != after_takes);
    }, 3000));
  }
}

// A premultiplied pattern that differs from pixel to pixel and from `seed` to `seed`, with every
// alpha from 0x80 to 0xFF.
std::uint32_t pattern_pixel(int x, int y, int seed) {
  const auto a = static_cast<std::uint32_t>(0x80 + ((x + 2 * y + seed) & 0x7F));
  const auto r = static_cast<std::uint32_t>(x * 3 + seed) % (a + 1);
  const auto g = static_cast<std::uint32_t>(y * 5 + seed) % (a + 1);
  const auto b = static_cast<std::uint32_t>(x + y + 7 * seed) % (a + 1);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void paint_pattern(win::detail::OwnedImage& image, const RECT& area, int seed) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) image.at(x, y) = pattern_pixel(x, y, seed);
  }
}

// The X window's own pixels (32-bit, with alpha), read back from the server; the first pixel that
// differs from `expected`, or an empty string when all match.
std::string window_mismatch(GtkTopWindow& window, const win::detail::OwnedImage& expected) {
  Display* dpy = x_display();
  XImage* got = XGetImage(dpy, GDK_WINDOW_XID(window.gdk_window()), 0, 0, static_cast<unsigned>(expected.width),
                          static_cast<unsigned>(expected.height), AllPlanes, ZPixmap);
  if (!got) return "XGetImage failed";
  std::string mismatch;
  for (int y = 0; y < expected.height && mismatch.empty(); ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const auto pixel = static_cast<std::uint32_t>(XGetPixel(got, x, y));
      if (pixel != expected.at(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d: 0x%08X, expected 0x%08X", x, y, pixel, expected.at(x, y));
        mismatch = text;
        break;
      }
    }
  }
  XDestroyImage(got);
  return mismatch;
}

// Pushes read back right from the X server whichever way they went: through the window's
// shared-memory segment, or through the socket where shared memory is not to be had. The reads
// come straight after the pushes, with no redraw of GTK's in between.
class GtkTopWindowPushTest : public GtkTopWindowTest, public ::testing::WithParamInterface<PushPath> {
 protected:
  void SetUp() override {
    GtkTopWindowTest::SetUp();
    SharedImage::allow_for_tests(GetParam() == PushPath::SharedMemory);
  }
  void TearDown() override { SharedImage::allow_for_tests(true); }

  // What the server shows after the last push, within a bounded time.
  static std::string settled_mismatch(GtkTopWindow& window, const win::detail::OwnedImage& expected) {
    std::string mismatch = window_mismatch(window, expected);
    for (int tries = 0; tries < 50 && !mismatch.empty(); ++tries) {
      g_usleep(10000);
      mismatch = window_mismatch(window, expected);
    }
    return mismatch;
  }
};

TEST_P(GtkTopWindowPushTest, PushedRectanglesReadBackFromTheXServer) {
  win::detail::OwnedImage image = filled(64, 48, 0xFF102030u);
  GtkTopWindow window(1, true);
  ASSERT_TRUE(shown(window, RECT{300, 200, 364, 248}, image));

  struct Step {
    const char* name;
    RECT area;
  } steps[] = {
      {"all of the window", {0, 0, 64, 48}},
      {"one rectangle", {10, 8, 40, 30}},
      {"an overlapping one straight after it", {20, 20, 50, 40}},
      {"a corner", {60, 44, 64, 48}},
      {"a row", {0, 47, 64, 48}},
  };
  int seed = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    paint_pattern(image, step.area, seed++);
    window.present(image, 255, step.area);
    EXPECT_EQ(window.push_path(), GetParam());
  }
  EXPECT_EQ(settled_mismatch(window, image), "");
  // GTK's own redraw of all of it shows the same pixels, and the window's image has them.
  gtk_widget_queue_draw(window.widget());
  settle(50);
  EXPECT_EQ(settled_mismatch(window, image), "");
  EXPECT_TRUE(window.image().pixels == image.pixels);

  // A push that cannot take the way the last ones took, over a part they changed.
  paint_pattern(image, RECT{5, 5, 30, 25}, seed++);
  window.present(image, 255, RECT{5, 5, 30, 25});
  SharedImage::allow_for_tests(false);
  paint_pattern(image, RECT{15, 10, 45, 35}, seed++);
  window.present(image, 255, RECT{15, 10, 45, 35});
  EXPECT_EQ(window.push_path(), PushPath::Plain);
  SharedImage::allow_for_tests(GetParam() == PushPath::SharedMemory);
  EXPECT_TRUE(window.image().pixels == image.pixels);
  EXPECT_EQ(settled_mismatch(window, image), "");

  // A window that grows past what its pixels went through before.
  window.place(RECT{300, 200, 400, 280});
  ASSERT_TRUE(pump_until([&] {
    return gdk_window_get_width(window.gdk_window()) == 100 && gdk_window_get_height(window.gdk_window()) == 80;
  }));
  settle();
  win::detail::OwnedImage grown(100, 80);
  paint_pattern(grown, RECT{0, 0, 100, 80}, seed++);
  window.present(grown);
  EXPECT_EQ(window.push_path(), GetParam());
  paint_pattern(grown, RECT{70, 50, 100, 80}, seed++);
  window.present(grown, 255, RECT{70, 50, 100, 80});
  EXPECT_EQ(window.push_path(), GetParam());
  EXPECT_EQ(settled_mismatch(window, grown), "");

  // A constant alpha needs a blend: left to GTK's redraw.
  window.present(grown, 200, RECT{0, 0, 10, 10});
  EXPECT_EQ(window.push_path(), PushPath::Queued);
}

// A push of scattered parts reads back right whichever way it went: small parts far apart go one
// by one, parts that fill their bounds go as the one area, as do parts close together inside an
// area (the pixels between them as the last pushes left them, whichever way those went); the
// window's image has them after.
TEST_P(GtkTopWindowPushTest, PushedPartsReadBackFromTheXServer) {
  const struct {
    const char* name;
    std::vector<RECT> parts;
    std::optional<RECT> plain_before;  // pushed the plain way just before, painted anew
  } cases[] = {
      {"four small parts far apart", {{2, 3, 12, 9}, {300, 10, 311, 12}, {150, 120, 161, 200}, {5, 230, 320, 240}}, {}},
      {"parts that fill their bounds", {{40, 40, 60, 50}, {40, 50, 60, 60}}, {}},
      {"parts close together inside an area pushed before", {{40, 40, 48, 48}, {52, 52, 60, 60}}, {}},
      {"the same after a plain push between them", {{40, 40, 48, 48}, {52, 52, 60, 60}}, RECT{48, 48, 52, 52}},
      {"one part", {{100, 100, 101, 101}}, {}},
  };
  win::detail::OwnedImage image = filled(320, 240, 0xFF102030u);
  GtkTopWindow window(1, true);
  ASSERT_TRUE(shown(window, RECT{100, 100, 420, 340}, image));
  int seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.plain_before) {
      SharedImage::allow_for_tests(false);
      paint_pattern(image, *c.plain_before, seed++);
      window.present(image, 255, *c.plain_before);
      SharedImage::allow_for_tests(GetParam() == PushPath::SharedMemory);
    }
    RECT bounds = c.parts.front();
    for (const RECT& r : c.parts) {
      paint_pattern(image, r, seed++);
      bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                    std::max(bounds.bottom, r.bottom)};
    }
    window.present(image, 255, bounds, c.parts);
    EXPECT_EQ(window.push_path(), GetParam());
    EXPECT_EQ(settled_mismatch(window, image), "");
  }
  EXPECT_TRUE(window.image().pixels == image.pixels);
  // A push the plain way over parts that went through the segment keeps them.
  SharedImage::allow_for_tests(false);
  paint_pattern(image, RECT{0, 0, 20, 20}, seed++);
  window.present(image, 255, RECT{0, 0, 20, 20});
  SharedImage::allow_for_tests(GetParam() == PushPath::SharedMemory);
  EXPECT_TRUE(window.image().pixels == image.pixels);
  EXPECT_EQ(settled_mismatch(window, image), "");
}

// The screen's pixel at (x, y) once it is `rgb`, or the last one read in a bounded time; GTK's loop
// does not run meanwhile, so what shows is what the pushes put there.
std::uint32_t screen_pixel_once(int x, int y, std::uint32_t rgb) {
  gdk_display_sync(gdk_display_get_default());
  std::uint32_t pixel = screen_pixel(x, y);
  for (int tries = 0; tries < 50 && pixel != rgb; ++tries) {
    g_usleep(10000);
    pixel = screen_pixel(x, y);
  }
  return pixel;
}

// With no compositing manager, a layered window's transparent corners show the desktop, and a push
// that changes them changes what shows there at once, whichever way its pixels went.
TEST_P(GtkTopWindowPushTest, TransparentCornersShowTheDesktopWithoutACompositingManager) {
  ASSERT_TRUE(composited_becomes(false));
  DesktopBackground desktop(0x3366AA);
  win::detail::OwnedImage image = rounded(60, 40, 10, 0xFF20C040u);
  image.at(30, 20) = (kLeastShownAlpha - 1) * 0x01010101u;  // too faint to show
  image.at(32, 20) = kLeastShownAlpha * 0x01010101u;        // faint, but shown
  GtkTopWindow window(1, true);
  ASSERT_TRUE(shown(window, RECT{420, 300, 480, 340}, image));

  struct Step {
    const char* name;
    RECT pushed;  // filled with `pixel` and pushed, unless empty
    std::uint32_t pixel;
    POINT probe;  // in the window
    std::uint32_t shows;
  } steps[] = {
      {"a transparent corner shows the desktop", {}, 0, {0, 0}, 0x3366AA},
      {"the window's middle shows its pixel", {}, 0, {15, 10}, 0x20C040},
      {"a pixel too faint to show", {}, 0, {30, 20}, 0x3366AA},
      {"a faint pixel that shows, over black", {}, 0, {32, 20}, 0x080808},
      {"a corner pushed opaque shows the window's pixel", {0, 0, 12, 12}, 0xFFC02040u, {0, 0}, 0xC02040},
      {"the corners not pushed stay cut", {}, 0, {59, 39}, 0x3366AA},
      {"a corner pushed transparent again shows the desktop", {0, 0, 12, 12}, 0, {0, 0}, 0x3366AA},
      {"a faint pixel pushed opaque", {30, 20, 31, 21}, 0xFF0000FFu, {30, 20}, 0x0000FF},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.pushed.right > step.pushed.left) {
      for (int y = step.pushed.top; y < step.pushed.bottom; ++y) {
        for (int x = step.pushed.left; x < step.pushed.right; ++x) image.at(x, y) = step.pixel;
      }
      window.present(image, 255, step.pushed);
      EXPECT_EQ(window.push_path(), GetParam());
    }
    const int x = 420 + step.probe.x, y = 300 + step.probe.y;
    EXPECT_EQ(screen_pixel_once(x, y, step.shows), step.shows) << "at " << x << "," << y;
  }
}

// The least and greatest size the window tells the window manager (WM_NORMAL_HINTS), as the X
// server has them; {0, 0} where it tells none.
struct SizeBounds {
  SIZE least{};
  SIZE greatest{};
  bool operator==(const SizeBounds& other) const {
    return least.cx == other.least.cx && least.cy == other.least.cy && greatest.cx == other.greatest.cx &&
           greatest.cy == other.greatest.cy;
  }
};
void PrintTo(const SizeBounds& b, std::ostream* out) {
  *out << "least " << b.least.cx << "x" << b.least.cy << ", greatest " << b.greatest.cx << "x" << b.greatest.cy;
}
SizeBounds size_bounds(GtkTopWindow& window) {
  XSizeHints hints{};
  long supplied = 0;
  SizeBounds bounds;
  if (XGetWMNormalHints(x_display(), GDK_WINDOW_XID(window.gdk_window()), &hints, &supplied) == 0) return bounds;
  if (hints.flags & PMinSize) bounds.least = SIZE{hints.min_width, hints.min_height};
  if (hints.flags & PMaxSize) bounds.greatest = SIZE{hints.max_width, hints.max_height};
  return bounds;
}

// A window the user may not resize tells its size as its least and greatest, and each new size the
// program gives it; one they may resize (and any window no window manager manages) tells none.
TEST_F(GtkTopWindowTest, AWindowTheUserCannotResizeTellsItsSizeAsItsLeastAndGreatest) {
  GtkTopWindow window(1, false);
  window.set_user_sizable(false);
  ASSERT_TRUE(shown(window, RECT{100, 100, 300, 180}, filled(200, 80, 0xFF336699u)));
  const SizeBounds fixed{{200, 80}, {200, 80}};
  ASSERT_TRUE(pump_until([&] { return size_bounds(window) == fixed; })) << ::testing::PrintToString(size_bounds(window));

  // The program resizes it: the window gets the size, and the bounds follow.
  window.place(RECT{100, 100, 420, 190});
  const SizeBounds wider{{320, 90}, {320, 90}};
  ASSERT_TRUE(pump_until([&] {
    return size_bounds(window) == wider && gdk_window_get_width(window.gdk_window()) == 320 &&
           gdk_window_get_height(window.gdk_window()) == 90;
  })) << ::testing::PrintToString(size_bounds(window)) << ", " << gdk_window_get_width(window.gdk_window());

  window.set_user_sizable(true);
  ASSERT_TRUE(pump_until([&] { return size_bounds(window).greatest.cx == 0; }))
      << ::testing::PrintToString(size_bounds(window));

  GtkTopWindow ornament(2, true, WindowKind::Ornament);
  ornament.set_user_sizable(false);
  ASSERT_TRUE(shown(ornament, RECT{400, 100, 440, 130}, filled(40, 30, 0xFF336699u)));
  EXPECT_EQ(size_bounds(ornament).greatest.cx, 0);
}

// On a display scale of 2, a layered window's picture covers all of its X window's pixels (twice
// its size each way), whichever way its pushes would go at scale 1, and the window is cut to its
// pixels at that scale where no compositing manager runs.
TEST_P(GtkTopWindowPushTest, AScaledWindowShowsItsPictureOverAllOfItsPixels) {
  ASSERT_TRUE(composited_becomes(false));
  DesktopBackground desktop(0x3366AA);
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_set_window_scale(display, 2);
  struct ScaleBack {
    GdkDisplay* display;
    ~ScaleBack() { gdk_x11_display_set_window_scale(display, 1); }
  } scale_back{display};
  // Quarters of four colours; the bottom right one's corner transparent.
  win::detail::OwnedImage image(40, 30);
  const std::uint32_t quarters[] = {0xFFC02040u, 0xFF20C040u, 0xFF2040C0u, 0xFFC0C020u};
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) image.at(x, y) = quarters[(x >= 20 ? 1 : 0) + (y >= 15 ? 2 : 0)];
  }
  for (int y = 25; y < 30; ++y) {
    for (int x = 35; x < 40; ++x) image.at(x, y) = 0;
  }
  GtkTopWindow window(1, true);
  ASSERT_TRUE(shown(window, RECT{100, 100, 140, 130}, image));
  // A push of part of it, as a frame comes.
  for (int y = 16; y < 24; ++y) {
    for (int x = 22; x < 30; ++x) image.at(x, y) = 0xFF808080u;
  }
  window.present(image, 255, RECT{22, 16, 30, 24});
  struct Probe {
    int x, y;  // in the window's pixels
    std::uint32_t rgb;
  } probes[] = {
      {5, 5, 0xC02040}, {30, 5, 0x20C040}, {5, 25, 0x2040C0}, {33, 28, 0xC0C020}, {25, 20, 0x808080},
      {38, 28, 0x3366AA},  // the transparent corner: the desktop
  };
  for (const Probe& p : probes) {
    const int x = 200 + 2 * p.x + 1, y = 200 + 2 * p.y + 1;
    EXPECT_TRUE(pump_until([&] { return screen_pixel(x, y) == p.rgb; }, 3000))
        << "at " << p.x << "," << p.y << " of the window: " << std::hex << screen_pixel(x, y);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, GtkTopWindowPushTest, ::testing::Values(PushPath::SharedMemory, PushPath::Plain),
                         [](const ::testing::TestParamInfo<PushPath>& param) {
                           return ::testing::PrintToString(param.param);
                         });

TEST(GtkTopWindowInput, OpaquePixelsMakeBandsOfRuns) {
  win::detail::OwnedImage image(6, 4);
  // Rows 0-1: columns 1-2 and 4; row 2: nothing; row 3: column 0 (alpha 1 counts).
  for (int y : {0, 1}) {
    image.at(1, y) = image.at(2, y) = 0xFF000000u;
    image.at(4, y) = 0x80000000u;
  }
  image.at(0, 3) = 0x01000000u;
  image.at(5, 3) = 0x00FFFFFFu;  // colour without alpha is not opaque
  std::vector<RECT> expected = {{1, 0, 3, 2}, {4, 0, 5, 2}, {0, 3, 1, 4}};
  EXPECT_EQ(opaque_rects(image), expected);
  EXPECT_TRUE(opaque_rects(win::detail::OwnedImage(3, 3)).empty());
  EXPECT_EQ(opaque_rects(filled(3, 5, 0xFF000000u)), (std::vector<RECT>{{0, 0, 3, 5}}));
}

TEST(GtkTopWindowInput, OpaqueRunsOfAnAreaStayInsideIt) {
  // Rows wide enough for whole blocks of pixels: row 0 opaque, row 1 opaque but for column 9,
  // row 2 transparent but for column 6.
  win::detail::OwnedImage image = filled(13, 3, 0xFF000000u);
  image.at(9, 1) = 0x00FFFFFFu;
  for (int x = 0; x < 13; ++x) image.at(x, 2) = x == 6 ? 0x01000000u : 0u;
  EXPECT_EQ(opaque_rects(image), (std::vector<RECT>{{0, 0, 13, 1}, {0, 1, 9, 2}, {10, 1, 13, 2}, {6, 2, 7, 3}}));
  EXPECT_EQ(opaque_rects(image, RECT{2, 0, 11, 3}),
            (std::vector<RECT>{{2, 0, 11, 1}, {2, 1, 9, 2}, {10, 1, 11, 2}, {6, 2, 7, 3}}));
  EXPECT_EQ(opaque_rects(image, RECT{10, 1, 20, 9}), (std::vector<RECT>{{10, 1, 13, 2}}));
  EXPECT_TRUE(opaque_rects(image, RECT{7, 2, 13, 3}).empty());
}

// The runs of pixels that reach a least alpha, and the lowest alpha a copy sees, for pixels in whole
// blocks of four and in the odd ones at a row's end.
TEST(GtkTopWindowInput, RunsAndCopiesSeeTheLeastAlpha) {
  // One row of 13: alpha 1 at 0, kLeastShownAlpha - 1 at 2, kLeastShownAlpha at 5, opaque from 9.
  win::detail::OwnedImage image(13, 1);
  image.at(0, 0) = 0x01000000u;
  image.at(2, 0) = (kLeastShownAlpha - 1) * 0x01010101u;
  image.at(5, 0) = kLeastShownAlpha * 0x01010101u;
  for (int x = 9; x < 13; ++x) image.at(x, 0) = 0xFF102030u;
  const RECT all{0, 0, 13, 1};
  EXPECT_EQ(opaque_rects(image, all), (std::vector<RECT>{{0, 0, 1, 1}, {2, 0, 3, 1}, {5, 0, 6, 1}, {9, 0, 13, 1}}));
  EXPECT_EQ(opaque_rects(image, all, kLeastShownAlpha), (std::vector<RECT>{{5, 0, 6, 1}, {9, 0, 13, 1}}));
  EXPECT_EQ(opaque_rects(image, all, 0xFF), (std::vector<RECT>{{9, 0, 13, 1}}));

  struct Case {
    const char* name;
    RECT area;
    std::uint8_t lowest;
  } cases[] = {
      {"all of the row", all, 0},
      {"a block of four from a faint pixel on", {2, 0, 6, 1}, 0},
      {"the opaque end", {9, 0, 13, 1}, 0xFF},
      {"an odd pixel at the end of a block", {5, 0, 6, 1}, kLeastShownAlpha},
      {"nothing", {3, 0, 3, 1}, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win::detail::OwnedImage copy(13, 1);
    EXPECT_EQ(copy_area_seeing_alpha(image.pixels.data(), 13, copy.pixels.data(), 13, c.area), c.lowest);
    for (int x = c.area.left; x < c.area.right; ++x) EXPECT_EQ(copy.at(x, 0), image.at(x, 0));
    EXPECT_EQ(lowest_alpha_in_row(image.pixels.data(), c.area.left, c.area.right), c.lowest);
  }
}

}  // namespace
}  // namespace display
