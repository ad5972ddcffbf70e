#include "toolkit/graphics/draw_host.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "platform/win/gdi.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {
namespace {

using support::Value;
using testing::BitmapCanvas;
using testing::DrawRecorder;

// A host that manages one window (index 4) with one control (index 2), without a window table.
class OneWindowHost final : public DrawHost {
 public:
  static constexpr win::HWND WINDOW = 0x5151;
  static constexpr std::int32_t INDEX = 4;
  static constexpr Value CONTROL = 2;

  std::int32_t window_index(win::HWND window) const override { return window == WINDOW ? INDEX : 0; }
  std::optional<DrawHook> draw_hook(std::int32_t window_index, Value control_index) const override {
    if (window_index != INDEX) return std::nullopt;
    if (control_index == CONTROL) return DrawHook{control_routine, enabled, &args};
    return DrawHook{};
  }
  std::int32_t control_mouse_state(win::HWND window, Value control_index) const override {
    return window == WINDOW && control_index == CONTROL ? 2 : 0;
  }
  std::int32_t flat_brush_mode(std::int32_t) const override { return FLAT_BRUSHES_OFF; }
  win::RECT control_rect(win::HWND, std::int32_t) const override { return {}; }

  support::Routine control_routine;
  bool enabled = true;
  CustomDrawArgs args{5, 6, 7, 8, "名"};
};

// Installs the double for one test and puts the previous host back.
class DrawHostTest : public ::testing::Test {
 protected:
  DrawHostTest() : previous(install_draw_host(&host)) { host.control_routine = recorder.routine(); }
  ~DrawHostTest() override { install_draw_host(previous); }

  // Fills on a bitmap canvas whose context is the host's control; answers what was offered.
  std::vector<testing::Offered> offers_of_a_fill() {
    recorder.forget();
    BitmapCanvas target(8, 8);
    target.canvas().set_hook_context(0x77, OneWindowHost::WINDOW, OneWindowHost::INDEX, OneWindowHost::CONTROL);
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(0xFF00FF00, &brush);
    EXPECT_TRUE(target.canvas().fill_rectangle(brush, 0, 0, 4, 4));
    gdip::GdipDeleteBrush(brush);
    return recorder.calls();
  }

  OneWindowHost host;
  DrawHost* previous;
  DrawRecorder recorder;
};

TEST_F(DrawHostTest, ACanvasOffersItsOperationsToTheHooksTheHostGives) {
  const std::vector<testing::Offered> offers = offers_of_a_fill();
  ASSERT_EQ(offers.size(), 1u);
  const testing::Offered& o = offers[0];
  EXPECT_EQ(o.at(1), static_cast<Value>(OneWindowHost::WINDOW));
  EXPECT_EQ(o.at(2), OneWindowHost::CONTROL);
  EXPECT_EQ(o.at(4), 0x77);
  EXPECT_EQ(o.at(10), 5);
  EXPECT_EQ(o.at(13), 8);
  EXPECT_STREQ(reinterpret_cast<const char*>(o.at(14)), "名");
  EXPECT_EQ(o.op(), OP_FILL_RECTANGLE);
  EXPECT_EQ(o.at(16), 2);
}

TEST_F(DrawHostTest, NothingIsOfferedForADisabledHookOrWithoutAHost) {
  host.enabled = false;
  EXPECT_TRUE(offers_of_a_fill().empty());
  host.enabled = true;
  install_draw_host(nullptr);
  EXPECT_TRUE(offers_of_a_fill().empty());
  EXPECT_EQ(draw_host().window_index(OneWindowHost::WINDOW), 0);
  EXPECT_FALSE(draw_host().draw_hook(OneWindowHost::INDEX, 0));
}

TEST_F(DrawHostTest, ACanvasMadeForAWindowTakesItsIndexFromTheHostAndKeepsItWhenMoved) {
  const win::HDC dc = create_memory_dc({0, 0, 16, 16});
  Canvas canvas;
  ASSERT_TRUE(canvas.create_from_hdc(dc, std::nullopt, OneWindowHost::CONTROL, OneWindowHost::WINDOW));
  EXPECT_EQ(canvas.hook_window_index(), OneWindowHost::INDEX);
  Canvas moved = std::move(canvas);
  EXPECT_EQ(moved.hook_window_index(), OneWindowHost::INDEX);
  // Only the canvas that holds the graphics releases it, and tells the routine once.
  recorder.forget();
  EXPECT_FALSE(canvas.release());
  EXPECT_TRUE(moved.release());
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(recorder.calls()[0].at(14)), DRAWING_FINISHED_TEXT);
  win::DeleteDC(dc);
}

}  // namespace
}  // namespace toolkit
