// A control written from "Writing a control": a stepper of two halves that step -1 and +1 at a
// press and every 100 ms while held. It says only what its parts are and what a press, a repeat,
// a release and the hover mean; holding the mouse, the repeat's timer, the end of a press on a
// hide or the control's end and its typed event come from the pressable layer and the base. Real
// input on the headless back end and the virtual clock.
#include <string>
#include <vector>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "support/invoke.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/core/window_table.h"

namespace toolkit::testing {
namespace {

constexpr std::int32_t CT_STEPPER = 200;
constexpr std::int32_t STEP_REPEAT_MS = 100;
constexpr std::uint32_t PRESSED_ARGB = 0xFF202020;
constexpr std::uint32_t HOVER_ARGB = 0xFFC0C0C0;
constexpr std::uint32_t RESTING_ARGB = 0xFF808080;

class Stepper : public CopiesFrom<Stepper, PressableControl> {
 public:
  Stepper() : CopiesFrom({.capture = true, .repeat_delay_ms = STEP_REPEAT_MS, .enter_clicks = false}) {}
  std::int32_t create(win::HWND host, const Placement& place) {
    if (const auto answer = begin_create(host)) return *answer;
    return create_control(host, {.place = place.sized({40, 20}), .type = CT_STEPPER});
  }
  void set_step_event(const support::Routine& routine) { m_step_event.set(routine); }
  void when_stepped(std::function<void(std::int32_t)> callback) { m_step_event.when(std::move(callback)); }
  void paint(PaintReason reason) override {
    ControlPaint paint(*this);
    if (!paint.begin(reason)) return;
    for (const std::int32_t part : {1, 2}) {
      const std::uint32_t argb = pressed_part() == part ? PRESSED_ARGB : hovered() ? HOVER_ARGB : RESTING_ARGB;
      gdip::GpSolidFill* raw = nullptr;
      gdip::GdipCreateSolidFill(argb, &raw);
      const gdip::GdipPtr<gdip::GpSolidFill> fill(raw);
      const float half = static_cast<float>(width()) / 2;
      paint.canvas().fill_rectangle(fill.get(), part == 1 ? 0 : half, 0, half, static_cast<float>(height()));
    }
    paint.end();
  }

 protected:
  std::int32_t part_at(win::POINT at) override { return at.x < width() / 2 ? 1 : 2; }
  void on_press(std::int32_t part) override {
    step(part);
    paint(PAINT_FULL);
  }
  void on_repeat(std::int32_t part) override { step(part); }
  void on_release(std::int32_t, bool) override { paint(PAINT_FULL); }
  void on_hover(bool) override { paint(PAINT_FULL); }

 private:
  void step(std::int32_t part) { m_step_event.fire(*this, part == 1 ? -1 : 1); }
  ControlEvent<std::int32_t> m_step_event;
};

class StepperTest : public ControlsTest {
 protected:
  void SetUp() override {
    open_window(320, 200);
    ASSERT_GT(m_stepper.create(m_hwnd, {.left = 20, .top = 20}), 0);
    m_stepper.when_stepped([this](std::int32_t step) { m_steps.push_back(step); });
  }
  Stepper m_stepper;
  std::vector<std::int32_t> m_steps;
};

TEST_F(StepperTest, EachHalfStepsAtThePressAndEveryIntervalWhileHeld) {
  EXPECT_EQ(layer_pixel(m_stepper, 5, 10), RESTING_ARGB);
  press(25, 30);
  EXPECT_EQ(m_steps, (std::vector<std::int32_t>{-1}));
  EXPECT_EQ(layer_pixel(m_stepper, 5, 10), PRESSED_ARGB);
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, m_stepper.get_index());
  wait(STEP_REPEAT_MS * 3 + 10);
  EXPECT_EQ(m_steps, (std::vector<std::int32_t>{-1, -1, -1, -1}));
  // Held, the mouse stays the stepper's: the release far away ends the press and its repeat.
  mouse_to(200, 150);
  release(200, 150);
  EXPECT_FALSE(m_stepper.pressed());
  EXPECT_FALSE(m_stepper.repeating());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(STEP_REPEAT_MS * 3);
  EXPECT_EQ(m_steps.size(), 4u);
  EXPECT_NE(layer_pixel(m_stepper, 5, 10), PRESSED_ARGB);

  wait(1000);
  click(55, 30);
  EXPECT_EQ(m_steps.back(), 1);
  EXPECT_EQ(layer_pixel(m_stepper, 35, 10), HOVER_ARGB);
  // The routine the program sets directly is the same event: (window, index, step).
  std::vector<std::int32_t> seen;
  m_stepper.set_step_event(support::make_routine([&seen](win::HWND, std::int32_t index, std::int32_t step) {
    seen.push_back(index);
    seen.push_back(step);
  }));
  wait(1000);
  click(25, 30);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{m_stepper.get_index(), -1}));
}

TEST_F(StepperTest, AHideOrTheEndOfTheControlEndsAHeldPress) {
  press(55, 30);
  ASSERT_TRUE(m_stepper.repeating());
  m_stepper.set_visible(0);
  EXPECT_FALSE(m_stepper.pressed());
  EXPECT_FALSE(m_stepper.repeating());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(STEP_REPEAT_MS * 3);
  EXPECT_EQ(m_steps, (std::vector<std::int32_t>{1}));

  m_stepper.set_visible(1);
  wait(1000);
  press(55, 30);
  ASSERT_TRUE(m_stepper.repeating());
  m_stepper.destroy();
  EXPECT_FALSE(m_stepper.repeating());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(STEP_REPEAT_MS * 3);
  EXPECT_EQ(m_steps, (std::vector<std::int32_t>{1, 1}));
  release(55, 30);
}

}  // namespace
}  // namespace toolkit::testing
