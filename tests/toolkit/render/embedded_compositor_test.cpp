#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

win::HDC prop_layer(win::HWND hwnd, const char* name) { return static_cast<win::HDC>(get_prop(hwnd, name)); }

// A skinned parent (m_other, 200 x 120 at (100, 100), black) with a skinned window embedded in it
// (m_window): a child window at client (20, 30) of 60 x 40 with a green background.
class EmbeddedCompositorTest : public RenderTest {
 protected:
  void SetUp() override {
    static const win::ATOM atom = [] {
      win::WNDCLASSEXA wc;
      wc.lpfnWndProc = &win::DefWindowProcA;
      wc.lpszClassName = "embedded_pane";
      return win::RegisterClassExA(&wc);
    }();
    (void)atom;
  }
  void make(std::int32_t parent_layered, win::RECT child = {20, 30, 80, 70}) {
    m_parent = make_window(200, 120, 0x000000, parent_layered, &m_other);
    m_child = win::CreateWindowExA(0, "embedded_pane", "", win::WS_CHILD | win::WS_VISIBLE, child.left, child.top,
                                   child.right - child.left, child.bottom - child.top, m_parent, 0, 0, nullptr);
    ASSERT_NE(m_window.attach_as_child(m_child, {.background_colour = 0x00FF00, .opacity = 255}), 0u);
    paint_window(m_window, false, false);
    ASSERT_EQ(pixel_of(prop_layer(m_child, PROP_BACKGROUND_DC), 5, 5), GREEN);
  }
  // Sets one pixel of a layer.
  static void mark(win::HDC layer, int x, int y, std::uint32_t colour) {
    win::detail::find_dc(layer)->buffer().at(x, y) = colour;
  }

  win::HWND m_parent = 0;
  win::HWND m_child = 0;
};

TEST_F(EmbeddedCompositorTest, LayeredParentComposesItsEmbeddedWindowOverItsControls) {
  make(1);
  TestControl under(RED), inner(BLUE);
  under.attach(m_other, {0, 0, 30, 120});  // reaches under the child's left part
  inner.attach(m_window, {10, 10, 20, 20});
  const win::HDC old_cache = prop_layer(m_child, PROP_COMPOSITION_DC);

  const win::HDC dc = compose_window(m_parent).image;
  struct Case {
    int x, y;
    std::uint32_t colour;
  };
  const Case cases[] = {{10, 10, RED},     {25, 35, GREEN},  {79, 69, GREEN}, {35, 45, BLUE},
                        {80, 50, BLACK},   {50, 70, BLACK},  {19, 50, RED},   {150, 100, BLACK}};
  for (const Case& c : cases) EXPECT_EQ(pixel_of(dc, c.x, c.y), c.colour) << c.x << "," << c.y;
  // The parent wrote the child's cache: a new layer with the child's own composition.
  const win::HDC cache = prop_layer(m_child, PROP_COMPOSITION_DC);
  ASSERT_NE(cache, 0u);
  EXPECT_NE(cache, old_cache);
  EXPECT_EQ(pixel_of(cache, 15, 15), BLUE);
  EXPECT_EQ(pixel_of(cache, 1, 1), GREEN);
}

TEST_F(EmbeddedCompositorTest, PartialCompositionRecomposesTheChildOnlyWhereItOverlaps) {
  make(1);
  TestControl left(RED), right(BLUE);
  left.attach(m_other, {0, 0, 30, 120});
  right.attach(m_other, {150, 0, 200, 120});
  compose_window(m_parent);
  // The child's background turns white; only what a partial composition covers shows it.
  fill_layer(prop_layer(m_child, PROP_BACKGROUND_DC), WHITE);

  // A control away from the child: the child's cache is kept as it is.
  const win::HDC kept = prop_layer(m_child, PROP_COMPOSITION_DC);
  compose_window(m_parent, std::nullopt, std::nullopt, right.index());
  EXPECT_EQ(prop_layer(m_child, PROP_COMPOSITION_DC), kept);
  EXPECT_EQ(pixel_of(kept, 5, 5), GREEN);

  // The left control overlaps the child's columns 0 to 9: those are recomposed in the child, the
  // rest of the child's cache comes from its last composition.
  const win::HDC dc = compose_window(m_parent, std::nullopt, std::nullopt, left.index()).image;
  EXPECT_EQ(pixel_of(dc, 25, 35), WHITE);
  EXPECT_EQ(pixel_of(dc, 29, 69), WHITE);
  EXPECT_EQ(pixel_of(dc, 30, 35), GREEN);
  EXPECT_EQ(pixel_of(dc, 10, 35), RED);
  const win::HDC patched = prop_layer(m_child, PROP_COMPOSITION_DC);
  EXPECT_EQ(pixel_of(patched, 9, 5), WHITE);
  EXPECT_EQ(pixel_of(patched, 10, 5), GREEN);

  // An update rectangle alone: the parent's cache is replaced, the child redone inside it.
  const win::HDC rect_dc = compose_window(m_parent, std::nullopt, std::nullopt, std::nullopt, win::RECT{60, 40, 90, 60}).image;
  EXPECT_EQ(pixel_of(rect_dc, 70, 50), WHITE);
  EXPECT_EQ(pixel_of(rect_dc, 50, 50), GREEN);
}

