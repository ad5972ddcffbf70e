// Window shape, pixel tests and the layered style: the rounded region of windows that are not
// layered, the pixel reads of the composition, the share-of-size rounded path, the layered switch
// and its push, the controls' clip helpers, snapshots, and leaving the topmost band.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/gdi_handles.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_shape.h"

namespace toolkit::testing {
namespace {

namespace headless = display::headless;

// Whether the window's shape (no shape: the whole window) holds the window point.
bool shape_holds(win::HWND hwnd, int x, int y) {
  const auto state = headless::window_state(hwnd);
  if (!state || !state->region) return true;
  for (const win::RECT& r : *state->region) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

class WindowShapeTest : public RenderTest {};

TEST_F(WindowShapeTest, WindowsThatAreNotLayeredGetTheirRoundRegion) {
  SkinState skin;
  skin.set_radius_width(8, 10);
  struct Case {
    std::int32_t layered, rounded, border_option, corner;
    bool with_shadow;
    bool cut;  // the corner pixel lies outside the shape
  };
  const Case cases[] = {
      {0, 0, 0, 0, true, true},    // the shadow skin's corner radius
      {0, 1, 1, 12, false, true},  // a border with round corners
      {0, 1, 0, 12, false, false}, // a border without them
      {0, 0, 1, 12, false, false}, // round corners without a border
      {1, 1, 1, 12, true, false},  // a layered window never gets one
  };
  for (const Case& c : cases) {
    SkinWindow window;
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = 300;
    o.height = 200;
    o.layered = c.layered;
    o.rounded = c.rounded;
    o.border_option = c.border_option;
    o.corner_radius = c.corner;
    o.caption = "";
    if (c.with_shadow) o.shadow_skin = skin;
    const win::HWND hwnd = window.create(o);
    win::ShowWindow(hwnd, win::SW_SHOWNA);
    headless::pump_messages();
    EXPECT_EQ(!shape_holds(hwnd, 0, 0), c.cut) << c.layered << c.rounded << c.border_option;
    EXPECT_EQ(!shape_holds(hwnd, 299, 199), c.cut);
    EXPECT_TRUE(shape_holds(hwnd, 150, 0));
    EXPECT_TRUE(shape_holds(hwnd, 150, 100));
    EXPECT_EQ(headless::window_state(hwnd)->region.has_value(), c.cut);
    win::DestroyWindow(hwnd);
  }
  // The region of a shadow radius of 10 is the round rectangle (0, 0, w + 1, h + 1, 9, 9).
  SkinWindow window;
  const win::HWND hwnd = window.create({.x = 100, .y = 100, .width = 300, .height = 200, .layered = 0,
                                        .shadow_skin = skin});
  win::ShowWindow(hwnd, win::SW_SHOWNA);
  headless::pump_messages();
  win::UniqueRegion expected(win::CreateRoundRectRgn(0, 0, 301, 201, 9, 9));
  for (int y = 0; y < 200; y += 1) {
    for (const int x : {0, 1, 2, 3, 4, 150, 296, 297, 298, 299}) {
      ASSERT_EQ(shape_holds(hwnd, x, y), win::PtInRegion(expected.get(), x, y) != 0) << x << "," << y;
    }
  }
  win::DestroyWindow(hwnd);
}

TEST_F(WindowShapeTest, PixelTestsReadTheComposition) {
  const win::HWND hwnd = make_window(200, 120, 0x0000FF, 1);  // opaque red
  EXPECT_EQ(pixel_at(m_window, 10, 10), 0x0000FF);
  EXPECT_EQ(is_transparent_at(m_window, 10, 10), 0);
  // Out of the layer: GetPixel fails, which is not transparent.
  EXPECT_EQ(is_transparent_at(m_window, 500, 10), 0);
  // An opaque pure black pixel reads 0 and counts as transparent.
  SkinWindow black;
  make_window(100, 60, 0x000000, 0, &black);
  EXPECT_EQ(is_transparent_at(black, 10, 10), 1);
  EXPECT_EQ(pixel_at(black, 10, 10), 0);
  // A window that is not managed.
  SkinWindow none;
  EXPECT_EQ(pixel_at(none, 0, 0), -1);
  (void)hwnd;
}

TEST_F(WindowShapeTest, RoundedPathCornersAreAShareOfTheSize) {
  auto points = [](std::int32_t percentage) {
    gdip::GpPath* raw = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
    gdip::GdipPtr<gdip::GpPath> path(raw);
    EXPECT_EQ(add_percent_rounded_rect_path(raw, 10, 20, 200, 100, percentage), 1);
    return path_points(raw);
  };
  EXPECT_EQ(points(0), points(1));
  EXPECT_EQ(points(150), points(100));
  EXPECT_NE(points(50), points(100));
  // 100: an ellipse through the middle of each side.
  const std::vector<float> ellipse = points(100);
  bool top_middle = false;
  for (std::size_t i = 0; i + 1 < ellipse.size(); i += 2) {
    if (std::abs(ellipse[i] - 110) < 0.01f && std::abs(ellipse[i + 1] - 20) < 0.01f) top_middle = true;
  }
  EXPECT_TRUE(top_middle);
}

TEST_F(WindowShapeTest, TheLayeredSwitchKeepsItsStyleAndPushesTheBackgroundLayer) {
  const win::HWND hwnd = make_window(200, 120, 0x00FF00, 1);
  auto layered = [&] { return (win::GetWindowLongA(hwnd, win::GWL_EXSTYLE) & win::WS_EX_LAYERED) != 0; };
  EXPECT_EQ(set_layered(m_window, 0), 0);  // nothing given: only reads
  EXPECT_TRUE(layered());
  EXPECT_EQ(set_layered(m_window, 0, 0), 0);
  EXPECT_FALSE(layered());
  EXPECT_EQ(set_layered(m_window, 0, 1, 1), 1);
  EXPECT_TRUE(layered());
  // The push shows the background layer at the window's place with its opacity.
  fill_layer(WindowExtras::of(m_window).background_layer(), 0xFF0000FF);
  present_layer(m_window, win::RECT{0, 0, 200, 120});
  EXPECT_EQ(headless::window_image(hwnd).at(5, 5), BLUE);
  win::RECT r{};
  win::GetWindowRect(hwnd, &r);
  EXPECT_EQ(r, (win::RECT{100, 100, 300, 220}));
  // Off: present_layer pushes nothing.
  set_layered(m_window, 0, 0);
  fill_layer(WindowExtras::of(m_window).background_layer(), 0xFFFF0000);
  set_layered_style(hwnd);
  present_layer(m_window, win::RECT{0, 0, 200, 120});
  EXPECT_EQ(headless::window_image(hwnd).at(5, 5), BLUE);

  // Another window as target.
  SkinWindow other;
  const win::HWND target = make_window(100, 60, 0x000000, 1, &other);
  EXPECT_EQ(set_layered(m_window, target, 0, 1), 0);
  EXPECT_EQ(win::GetWindowLongA(target, win::GWL_EXSTYLE) & win::WS_EX_LAYERED, 0);
}

TEST_F(WindowShapeTest, StyleChangesAnswerWhetherAnythingChanged) {
  const win::HWND hwnd = make_window();
  EXPECT_EQ(modify_window_style(hwnd, win::GWL_EXSTYLE, 0, win::WS_EX_TOOLWINDOW, win::SWP_FRAMECHANGED), 1);
  EXPECT_EQ(modify_window_style(hwnd, win::GWL_EXSTYLE, 0, win::WS_EX_TOOLWINDOW, 0), 0);
  EXPECT_NE(win::GetWindowLongA(hwnd, win::GWL_EXSTYLE) & win::WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(modify_window_style(hwnd, win::GWL_EXSTYLE, win::WS_EX_TOOLWINDOW, 0, 0), 1);
  EXPECT_EQ(win::GetWindowLongA(hwnd, win::GWL_EXSTYLE) & win::WS_EX_TOOLWINDOW, 0);
}

TEST_F(WindowShapeTest, ClipHelpersWalkTheControlsOnTheWindow) {
  const win::HWND hwnd = make_window(200, 120);
  TestControl shown, hidden, child;
  const std::int32_t a = shown.attach(hwnd, {10, 10, 50, 50});
  const std::int32_t b = hidden.attach(hwnd, {60, 10, 100, 50});
  child.attach(hwnd, {20, 20, 30, 30}, 1, a);
  window_record_of(hwnd)->control(b)->visible = 0;
  auto clip_box = [](win::HDC dc) {
    win::RECT box{};
    win::GetClipBox(dc, &box);
    return box;
  };
  win::UniqueDc dc(create_memory_dc(win::RECT{0, 0, 200, 120}));
  EXPECT_EQ(exclude_controls_clip(m_window, dc.get()), 3);
  // The visible control is cut out, the hidden one stays drawable.
  fill_layer(dc.get(), 0xFFFFFFFF);
  EXPECT_EQ(pixel_of(dc.get(), 30, 30), 0u);
  EXPECT_EQ(pixel_of(dc.get(), 80, 30), WHITE);
  EXPECT_EQ(pixel_of(dc.get(), 150, 100), WHITE);

  win::UniqueDc other(create_memory_dc(win::RECT{0, 0, 200, 120}));
  EXPECT_EQ(intersect_controls_clip(m_window, other.get()), 3);
  // Both controls on the window narrow the clip, the hidden one too: nothing is left.
  EXPECT_EQ(clip_box(other.get()), (win::RECT{0, 0, 0, 0}));
}

TEST_F(WindowShapeTest, SnapshotsEncodeTheComposedWindow) {
  make_window(200, 120, 0x0000FF, 1);
  const Bytes bmp = snapshot(m_window);
  ASSERT_GT(bmp.size(), 2u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  GdipImage decoded;
  ASSERT_EQ(decoded.load_from_stream(bmp), 0);
  win::UINT w = 0, h = 0;
  gdip::GdipGetImageWidth(decoded.handle(), &w);
  gdip::GdipGetImageHeight(decoded.handle(), &h);
  EXPECT_EQ(w, 200u);
  EXPECT_EQ(h, 120u);

  const Bytes png = snapshot(m_window, IMAGE_FORMAT_PNG_TEXT, 50, 30);
  GdipImage scaled;
  ASSERT_EQ(scaled.load_from_stream(png), 0);
  gdip::GdipGetImageWidth(scaled.handle(), &w);
  gdip::GdipGetImageHeight(scaled.handle(), &h);
  EXPECT_EQ(w, 50u);
  EXPECT_EQ(h, 30u);
  gdip::ARGB colour = 0;
  gdip::GdipBitmapGetPixel(static_cast<gdip::GpBitmap*>(scaled.handle()), 25, 15, &colour);
  EXPECT_EQ(colour, 0xFFFF0000u);
  EXPECT_TRUE(snapshot(m_window, "{00000000-0000-0000-0000-000000000000}").empty());
}

TEST_F(WindowShapeTest, LeavingTheTopmostBandKeepsTheWindowInFront) {
  // Two overlapping windows: m_window red, m_other green above it.
  const win::HWND red = make_window(200, 120, 0x0000FF, 1);
  const win::HWND green = make_window(200, 120, 0x00FF00, 1, &m_other);
  win::SetWindowPos(green, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
  headless::pump_messages();
  auto on_top = [] { return headless::screenshot().at(150, 150); };
  ASSERT_EQ(on_top(), GREEN);
  EXPECT_EQ(topmost(m_window, 1), 1);
  headless::pump_messages();
  EXPECT_EQ(topmost(m_window), 1);
  EXPECT_EQ(on_top(), RED);
  EXPECT_EQ(topmost(m_window, 0), 0);
  headless::pump_messages();
  EXPECT_EQ(topmost(m_window), 0);
  EXPECT_EQ(win::GetWindowLongA(red, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
  EXPECT_FALSE(headless::window_state(red)->topmost);
  // Not sent beneath the other window.
  EXPECT_EQ(on_top(), RED);
}

}  // namespace
}  // namespace toolkit::testing
