// The two kinds of window shadow: the skin shadow pop-up of a window that is not layered, and the
// standalone drop shadow that any window can be given.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/user.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/render/drop_shadow.h"
#include "toolkit/render/skin_shadow_window.h"

namespace toolkit::testing {
namespace {

namespace headless = display::headless;

win::RECT rect_of(win::HWND hwnd) {
  win::RECT r{};
  win::GetWindowRect(hwnd, &r);
  return r;
}

// The alpha of a pixel of what a window last presented; -1 outside it.
int alpha_at(win::HWND hwnd, int x, int y) {
  const auto image = headless::window_image(hwnd);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return -1;
  return static_cast<int>(image.at(x, y) >> 24);
}

std::uint32_t pixel_at_of(win::HWND hwnd, int x, int y) {
  const auto image = headless::window_image(hwnd);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0xDEADBEEF;
  return image.at(x, y);
}

// A premultiplied pixel with some alpha and only red in it.
bool is_red(std::uint32_t p) { return (p >> 24) > 0 && ((p >> 16) & 0xFF) > 0 && (p & 0xFFFF) == 0; }

class SkinShadowTest : public RenderTest {
 protected:
  // A shown window that is not layered, of 300 x 200 at (100, 100), whose shadow skin is an opaque
  // red picture with frame width 8 and the corner radius.
  win::HWND make_shadowed(int radius) {
    SkinState skin;
    skin.load_images(solid_png(20, 20, 0xFFFF0000), {}, {}, {}, radius, 8);
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = 300;
    o.height = 200;
    o.background_colour = 0x00FF00;
    o.layered = 0;
    o.resizable = 0;
    o.caption = "";
    o.shadow_skin = skin;
    const win::HWND hwnd = m_window.create(o);
    win::ShowWindow(hwnd, win::SW_SHOWNA);
    headless::pump_messages();
    return hwnd;
  }
  static win::HWND shadow_of(win::HWND owner) { return static_cast<win::HWND>(get_prop(owner, PROP_SHADOW_WINDOW)); }
};

TEST_F(SkinShadowTest, LiesAroundTheOwnerWithTheOwnersAreaCutOut) {
  const win::HWND owner = make_shadowed(0);
  const win::HWND shadow = shadow_of(owner);
  ASSERT_NE(shadow, 0u);
  EXPECT_EQ(rect_of(shadow), (win::RECT{92, 92, 408, 308}));
  EXPECT_NE(win::IsWindowVisible(shadow), 0);
  // The painter's red picture covers the band on every side.
  for (const win::POINT p : {win::POINT{2, 2}, win::POINT{310, 150}, win::POINT{150, 212}, win::POINT{4, 100}}) {
    EXPECT_TRUE(is_red(pixel_at_of(shadow, p.x, p.y))) << p.x << "," << p.y;
  }
  // The owner's rectangle (8, 8) to (308, 208) stays fully transparent.
  for (const win::POINT p : {win::POINT{8, 8}, win::POINT{307, 8}, win::POINT{8, 207}, win::POINT{307, 207},
                             win::POINT{150, 100}}) {
    EXPECT_EQ(alpha_at(shadow, p.x, p.y), 0) << p.x << "," << p.y;
  }
  EXPECT_GT(alpha_at(shadow, 7, 100), 200);
  EXPECT_GT(alpha_at(shadow, 308, 100), 200);
}

TEST_F(SkinShadowTest, ARoundOwnerLetsTheShadowShowInItsCutCorners) {
  const win::HWND shadow = shadow_of(make_shadowed(10));
  ASSERT_NE(shadow, 0u);
  EXPECT_EQ(get_prop(shadow, PROP_SHADOW_RADIUS), 10);
  EXPECT_GT(alpha_at(shadow, 8, 8), 0);      // outside the rounded outline
  EXPECT_EQ(alpha_at(shadow, 25, 25), 0);    // inside it
  EXPECT_EQ(alpha_at(shadow, 150, 8), 0);    // the straight edge
}

TEST_F(SkinShadowTest, FollowsTheOwnersMovesSizesAndVisibility) {
  const win::HWND owner = make_shadowed(0);
  const win::HWND shadow = shadow_of(owner);
  ASSERT_NE(shadow, 0u);
  win::MoveWindow(owner, 200, 150, 400, 250, 1);
  headless::pump_messages();
  EXPECT_EQ(rect_of(shadow), (win::RECT{192, 142, 608, 408}));
  // The resize re-targeted the painter's normal state and repainted at once.
  EXPECT_EQ(m_window.shadow_skin().state_target_rect(0), (RectF{0, 0, 400, 250}));
  EXPECT_TRUE(is_red(pixel_at_of(shadow, 410, 100)));
  EXPECT_EQ(alpha_at(shadow, 400, 200), 0);

  m_window.set_visible(0);
  EXPECT_EQ(win::IsWindowVisible(shadow), 0);
  m_window.set_visible(1);
  headless::pump_messages();
  EXPECT_NE(win::IsWindowVisible(shadow), 0);
  EXPECT_NE(win::GetActiveWindow(), shadow);
}

TEST_F(SkinShadowTest, WithoutAReadyPainterNothingIsDrawnAndADestroyedShadowForgetsItsOwner) {
  const win::HWND owner = make_window(200, 120, 0x000000, 0, &m_other);
  SkinState not_ready;
  const win::HWND shadow = create_shadow_popup(owner, not_ready, 1);
  ASSERT_NE(shadow, 0u);
  EXPECT_EQ(get_prop(shadow, PROP_SHADOW_PAINTER), 0);
  paint_skin_shadow(shadow);
  EXPECT_EQ(headless::window_image(shadow).width, 0);

  const win::HWND real = shadow_of(make_shadowed(0));
  ASSERT_NE(real, 0u);
  win::SendMessageA(real, win::WM_DESTROY, 0, 0);
  EXPECT_EQ(get_prop(real, PROP_SHADOW_PAINTER), 0);
  EXPECT_EQ(get_prop(real, PROP_SHADOW_OWNER), 0);
  win::DestroyWindow(shadow);
}

// --- The standalone drop shadow ------------------------------------------------------------------------

class DropShadowTest : public RenderTest {
 protected:
  DropShadowTest() {
    win::WNDCLASSEXA wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "DropShadowOwner";
    win::RegisterClassExA(&wc);
  }
  ~DropShadowTest() override {
    for (win::HWND h : m_plain) {
      if (win::IsWindow(h) != 0) win::DestroyWindow(h);
    }
  }
  // A plain window of no toolkit class, shown at (x, y).
  win::HWND plain(int x = 200, int y = 200, int w = 300, int h = 200) {
    const win::HWND hwnd = win::CreateWindowExA(0, "DropShadowOwner", "", win::WS_POPUP | win::WS_VISIBLE, x, y, w, h,
                                                0, 0, 0, nullptr);
    m_plain.push_back(hwnd);
    headless::pump_messages();
    return hwnd;
  }
  static win::HWND shadow_of(win::HWND owner) { return static_cast<win::HWND>(get_prop(owner, PROP_DROP_SHADOW)); }
  std::vector<win::HWND> m_plain;
};

struct RingCase {
  std::int32_t colour, size, max_alpha;
  std::vector<int> alphas;  // outermost ring first
  std::uint32_t rgb;        // the ring's colour channels unpremultiplied, 0xRRGGBB
};

TEST_F(DropShadowTest, OutlinesRiseInAlphaTowardsTheWindowWhoseAreaStaysClear) {
  const RingCase cases[] = {
      {0x606060, 5, 50, {10, 20, 30, 40, 50}, 0x606060},
      {0, 6, 20, {3, 6, 9, 12, 15, 18}, 0x000000},
      {0x0000FF, 4, 100, {25, 50, 75, 100}, 0xFF0000},
  };
  for (const RingCase& c : cases) {
    const win::HWND owner = plain();
    ASSERT_EQ(set_window_shadow(owner, c.colour, c.size, c.max_alpha, 0), 1);
    const win::HWND shadow = shadow_of(owner);
    ASSERT_NE(shadow, 0u);
    EXPECT_EQ(rect_of(shadow), (win::RECT{200 - c.size, 200 - c.size, 500 + c.size, 400 + c.size}));
    const int mid = 100 + c.size;
    for (int i = 0; i < c.size; ++i) {
      EXPECT_NEAR(alpha_at(shadow, i, mid), c.alphas[static_cast<std::size_t>(i)], 1) << c.colour << " ring " << i;
      EXPECT_NEAR(alpha_at(shadow, 300 + 2 * c.size - 1 - i, mid), c.alphas[static_cast<std::size_t>(i)], 1);
    }
    const std::uint32_t p = pixel_at_of(shadow, c.size - 1, mid);
    const std::uint32_t a = p >> 24;
    ASSERT_GT(a, 0u);
    const std::uint32_t red = ((p >> 16) & 0xFF) * 255 / a;
    EXPECT_NEAR(static_cast<int>(red), static_cast<int>(c.rgb >> 16), 8);
    EXPECT_EQ(alpha_at(shadow, c.size, mid), 0);
    EXPECT_EQ(alpha_at(shadow, 150, mid), 0);
    win::DestroyWindow(owner);
  }
}

TEST_F(DropShadowTest, BlackShadowsOfFiveAndTenUseTheBuiltInPictures) {
  struct Case {
    std::int32_t size;
    std::vector<int> profile;
  };
  const Case cases[] = {{5, {15, 31, 53, 79, 111}}, {10, {11, 19, 28, 40, 53, 68, 85, 105, 122, 137}}};
  for (const Case& c : cases) {
    const win::HWND owner = plain();
    // The maximum alpha and radius play no part with the pictures.
    ASSERT_EQ(set_window_shadow(owner, 0, c.size, 7, 0), 1);
    const win::HWND shadow = shadow_of(owner);
    const int mid = 100 + c.size;
    for (int i = 0; i < c.size; ++i) {
      EXPECT_NEAR(alpha_at(shadow, i, mid), c.profile[static_cast<std::size_t>(i)], 2) << c.size << " at " << i;
      EXPECT_NEAR(alpha_at(shadow, 150, i), c.profile[static_cast<std::size_t>(i)], 2) << c.size << " at " << i;
    }
    EXPECT_EQ(alpha_at(shadow, c.size + 1, mid), 0);
    // The corners fade: the outermost corner pixel is fainter than the edge's outer pixel.
    EXPECT_LT(alpha_at(shadow, 0, 0), c.profile[0]);
    win::DestroyWindow(owner);
  }
}

TEST_F(DropShadowTest, EachShadowKeepsItsOwnMaximumAlphaAndRadius) {
  const win::HWND first = plain(100, 100);
  const win::HWND second = plain(600, 100);
  ASSERT_EQ(set_window_shadow(first, 0x606060, 5, 50, 0), 1);
  ASSERT_EQ(set_window_shadow(second, 0x606060, 5, 20, 8), 1);
  // The first repaints after the second's settings were given: still its own values.
  win::MoveWindow(first, 120, 100, 300, 200, 1);
  headless::pump_messages();
  const win::HWND shadow = shadow_of(first);
  EXPECT_EQ(rect_of(shadow), (win::RECT{115, 95, 425, 305}));
  EXPECT_NEAR(alpha_at(shadow, 4, 105), 50, 1);
  EXPECT_NEAR(alpha_at(shadow, 0, 0), 10, 1);  // square corners: radius 0
  EXPECT_NEAR(alpha_at(shadow_of(second), 4, 105), 20, 1);
  EXPECT_LT(alpha_at(shadow_of(second), 0, 0), 2);  // rounded corners
}

TEST_F(DropShadowTest, FollowsHidesAndComesBackWithItsOwner) {
  const win::HWND owner = plain();
  ASSERT_EQ(set_window_shadow(owner, 0x606060, 6, 60), 1);
  const win::HWND shadow = shadow_of(owner);
  win::MoveWindow(owner, 300, 250, 200, 100, 1);
  EXPECT_EQ(rect_of(shadow), (win::RECT{294, 244, 506, 356}));
  win::ShowWindow(owner, win::SW_HIDE);
  EXPECT_EQ(win::IsWindowVisible(shadow), 0);
  win::ShowWindow(owner, win::SW_SHOWNA);
  EXPECT_NE(win::IsWindowVisible(shadow), 0);
  win::ShowWindow(owner, win::SW_MAXIMIZE);
  EXPECT_EQ(win::IsWindowVisible(shadow), 0);
  win::ShowWindow(owner, win::SW_RESTORE);
  EXPECT_NE(win::IsWindowVisible(shadow), 0);
  EXPECT_EQ(rect_of(shadow), (win::RECT{294, 244, 506, 356}));
  // Click-through, never activated, owned by the window it shadows.
  const auto ex = static_cast<win::DWORD>(win::GetWindowLongA(shadow, win::GWL_EXSTYLE));
  EXPECT_EQ(ex & (win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT | win::WS_EX_NOACTIVATE),
            win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT | win::WS_EX_NOACTIVATE);
  EXPECT_NE(win::GetActiveWindow(), shadow);
}

TEST_F(DropShadowTest, TheOwnerIsWrappedOnceAndGetsItsProcedureBack) {
  const win::HWND owner = plain();
  const win::LONG before = win::GetWindowLongA(owner, win::GWL_WNDPROC);
  ASSERT_EQ(set_window_shadow(owner, 0x606060, 5, 50), 1);
  const win::LONG wrapped = win::GetWindowLongA(owner, win::GWL_WNDPROC);
  EXPECT_NE(wrapped, before);
  ASSERT_EQ(set_window_shadow(owner, 0x202020, 7, 50), 1);
  EXPECT_EQ(win::GetWindowLongA(owner, win::GWL_WNDPROC), wrapped);
  EXPECT_EQ(get_prop(owner, PROP_DROP_SHADOW_PROC), before);
  const win::HWND shadow = shadow_of(owner);
  EXPECT_EQ(get_prop(shadow, PROP_DROP_SHADOW_SIZE), 7);

  EXPECT_EQ(set_window_shadow(owner, 0, 0), 0);
  EXPECT_EQ(win::GetWindowLongA(owner, win::GWL_WNDPROC), before);
  EXPECT_EQ(win::IsWindow(shadow), 0);
  EXPECT_EQ(get_prop(owner, PROP_DROP_SHADOW), 0);
  EXPECT_EQ(get_prop(owner, PROP_DROP_SHADOW_PROC), 0);
  EXPECT_EQ(set_window_shadow(0x7777, 0x606060, 5), 0);
}

TEST_F(DropShadowTest, RoundedPathsHoldTheirRadiusWithinOneToAHundred) {
  auto points = [](std::int32_t radius) {
    gdip::GdipPtr<gdip::GpPath> path = shadow_round_rect_path(0, 0, 300, 300, radius);
    return path_points(path.get());
  };
  EXPECT_EQ(points(150), points(100));
  EXPECT_NE(points(99), points(100));
  EXPECT_EQ(points(0).size(), 8u);  // a plain rectangle
  EXPECT_EQ(shadow_ring_colour(0x336699, 0x80), 0x80996633u);
}

TEST_F(DropShadowTest, AnOwnerWithoutSizeIsNotPainted) {
  const win::HWND owner = plain(200, 200, 0, 100);
  ASSERT_EQ(set_window_shadow(owner, 0x606060, 5, 50), 1);
  EXPECT_EQ(headless::window_image(shadow_of(owner)).width, 0);
}

}  // namespace
}  // namespace toolkit::testing
