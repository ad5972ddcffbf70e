/*
 * Tests how a custom draw routine and its labels travel from a window or container to the records
 * kept per control. Registration writes the routine and an enabled flag to the object's own record
 * and, with pass-on, to the records below it; the labels are stored later, and only where an
 * enabled routine is found. The tests register through the object or through a private message,
 * then read the window record directly to see what arrived.
 */
#include <gtest/gtest.h>

#include "test_objects.h"

namespace toolkit {
namespace {

using support::make_routine;
using support::Routine;
using testing::ManagedWindow;
using testing::TestControl;

// A window with a scroll bar and a container holding two controls.
class CustomDrawTest : public testing::FreshWindowTable {
 protected:
  void SetUp() override {
    // The box has to be attached before its two children, since they name their parent by the
    // index that its attach returns.
    bar_index = bar.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 14);
    box_index = box.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 27);
    first_index = first.attach(window.hwnd(), {0, 0, 10, 10}, 1, box_index, 1);
    second_index = second.attach(window.hwnd(), {0, 0, 10, 10}, 1, box_index, 1);
  }
  // The index must belong to an attached control, because the looked-up pointer is dereferenced
  // without a check.
  const ControlRecord& record(std::int32_t index) { return *window.record()->control(index); }

  // Declared ahead of the controls, so it is destroyed after them.
  ManagedWindow window;
  TestControl bar, box, first, second;
  std::int32_t bar_index = 0, box_index = 0, first_index = 0, second_index = 0;
  Routine routine = make_routine([](int, int) { return 0; });
};

TEST_F(CustomDrawTest, WindowWithPassOnRegistersEveryControl) {
  window.object().set_custom_draw(routine, true, true);
  EXPECT_EQ(window.record()->custom_draw_routine, routine);
  EXPECT_TRUE(window.record()->custom_draw_enabled);
  for (std::int32_t i : {bar_index, box_index, first_index, second_index}) {
    EXPECT_EQ(record(i).custom_draw_routine, routine) << i;
    EXPECT_TRUE(record(i).custom_draw_enabled) << i;
  }
  EXPECT_EQ(Routine::from_id(bar.get_custom_draw(0)), routine);
  // Argument 0 asks for the routine's id; the other values tried, 1 and 7, both answer the enabled
  // flag.
  EXPECT_EQ(bar.get_custom_draw(1), 1);
  EXPECT_EQ(bar.get_custom_draw(7), 1);
}

TEST_F(CustomDrawTest, WindowWithoutPassOnRegistersOnlyItself) {
  window.object().set_custom_draw(routine, true);
  EXPECT_EQ(window.record()->custom_draw_routine, routine);
  // Pass-on defaults to off, so the controls keep an empty routine.
  for (std::int32_t i : {bar_index, box_index, first_index}) EXPECT_FALSE(record(i).custom_draw_routine) << i;
}

TEST_F(CustomDrawTest, ContainerWithPassOnRegistersItsChildren) {
  box.set_custom_draw(routine, false, true);
  EXPECT_FALSE(window.record()->custom_draw_routine);
  EXPECT_EQ(record(box_index).custom_draw_routine, routine);
  // Pass-on hands down the disabled flag together with the routine, while the bar, which lies
  // outside the box, stays untouched.
  EXPECT_FALSE(record(box_index).custom_draw_enabled);
  EXPECT_EQ(record(first_index).custom_draw_routine, routine);
  EXPECT_EQ(record(second_index).custom_draw_routine, routine);
  EXPECT_FALSE(record(second_index).custom_draw_enabled);
  EXPECT_FALSE(record(bar_index).custom_draw_routine);
}

