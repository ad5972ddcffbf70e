// A control written on the custom-control layer, as the spectrum bars are: its own paint, a timer
// driving it on the virtual clock, and one of its own operations called by number.
#include "toolkit/controls/custom_control.h"

#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/controls/meter_control.h"

namespace toolkit::testing {
namespace {

class CustomControlTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(); }
};

TEST_F(CustomControlTest, CreationTakesTheCallersTypeAndDefaultSize) {
  Meter meter;
  const std::int32_t index = meter.create(m_hwnd, {.place = {.left = 10, .top = 20}, .type = CT_SPECTRUM});
  ASSERT_GT(index, 0);
  EXPECT_EQ(meter.get_bounds(), (win::RECT{10, 20, 110, 80}));
  EXPECT_EQ(meter.control_record()->control_type, CT_SPECTRUM);
  EXPECT_EQ(meter.type_text(), "100");
  EXPECT_EQ(meter.create(m_hwnd, {.place = {.width = 5}, .type = CT_ANIMATED_IMAGE}), index);
  EXPECT_EQ(meter.width(), 100);
  EXPECT_EQ(Meter().create(0), 0);
  // Drawn through its own paint at creation.
  EXPECT_EQ(screen_pixel(50, 50), METER_TRACK);
}

TEST_F(CustomControlTest, ItsTimerDrivesItOnTheMessageLoop) {
  Meter meter;
  meter.create(m_hwnd, {.place = {.left = 10, .top = 20}, .type = CT_SPECTRUM});
  ASSERT_TRUE(meter.start(50));
  ASSERT_NE(meter.timer(), 0u);
  wait(40);
  EXPECT_EQ(meter.level(), 0);
  wait(130);
  EXPECT_EQ(meter.level(), 3);
  EXPECT_EQ(screen_pixel(10 + 29, 50), METER_BAR);
  EXPECT_EQ(screen_pixel(10 + 30, 50), METER_TRACK);
  // The meter stops its own timer at its last step.
  wait(1000);
  EXPECT_EQ(meter.level(), 5);
  EXPECT_EQ(screen_pixel(10 + 49, 50), METER_BAR);
  EXPECT_EQ(screen_pixel(10 + 50, 50), METER_TRACK);
  EXPECT_EQ(meter.timer(), 0u);
  // Without a managed window there is no timer.
  Meter loose;
  EXPECT_FALSE(loose.start(50));
  EXPECT_EQ(loose.timer(), 0u);
}

TEST_F(CustomControlTest, ItsOwnOperationsAreCalledByNumberThroughOneCallback) {
  Meter meter;
  EXPECT_FALSE(meter.record_method_thunk(1, 1));
  meter.create(m_hwnd, {.type = CT_SPECTRUM});
  meter.start(10);
  wait(25);
  const MethodThunk first = meter.record_method_thunk(1, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(support::invoke_with_args(first.routine(), {100}), 100 + meter.level());
  // The same callback whatever count a later request gives.
  EXPECT_EQ(meter.record_method_thunk(1, 3), first);
  // A number without an operation gives none.
  EXPECT_FALSE(meter.record_method_thunk(2, 1));
}

}  // namespace
}  // namespace toolkit::testing
