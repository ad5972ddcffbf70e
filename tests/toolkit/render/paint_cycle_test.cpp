#include "toolkit/render/paint_cycle.h"

#include <string>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_background.h"

namespace toolkit::testing {
namespace {

using support::Value;

class PaintCycleTest : public RenderTest {
 protected:
  std::uint32_t background_pixel(int x, int y) {
    return pixel_of(static_cast<win::HDC>(get_prop(m_hwnd, PROP_BACKGROUND_DC)), x, y);
  }
  win::HWND m_hwnd = 0;
};

TEST_F(PaintCycleTest, BackgroundColourAndTransparentCornersOfALayeredWindow) {
  m_hwnd = make_window(200, 120, 0x0000FF);
  EXPECT_EQ(background_pixel(100, 60), 0xFFFF0000u);
  EXPECT_EQ(display::headless::window_image(m_hwnd).at(100, 60), 0xFFFF0000u);  // presented
  SkinWindowFields& f = m_window.fields();
  f.rounded = true;        // a border
  f.border_option = 1;  // with round corners
  f.corner_radius = 20;
  f.border_colour = 0x00FF00;
  paint_window(m_window, true, false);
  EXPECT_EQ(background_pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(background_pixel(100, 60), 0xFFFF0000u);
  EXPECT_EQ(background_pixel(100, 0), 0xFF00FF00u);  // the outer border line
  // No colour: nothing is filled.
  BackgroundSettings none;
  none.colour = -1;
  set_background_image(m_window, none);
  EXPECT_EQ(background_pixel(100, 60) >> 24, 0u);
}

TEST_F(PaintCycleTest, PicturePlacements) {
  m_hwnd = make_window(200, 120, -1, 0);
  const Bytes picture = solid_png(20, 10, 0xFF00FF00);
  struct Case {
    std::int32_t mode;
    int inside_x, inside_y, outside_x, outside_y;
  };
  const Case cases[] = {
      {0, 0, 0, 25, 5},      // top-left
      {1, 199, 0, 170, 5},   // top-right
      {2, 95, 60, 85, 60},   // centred at (90, 55)
      {3, 199, 119, -1, -1}, // stretched over everything
      {4, 25, 15, -1, -1},   // tiled (the window is not layered)
  };
  for (const Case& c : cases) {
    BackgroundSettings s;
    s.picture = picture;
    s.mode = c.mode;
    set_background_image(m_window, s);
    EXPECT_EQ(background_pixel(c.inside_x, c.inside_y), 0xFF00FF00u) << "mode " << c.mode;
    if (c.outside_x >= 0) {
      EXPECT_NE(background_pixel(c.outside_x, c.outside_y), 0xFF00FF00u) << "mode " << c.mode;
    }
  }
  // Empty picture bytes drop the picture and its layer.
  BackgroundSettings clear;
  clear.picture = Bytes{};
  set_background_image(m_window, clear);
  EXPECT_FALSE(WindowExtras::of(m_window).picture_dc);
  EXPECT_NE(background_pixel(0, 0), 0xFF00FF00u);
}

TEST_F(PaintCycleTest, OverlaysFromADcAreCutOrStretched) {
  m_hwnd = make_window(200, 120, -1, 0);
  // A 300-pixel-wide source, green on its left 100 columns and red beyond.
  const win::HDC wide = create_memory_dc({0, 0, 300, 20});
  fill_layer(wide, 0xFFFF0000);
  Canvas canvas;
  canvas.create_from_hdc(wide);
  gdip::GpSolidFill* green = nullptr;
  gdip::GdipCreateSolidFill(0xFF00FF00, &green);
  canvas.fill_rectangle(green, 0, 0, 100, 20);
  gdip::GdipDeleteBrush(green);
  canvas.release();
  const win::HDC narrow = create_memory_dc({0, 0, 50, 20});
  fill_layer(narrow, 0xFF0000FF);
  EXPECT_EQ(add_overlay_dc(m_window, wide, 300, 20, 0, 0, 100, 20, std::nullopt, 0), 1);
  EXPECT_EQ(add_overlay_dc(m_window, narrow, 50, 20, 0, 40, 100, 20, std::nullopt, 1), 2);
  EXPECT_EQ(background_pixel(99, 10), 0xFF00FF00u);   // the source's left 100 columns, unscaled
  EXPECT_EQ(background_pixel(100, 10) >> 24, 0u);
  EXPECT_EQ(background_pixel(99, 50), 0xFF0000FFu);   // 50 columns stretched to 100
  EXPECT_EQ(move_overlay(m_window, 2, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt), 1);
  EXPECT_EQ(background_pixel(150, 50), 0xFF0000FFu);
  EXPECT_EQ(move_overlay(m_window, 3, 0, 0, 0, 0, 0), 0);
  delete_dc(wide);
  delete_dc(narrow);
}

TEST_F(PaintCycleTest, TitleLayoutFollowsBorderAndIcon) {
  m_hwnd = make_window(400, 120);
  SkinWindowFields& f = m_window.fields();
  struct Case {
    std::int32_t border;
    bool icon;
    std::int32_t left;
  };
  const Case cases[] = {{0, false, 6}, {2, false, 6}, {2, true, 26}, {5, false, 8}, {5, true, 28}};
  for (const Case& c : cases) {
    f.border_width = c.border;
    f.icon_image = c.icon ? solid_png(4, 4, 0xFFFFFFFF) : Bytes{};
    layout_title_rect(m_window);
    EXPECT_EQ(f.title_rect.left, c.left) << c.border << " " << c.icon;
    EXPECT_EQ(f.title_rect.top, (c.border >= 3 ? c.border : 3) + 3);
    EXPECT_EQ(f.title_rect.bottom - f.title_rect.top, 13 + 3);
  }
  // A title wider than the window less 100 pixels ends there.
  f.icon_image.clear();
  f.border_width = 0;
  win::SetWindowTextA(m_hwnd, std::string(200, 'W').c_str());
  layout_title_rect(m_window);
  EXPECT_EQ(f.title_rect.right, 300);
  // The icon's defaults are filled in when it is drawn, and the text then starts after it.
  f.icon_image = solid_png(4, 4, 0xFFFFFFFF);
  f.border_width = 2;
  paint_window(m_window, false, false);
  const WindowExtras& x = WindowExtras::of(m_window);
  EXPECT_TRUE(x.icon_drawn);
  EXPECT_EQ(x.icon_rect, (RectF{5, 5, 17, 17}));
}

TEST_F(PaintCycleTest, PaintEventsAndFramedControls) {
  m_hwnd = make_window(200, 120);
  std::vector<std::vector<Value>> events;
  bool live_dc = false;
  const support::Routine routine([&](std::span<const Value> v) -> Value {
    events.emplace_back(v.begin(), v.end());
    live_dc = win::detail::find_dc(static_cast<win::HDC>(v[3])) != nullptr;
    return 0;
  });
  m_window.set_custom_draw(routine, false);
  paint_window(m_window, false, false);
  ASSERT_FALSE(events.empty());
  const std::vector<Value>& e = events.back();
  ASSERT_EQ(e.size(), 16u);
  EXPECT_EQ(e[0], static_cast<Value>(m_hwnd));
  EXPECT_EQ(e[1], static_cast<Value>(m_hwnd));
  EXPECT_EQ(e[15], 0);

  // A framed control: its painted layer is copied into the frame and stays alive for its event.
  TestControl c(0xFFFF0000);
  c.attach(m_window, {20, 20, 60, 50});
  ControlRecord* r = c.record();
  r->state_effect.effect_size = 2;
  r->state_effect.normal_colour = static_cast<std::int32_t>(0xFF0000FF);
  r->state_effect.hover_colour = static_cast<std::int32_t>(0xFF00FF00);
  r->mouse_state = MOUSE_STATE_RELEASED;  // drawn like hover
  const win::HDC painted = r->layer_dc;
  events.clear();
  EXPECT_EQ(finish_control_paint(m_hwnd, routine, 0, c.index(), nullptr, painted), 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(live_dc);
  EXPECT_EQ(events[0][1], c.index());
  EXPECT_EQ(events[0][15], MOUSE_STATE_RELEASED);
  EXPECT_EQ(win::detail::find_dc(painted), nullptr);  // released once the event returned
  EXPECT_NE(r->layer_dc, painted);
  EXPECT_EQ(pixel_of(r->layer_dc, 0, 0), 0xFF00FF00u);   // the hover frame
  EXPECT_EQ(pixel_of(r->layer_dc, 2, 2), 0xFFFF0000u);   // the control, moved by the frame
  // Modes 1 and 2 offer every drawing operation instead; no paint event.
  events.clear();
  EXPECT_EQ(finish_control_paint(m_hwnd, routine, 1, c.index(), nullptr, r->layer_dc), 1);
  EXPECT_EQ(finish_control_paint(m_hwnd, routine, 2, 0, nullptr, 0), 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(PaintCycleTest, RepaintingControlsAndRefresh) {
  m_hwnd = make_window(200, 120);
  TestControl a, b;
  a.attach(m_window, {0, 0, 10, 10});
  b.attach(m_window, {20, 0, 30, 10});
  b.record()->visible = 0;
  paint_window(m_window, false, false);
  EXPECT_EQ(a.paints(), 0);
  paint_window(m_window, false, true);
  EXPECT_EQ(a.paints(), 1);
  EXPECT_EQ(b.paints(), 0);  // hidden controls keep their layers
}

}  // namespace
}  // namespace toolkit::testing
