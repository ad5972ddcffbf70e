#include "toolkit/render/compositor.h"

#include "tests/toolkit/render/render_fixture.h"

namespace toolkit::testing {
namespace {

class CompositorTest : public RenderTest {
 protected:
  void SetUp() override { m_hwnd = make_window(200, 120, 0x000000); }
  std::uint32_t composed_pixel(win::HDC dc, int x, int y) { return pixel_of(dc, x, y); }
  WindowRecord* record() { return window_record_of(m_hwnd); }
  win::HWND m_hwnd = 0;
};

TEST_F(CompositorTest, DrawingOrderThenTopLayerAndHiddenOrLayerlessControlsSkipped) {
  TestControl a(RED), b(GREEN), top(BLUE), hidden(WHITE), bare(WHITE);
  a.attach(m_window, {10, 10, 60, 60});
  b.attach(m_window, {40, 40, 90, 90});
  top.attach(m_window, {50, 50, 70, 70});
  hidden.attach(m_window, {0, 100, 20, 120});
  bare.attach(m_window, {30, 100, 50, 120});
  // The top control is drawn after the whole drawing order, wherever it stands in it.
  record()->draw_order = {top.index(), a.index(), 0, b.index(), hidden.index(), bare.index()};
  record()->top_layer = {top.index()};
  hidden.record()->visible = 0;
  delete_dc(bare.record()->layer_dc);
  bare.record()->layer_dc = 0;

  const win::HDC dc = compose_window(m_hwnd).image;
  EXPECT_EQ(composed_pixel(dc, 20, 20), RED);
  EXPECT_EQ(composed_pixel(dc, 45, 45), GREEN);  // the later control covers the earlier
  EXPECT_EQ(composed_pixel(dc, 55, 55), BLUE);
  EXPECT_EQ(composed_pixel(dc, 5, 110), BLACK);   // hidden: the black background shows
  EXPECT_EQ(composed_pixel(dc, 35, 110), BLACK);  // no layer
  // The cache holds the last whole composition.
  const win::HDC cache = static_cast<win::HDC>(get_prop(m_hwnd, PROP_COMPOSITION_DC));
  EXPECT_EQ(composed_pixel(cache, 55, 55), BLUE);
}

TEST_F(CompositorTest, ControlModeRecomposesOnlyTheControlAndPatchesTheCache) {
  TestControl a(RED), b(GREEN);
  a.attach(m_window, {10, 10, 60, 60});
  b.attach(m_window, {100, 10, 150, 60});
  compose_window(m_hwnd);
  const win::HDC cache = static_cast<win::HDC>(get_prop(m_hwnd, PROP_COMPOSITION_DC));
  // Change both layers; only a's rectangle is recomposed, b still shows its cached colour.
  a.set_colour(BLUE);
  b.set_colour(WHITE);
  const win::HDC dc = compose_window(m_hwnd, std::nullopt, std::nullopt, a.index()).image;
  EXPECT_EQ(composed_pixel(dc, 30, 30), BLUE);
  EXPECT_EQ(composed_pixel(dc, 120, 30), GREEN);
  EXPECT_EQ(static_cast<win::HDC>(get_prop(m_hwnd, PROP_COMPOSITION_DC)), cache);  // patched in place
  for (int y = 0; y < 120; y += 7) {
    for (int x = 0; x < 200; x += 7) {
      if (x >= 10 && x < 60 && y >= 10 && y < 60) continue;
      ASSERT_EQ(composed_pixel(dc, x, y), composed_pixel(cache, x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(composed_pixel(cache, 30, 30), BLUE);
  // A rectangle with the control index decides the area: only (10, 10)-(20, 20) is redone.
  a.set_colour(RED);
  const win::HDC partial = compose_window(m_hwnd, std::nullopt, std::nullopt, a.index(), win::RECT{10, 10, 20, 20}).image;
  EXPECT_EQ(composed_pixel(partial, 15, 15), RED);
  EXPECT_EQ(composed_pixel(partial, 30, 30), BLUE);
}

TEST_F(CompositorTest, ControlsAtTheEdgesAreCutToTheWindow) {
  TestControl left(RED), right(GREEN);
  left.attach(m_window, {-20, -10, 20, 30});
  right.attach(m_window, {180, 100, 260, 160});
  // Mark the layer's pixel that must land at the window's origin.
  auto context = win::detail::find_dc(left.record()->layer_dc);
  context->buffer().at(20, 10) = BLUE;
  const win::HDC dc = compose_window(m_hwnd).image;
  EXPECT_EQ(composed_pixel(dc, 0, 0), BLUE);
  EXPECT_EQ(composed_pixel(dc, 19, 29), RED);
  EXPECT_EQ(composed_pixel(dc, 199, 119), GREEN);
}

TEST_F(CompositorTest, ChildrenAreClippedToTheirContainersAndTheWindowBorder) {
  TestControl box(GREEN), child(RED);
  box.attach(m_window, {20, 20, 120, 100});
  child.attach(m_window, {0, 0, 200, 120}, 1, box.index());
  box.record()->clip_inset = 5;
  box.record()->clip_corner = 30;
  record()->draw_order = {box.index(), child.index()};
  const win::HDC dc = compose_window(m_hwnd).image;
  EXPECT_EQ(composed_pixel(dc, 70, 60), RED);
  EXPECT_EQ(composed_pixel(dc, 22, 60), GREEN);   // inside the box, outside its inset
  EXPECT_EQ(composed_pixel(dc, 10, 10), BLACK);   // outside the box
  EXPECT_EQ(composed_pixel(dc, 26, 26), GREEN);   // the rounded corner of the inset clip

  // The window's own rounded border clips every control.
  set_prop(m_hwnd, PROP_CLIP_BORDER, 4);
  set_prop(m_hwnd, PROP_CLIP_CORNER, 2);
  TestControl cover(WHITE);
  cover.attach(m_window, {0, 0, 200, 120});
  const win::HDC bordered = compose_window(m_hwnd).image;
  EXPECT_EQ(composed_pixel(bordered, 2, 60), BLACK);
  EXPECT_EQ(composed_pixel(bordered, 6, 60), WHITE);
}

TEST_F(CompositorTest, UnderLayerAndBackgroundAlpha) {
  const win::HDC under = create_memory_dc({0, 0, 200, 120});
  fill_layer(under, RED);
  // A background alpha of 0 leaves the under-layer alone.
  const win::HDC dc = compose_window(m_hwnd, under, 0).image;
  EXPECT_EQ(composed_pixel(dc, 100, 60), RED);
  const win::HDC full = compose_window(m_hwnd, under, 255).image;
  EXPECT_EQ(composed_pixel(full, 100, 60), BLACK);
  delete_dc(under);
}

TEST(CompositorHelpers, RectangleArithmetic) {
  win::RECT out{7, 7, 7, 7};
  EXPECT_EQ(intersect_rects({0, 0, 10, 10}, {5, 5, 20, 20}, out), 1);
  EXPECT_EQ(out, (win::RECT{5, 5, 10, 10}));
  win::RECT untouched{1, 2, 3, 4};
  EXPECT_EQ(intersect_rects({0, 0, 10, 10}, {10, 0, 20, 10}, untouched), 0);
  EXPECT_EQ(untouched, (win::RECT{1, 2, 3, 4}));
  EXPECT_EQ(make_rect(1, 2, 3, 4), (win::RECT{1, 2, 3, 4}));
}

}  // namespace
}  // namespace toolkit::testing
