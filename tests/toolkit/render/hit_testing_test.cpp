#include "toolkit/render/hit_testing.h"

#include "tests/toolkit/render/render_fixture.h"

namespace toolkit::testing {
namespace {

class HitTestingTest : public RenderTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120);
    ASSERT_EQ(m_window.fields().window_width, 200);
    ASSERT_EQ(m_window.fields().window_height, 120);
  }
  void put_cursor(int x, int y) {
    const win::POINT p = screen(m_hwnd, x, y);
    win::SetCursorPos(p.x, p.y);
  }
  std::int32_t hit(int x, int y) {
    put_cursor(x, y);
    return control_from_point(m_window, x, y);
  }
  win::HWND m_hwnd = 0;
};

TEST_F(HitTestingTest, GripsFrameAndDrawingOrder) {
  TestControl under(0xFFFF0000), over(0xFF00FF00);
  under.attach(m_window, {0, 0, 200, 120});
  over.attach(m_window, {50, 30, 100, 80});
  m_window.set_resizable(true);
  m_window.fields().border_width = 2;
  struct Case {
    int x, y;
    std::int32_t expected;
  };
  const Case cases[] = {
      {60, 40, over.index()},    // the later control wins
      {20, 40, under.index()},   //
      {195, 115, 0},             // bottom-right grip
      {5, 115, 0},               // bottom-left grip
      {195, 5, under.index()},   // the top corners have no grip
      {3, 60, 0},                // on the frame: border + 1 pixels
      {4, 60, under.index()},    //
      {196, 60, under.index()},  //
      {197, 60, 0},              //
  };
  for (const Case& c : cases) EXPECT_EQ(hit(c.x, c.y), c.expected) << c.x << "," << c.y;
  // Without a frame or resizing, the grips and the frame are gone.
  m_window.set_resizable(false);
  m_window.fields().border_width = 0;
  EXPECT_EQ(hit(195, 115), under.index());
  EXPECT_EQ(hit(2, 60), under.index());
}

TEST_F(HitTestingTest, TopLayerFrameOffsetAndContainers) {
  TestControl framed(0xFFFF0000), box(0xFF0000FF), inner(0xFF00FF00), top(0xFFFFFFFF);
  framed.attach(m_window, {10, 10, 40, 40});
  framed.record()->state_effect.effect_size = 3;
  box.attach(m_window, {100, 10, 150, 60});
  inner.attach(m_window, {120, 30, 190, 100}, 1, box.index());
  EXPECT_EQ(hit(12, 12), 0);  // the hit area moves with the frame
  EXPECT_EQ(hit(13, 13), framed.index());
  EXPECT_EQ(hit(43, 43), framed.index());
  EXPECT_EQ(hit(44, 43), 0);
  EXPECT_EQ(hit(130, 40), inner.index());
  EXPECT_EQ(hit(170, 80), 0);  // inside the control, outside its container
  // A top-layer control wins over everything of the drawing order.
  top.attach(m_window, {0, 0, 200, 120});
  window_record_of(m_hwnd)->draw_order.pop_back();
  window_record_of(m_hwnd)->top_layer.push_back(top.index());
  EXPECT_EQ(hit(130, 40), top.index());
}

TEST_F(HitTestingTest, ClickThroughAndPixelTestsDecideByAlpha) {
  TestControl under(0xFF00FF00), shape(0xFF000000);
  under.attach(m_window, {0, 0, 200, 120});
  shape.attach(m_window, {50, 30, 100, 80});
  // Opaque black is part of the control; only transparent pixels let the mouse through.
  shape.set_pixel_test(1);
  EXPECT_EQ(hit(60, 40), shape.index());
  auto context = win::detail::find_dc(shape.record()->layer_dc);
  context->buffer().at(10, 10) = 0x00000000;
  EXPECT_EQ(hit(60, 40), under.index());
  EXPECT_EQ(control_is_empty_at_cursor(m_hwnd, shape.index()), 1);
  put_cursor(61, 40);
  EXPECT_EQ(control_is_empty_at_cursor(m_hwnd, shape.index()), 0);
  shape.set_pixel_test(0);
  EXPECT_EQ(hit(60, 40), shape.index());
  shape.set_click_through(1);
  EXPECT_EQ(hit(70, 50), under.index());
  // The cursor relative to a control, and an invalid control.
  put_cursor(70, 50);
  EXPECT_EQ(cursor_in_control(m_hwnd, shape.index()).x, 20);
  EXPECT_EQ(cursor_in_control(m_hwnd, shape.index()).y, 20);
  EXPECT_EQ(cursor_in_control(m_hwnd, 99).x, 0);
}

}  // namespace
}  // namespace toolkit::testing