TEST_F(EmbeddedCompositorTest, ChildReachingPastTheParentsCornerShowsItsInnerPart) {
  make(1, {-10, -5, 50, 35});
  const win::HDC background = prop_layer(m_child, PROP_BACKGROUND_DC);
  mark(background, 10, 5, BLUE);   // the child's pixel at the parent's origin
  mark(background, 59, 39, RED);   // its last pixel
  const win::HDC dc = compose_window(m_parent).image;
  EXPECT_EQ(pixel_of(dc, 0, 0), BLUE);
  EXPECT_EQ(pixel_of(dc, 49, 34), RED);
  EXPECT_EQ(pixel_of(dc, 1, 1), GREEN);
  EXPECT_EQ(pixel_of(dc, 50, 10), BLACK);
  EXPECT_EQ(pixel_of(dc, 10, 35), BLACK);
}

TEST_F(EmbeddedCompositorTest, HiddenChildIsLeftOutAndAChildComposedAloneKeepsItsCache) {
  make(1);
  compose_window(m_parent);
  const win::HDC cache = prop_layer(m_child, PROP_COMPOSITION_DC);
  // Composed on its own, the child gets none of its parent's background (its transparent part
  // stays transparent) and leaves its cache to the parent.
  mark(prop_layer(m_child, PROP_BACKGROUND_DC), 3, 3, 0);
  const win::HDC alone = compose_window(m_child).image;
  EXPECT_EQ(pixel_of(alone, 3, 3), 0u);
  EXPECT_EQ(pixel_of(alone, 4, 4), GREEN);
  EXPECT_EQ(prop_layer(m_child, PROP_COMPOSITION_DC), cache);
  EXPECT_EQ(pixel_of(cache, 3, 3), GREEN);

  win::ShowWindow(m_child, win::SW_HIDE);
  display::headless::pump_messages();
  const win::HDC dc = compose_window(m_parent).image;
  EXPECT_EQ(pixel_of(dc, 50, 50), BLACK);
}

TEST_F(EmbeddedCompositorTest, ChildOfAPlainParentIsComposedOverItsParentsBackground) {
  make(0);
  const win::HDC parent_background = prop_layer(m_parent, PROP_BACKGROUND_DC);
  fill_layer(parent_background, RED);
  mark(parent_background, 23, 34, BLUE);  // under the child's (3, 4)
  TestControl cover(WHITE);               // the parent's controls are not drawn under the child
  cover.attach(m_other, {0, 0, 200, 120});
  const win::HDC background = prop_layer(m_child, PROP_BACKGROUND_DC);
  fill_layer(background, 0x00000000);
  mark(background, 10, 10, GREEN);

  const win::HDC dc = compose_window(m_child).image;
  EXPECT_EQ(pixel_of(dc, 3, 4), BLUE);
  EXPECT_EQ(pixel_of(dc, 30, 20), RED);
  EXPECT_EQ(pixel_of(dc, 10, 10), GREEN);
  // Not embedded in a layered window: the child keeps its own cache.
  EXPECT_EQ(pixel_of(prop_layer(m_child, PROP_COMPOSITION_DC), 3, 4), BLUE);

  // During the parent's background cross-fade the outgoing layer lies under the incoming one,
  // which is blended at the fade's alpha (0 reads as full strength).
  const win::HDC outgoing = create_memory_dc({0, 0, 200, 120});
  fill_layer(outgoing, WHITE);
  set_prop(m_parent, PROP_FADE_RUNNING, 1);
  set_prop(m_parent, PROP_FADE_LAYER, outgoing);
  set_prop(m_parent, PROP_FADE_ALPHA, 0);
  const win::HDC full = compose_window(m_child).image;
  EXPECT_EQ(pixel_of(full, 30, 20), RED);
  set_prop(m_parent, PROP_FADE_ALPHA, 128);
  const win::HDC fading = compose_window(m_child).image;
  const std::uint32_t mixed = pixel_of(fading, 30, 20);
  EXPECT_EQ(mixed & 0xFFFF0000u, 0xFFFF0000u);  // opaque, full red
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2) << std::hex << mixed;  // half the white left
  set_prop(m_parent, PROP_FADE_RUNNING, 0);
  set_prop(m_parent, PROP_FADE_LAYER, 0);
  delete_dc(outgoing);
}

TEST_F(EmbeddedCompositorTest, LayeredParentIsPresentedWithTheChildAndWithoutItOnceItIsDestroyed) {
  make(1);
  refresh(m_other);
  EXPECT_EQ(display::headless::window_image(m_parent).at(50, 50), GREEN);
  win::DestroyWindow(m_child);
  display::headless::pump_messages();
  EXPECT_EQ(display::headless::window_image(m_parent).at(50, 50), BLACK);
  EXPECT_EQ(m_window.hwnd(), 0u);
}

}  // namespace
}  // namespace toolkit::testing
