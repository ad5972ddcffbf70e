#include "toolkit/window/window_presentation.h"

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

// One control's refresh, on a layered window (pushed) and on a plain one (copied to its DC).
class PresentControlTest : public RenderTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(PresentControlTest, ChangesOnlyTheControlsRectangleOfTheShownImage) {
  const win::HWND hwnd = make_window(200, 120, 0x000000, GetParam());
  TestControl a(RED), b(GREEN), over(BLUE);
  a.attach(m_window, {10, 10, 60, 60});
  b.attach(m_window, {100, 10, 150, 60});
  over.attach(m_window, {50, 50, 110, 70});  // drawn above a, across a's corner
  refresh(m_window);
  display::headless::pump_messages();
  const win::detail::OwnedImage before = display::headless::window_image(hwnd);
  ASSERT_EQ(before.at(30, 30), RED);
  ASSERT_EQ(before.at(120, 30), GREEN);

  // Both layers change; only a is refreshed, so only a's rectangle may change on the screen.
  a.set_colour(WHITE);
  b.set_colour(WHITE);
  present_control(hwnd, a.index());
  const win::detail::OwnedImage after = display::headless::window_image(hwnd);
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const bool in_a = x >= 10 && x < 60 && y >= 10 && y < 60;
      const bool under_over = x >= 50 && y >= 50;
      const std::uint32_t want = !in_a ? before.at(x, y) : under_over ? BLUE : WHITE;
      ASSERT_EQ(after.at(x, y), want) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, PresentControlTest, ::testing::Values(1, 0),
                         [](const auto& test) { return test.param == 1 ? "Layered" : "Plain"; });

}  // namespace
}  // namespace toolkit::testing
