/*
 * Pushes a painted memory DC into a layered window with update_layered_window and checks where the
 * result shows: the window rectangle, the image kept for the window, and the headless screenshot,
 * in which constant alpha is already blended. The fixture builds the window and DC anew for each
 * test, and the single blue pixel shows which source point was used.
 */
#include <gtest/gtest.h>

#include "platform/display/headless/headless.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"

namespace toolkit {
namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t MARK = 0xFF0000FF;  // opaque blue

// A shown layered window at (100, 50), 40 x 30, and a memory DC of that size painted opaque
// white with one blue pixel at (5, 5).
class UpdateLayeredWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WNDCLASSEXA wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "LayeredTest";
    ASSERT_NE(win::RegisterClassExA(&wc), 0);
    m_window = win::CreateWindowExA(win::WS_EX_LAYERED, "LayeredTest", "", win::WS_POPUP | win::WS_VISIBLE, 100,
                                    50, 40, 30, 0, 0, 0, nullptr);
    ASSERT_NE(m_window, 0u);
    m_dc = create_memory_dc({0, 0, 40, 30});
    auto context = win::detail::find_dc(m_dc);
    ASSERT_TRUE(context);
    win::detail::PixelBuffer pixels = context->buffer();
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) pixels.at(x, y) = WHITE;
    }
    pixels.at(5, 5) = MARK;
  }
  void TearDown() override {
    delete_dc(m_dc);
    win::DestroyWindow(m_window);
    // The class can be unregistered only once its window is destroyed, and the next SetUp requires
    // that registering the same name succeeds.
    win::UnregisterClassA("LayeredTest", 0);
  }

  win::RECT window_rect() const {
    win::RECT rect;
    win::GetWindowRect(m_window, &rect);
    return rect;
  }
  std::uint32_t screen_pixel(int x, int y) const { return display::headless::screenshot().at(x, y); }

  win::HWND m_window = 0;
  win::HDC m_dc = 0;
};

TEST_F(UpdateLayeredWindowTest, DefaultsPushTheWholeImageWhereTheWindowIs) {
  update_layered_window(m_window, m_dc);
  EXPECT_EQ(window_rect(), (win::RECT{100, 50, 140, 80}));
  win::detail::OwnedImage shown = display::headless::window_image(m_window);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 30);
  EXPECT_EQ(shown.at(0, 0), WHITE);  // from source point (0, 0)
  EXPECT_EQ(shown.at(5, 5), MARK);
  EXPECT_EQ(screen_pixel(100, 50), WHITE);  // full opacity
}

TEST_F(UpdateLayeredWindowTest, GivenPlaceSizeSourceAndConstantAlpha) {
  // Alpha 128, place (200, 300), size 20 x 10, source point (5, 5). The right edge is 200 + 20 =
  // 220 and the bottom 300 + 10 = 310, and the blue pixel lands at (0, 0) of the window.
  update_layered_window(m_window, m_dc, 128, 200, 300, 20, 10, 5, 5);
  EXPECT_EQ(window_rect(), (win::RECT{200, 300, 220, 310}));
  win::detail::OwnedImage shown = display::headless::window_image(m_window);
  ASSERT_EQ(shown.width, 20);
  ASSERT_EQ(shown.height, 10);
  EXPECT_EQ(shown.at(0, 0), MARK);
  EXPECT_EQ(shown.at(1, 1), WHITE);
  // White at constant alpha 128 over the black desktop.
  std::uint32_t seen = screen_pixel(201, 301);
  // The low byte is blue: 255 * 128 / 255 over black gives 128, with 1 allowed for rounding.
  EXPECT_NEAR(static_cast<int>(seen & 0xFF), 128, 1) << std::hex << seen;
}

TEST_F(UpdateLayeredWindowTest, OnlyTheLowBitsOfAlphaAndPartialPlaces) {
  // 300 is 256 + 44, so the low eight bits leave 44. The bottom edge becomes 60 + 30 = 90.
  update_layered_window(m_window, m_dc, 300, std::nullopt, 60);  // alpha 44; x kept, y given
  EXPECT_EQ(window_rect(), (win::RECT{100, 60, 140, 90}));
  std::uint32_t seen = screen_pixel(101, 61);
  EXPECT_NEAR(static_cast<int>(seen & 0xFF), 44, 1) << std::hex << seen;
}

TEST_F(UpdateLayeredWindowTest, AFailedPushKeepsTheLastImage) {
  update_layered_window(m_window, m_dc);
  update_layered_window(m_window, 0);  // no source
  win::detail::OwnedImage shown = display::headless::window_image(m_window);
  ASSERT_EQ(shown.width, 40);
  EXPECT_EQ(shown.at(5, 5), MARK);
}

}  // namespace
}  // namespace toolkit