TEST_F(CustomDrawTest, PrivateMessageReadsAndRegisters) {
  bar.set_custom_draw(routine, true);
  // With wparam 0 the message only reads: lparam 1 answers the enabled flag, lparam 0 the
  // routine's id.
  EXPECT_EQ(send_control_message(bar_index, window.hwnd(), MSG_CUSTOM_DRAW, 0, 1), 1);
  EXPECT_EQ(Routine::from_id(send_control_message(bar_index, window.hwnd(), MSG_CUSTOM_DRAW, 0, 0)), routine);

  Routine other = make_routine([] { return 1; });
  // lparam 2 registers the routine disabled.
  send_control_message(bar_index, window.hwnd(), MSG_CUSTOM_DRAW, static_cast<win::WPARAM>(other.id()), 2);
  EXPECT_EQ(record(bar_index).custom_draw_routine, other);
  EXPECT_FALSE(record(bar_index).custom_draw_enabled);
  EXPECT_EQ(bar.get_custom_draw(1), 0);

  // A window-handle value of 1 passes the registration on to the children.
  send_control_message(box_index, window.hwnd(), MSG_CUSTOM_DRAW, static_cast<win::WPARAM>(other.id()), 1, 1);
  EXPECT_EQ(record(first_index).custom_draw_routine, other);
  EXPECT_TRUE(record(first_index).custom_draw_enabled);
}

TEST_F(CustomDrawTest, LabelsAControlPassesOnReachItsRecord) {
  // Before any routine is registered nothing is stored.
  bar.set_custom_draw_args(3, 100, 0, std::nullopt, "当前位置|最大位置|最小位置");
  EXPECT_EQ(record(bar_index).custom_draw_args, CustomDrawArgs{});

  // Labels are stored only once an enabled routine is registered, so this has to come before the
  // cases below.
  window.object().set_custom_draw(routine, true, true);
  struct Case {
    TestControl* control;
    std::int32_t index;
    std::vector<std::int32_t> values;
    std::string names;
  };
  const Case cases[] = {
      {&bar, bar_index, {3, 100, 0}, "当前位置|最大位置|最小位置"},
      {&box, box_index, {2}, "按钮索引"},
      {&first, first_index, {4, 1}, "段索引|行索引"},
      {&second, second_index, {}, "进度光"},
  };
  for (const Case& c : cases) {
    // Positions past the end of a case's list become absent values, which the record stores as 0:
    // {4, 1} is expected as 4, 1, 0, 0.
    auto value = [&](std::size_t i) { return i < c.values.size() ? std::optional(c.values[i]) : std::nullopt; };
    c.control->set_custom_draw_args(value(0), value(1), value(2), value(3), c.names);
    CustomDrawArgs expected{value(0).value_or(0), value(1).value_or(0), value(2).value_or(0), 0, c.names};
    EXPECT_EQ(record(c.index).custom_draw_args, expected) << c.names;
  }
  // The window's own labels go to its record; a finished step clears the control's.
  window.object().set_custom_draw_args(1, std::nullopt, std::nullopt, std::nullopt, "列索引");
  EXPECT_EQ(window.record()->custom_draw_args, (CustomDrawArgs{1, 0, 0, 0, "列索引"}));
  bar.set_custom_draw_args();
  EXPECT_EQ(record(bar_index).custom_draw_args, CustomDrawArgs{});
  // Clearing the bar's labels must leave the other records alone.
  EXPECT_EQ(record(box_index).custom_draw_args.names, "按钮索引");
}

// A registered routine is not enough: with the enabled flag off, the labels are dropped and the
// record keeps its empty defaults.
TEST_F(CustomDrawTest, DisabledRoutineTakesNoLabels) {
  bar.set_custom_draw(routine, false);
  bar.set_custom_draw_args(1, 2, 3, 4, "当前位置|最大位置|最小位置");
  EXPECT_EQ(record(bar_index).custom_draw_args, CustomDrawArgs{});
}

// An object with no managed window (window index 0) has no record to write to, yet it still
// answers its own routine and flag. Pass-on has nothing to reach here and must do no harm.
TEST(CustomDraw, UnmanagedHostKeepsTheRoutineOnTheObjectOnly) {
  UiObject o;
  Routine routine = make_routine([] { return 0; });
  o.set_custom_draw(routine, true, true);
  EXPECT_EQ(Routine::from_id(o.get_custom_draw(0)), routine);
  EXPECT_EQ(o.get_custom_draw(1), 1);
  EXPECT_EQ(o.window_index(), 0);
  o.set_custom_draw(routine);  // enabled not given: off
  EXPECT_EQ(o.get_custom_draw(1), 0);
}

}  // namespace
}  // namespace toolkit
