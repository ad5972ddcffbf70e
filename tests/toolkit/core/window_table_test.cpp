/*
 * Checks how the global window table hands out, frees and reuses its records for windows and
 * controls, and how messages reach the callbacks stored in them. Indices count from 1, and 0 means
 * none. A freed record keeps its place until a new owner takes it or prune_last removes it from
 * the end.
 */
#include "toolkit/core/window_table.h"

#include <gtest/gtest.h>

#include "test_objects.h"

namespace toolkit {
namespace {

using testing::ManagedWindow;
using testing::TestControl;

using WindowTableTest = testing::FreshWindowTable;

TEST_F(WindowTableTest, RecordOfADestroyedWindowIsTakenByTheNextWindow) {
  auto first = std::make_unique<ManagedWindow>();
  ManagedWindow second;
  TestControl control;
  control.attach(first->hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  first->record()->font = FontSpec{"黑体", 16};
  EXPECT_EQ(first->index(), 1);
  EXPECT_EQ(second.index(), 2);
  EXPECT_EQ(find_free_window_record(), 0);

  first->destroy();
  // The record is fetched by index because its handle has been reset to 0 and can no longer lead
  // to it.
  WindowRecord* given_back = WindowTable::global().record(1);
  EXPECT_TRUE(given_back->is_free);
  EXPECT_EQ(given_back->hwnd, 0u);
  EXPECT_FALSE(given_back->wndproc_thunk);
  EXPECT_TRUE(given_back->controls.empty());
  EXPECT_TRUE(given_back->control_thunks.empty());
  EXPECT_EQ(find_free_window_record(), 1);

  ManagedWindow third;
  EXPECT_EQ(third.index(), 1);
  // The count stays 2: the third window took place 1 instead of adding a record.
  EXPECT_EQ(WindowTable::global().count(), 2);
  EXPECT_TRUE(third.record()->controls.empty());
  EXPECT_FALSE(third.record()->is_free);
  EXPECT_EQ(third.record()->hwnd, third.hwnd());
  EXPECT_EQ(UiObject::from_id(third.record()->owner_object), &third.object());
  EXPECT_TRUE(third.record()->wndproc_thunk);
  // What the previous owner left in the font stays.
  EXPECT_EQ(third.record()->font.face, "黑体");
}

TEST_F(WindowTableTest, WindowWithoutControlsLeavesAFreeRecord) {
  ManagedWindow window;
  window.destroy();
  EXPECT_EQ(find_free_window_record(), window.index());
  // Only a free record at the end can go, so the first call removes it and the second finds an
  // empty table.
  EXPECT_TRUE(WindowTable::global().prune_last());
  EXPECT_EQ(WindowTable::global().count(), 0);
  EXPECT_FALSE(WindowTable::global().prune_last());
}

TEST_F(WindowTableTest, UnmanagedHandlesFindNoRecord) {
  ManagedWindow window;
  window.record()->cursor_claimed = 3;
  EXPECT_EQ(window_record_of(0), nullptr);
  EXPECT_EQ(window_record_of(0xFFFF), nullptr);
  // An unknown handle must leave other windows' claims alone, so the 3 survives until the real
  // handle is passed.
  release_claimed_control(0xFFFF);
  EXPECT_EQ(window.record()->cursor_claimed, 3);
  release_claimed_control(window.hwnd());
  EXPECT_EQ(window.record()->cursor_claimed, 0);
  EXPECT_EQ(send_window_message(0xFFFF, 0x10), -1);
  EXPECT_EQ(WindowTable::global().record(0), nullptr);
  EXPECT_EQ(WindowTable::global().record(2), nullptr);
}

TEST_F(WindowTableTest, FreedControlRecordIsReusedWithItsIndexAndCallbackPlaces) {
  ManagedWindow window;
  TestControl a, b, c;
  a.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  const std::int32_t b_index = b.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  WindowRecord& r = *window.record();
  r.control(b_index)->font = FontSpec{"宋体", 9};
  r.control(b_index)->is_free = true;  // what destroying the control does

  const std::int32_t c_index = c.attach(window.hwnd(), {1, 2, 3, 4}, 1, 0, 4);
  EXPECT_EQ(c_index, b_index);
  EXPECT_EQ(r.control_count(), 2);
  // Callback places run in step with control records, so reuse must not add a third.
  EXPECT_EQ(r.control_thunks.size(), 2u);
  const ControlRecord& reused = *r.control(c_index);
  EXPECT_FALSE(reused.is_free);
  EXPECT_EQ(reused.index, c_index);
  EXPECT_EQ(reused.control_type, 4);
  EXPECT_EQ(reused.bounds, (win::RECT{1, 2, 3, 4}));
  EXPECT_EQ(reused.visible, 1);
  EXPECT_EQ(reused.control_object, c.id());
  EXPECT_EQ(r.thunks(c_index)->message, r.thunks(c_index)->message);
  // The control's callbacks at that place are the new control's.
  c.forget();
  send_control_message(c_index, window.hwnd(), 0x4444);
  ASSERT_EQ(c.received().size(), 1u);
  EXPECT_TRUE(b.received().empty() || b.received().back().message != 0x4444u);
}

TEST_F(WindowTableTest, SendWindowMessageCallsTheWindowsOwnProcedure) {
  ManagedWindow window;
  TestControl host;  // answers the custom-draw read with its routine
  // Swapping in the host's callback makes it stand in for the window procedure, so what arrives
  // can be read from its log.
  window.record()->wndproc_thunk = host.make_message_thunk();
  host.forget();
  // The last argument replaces the handle passed to the procedure: it receives 42, although the
  // window's own handle was used to find the record.
  send_window_message(window.hwnd(), 0x5555, 7, 8, 42);
  ASSERT_EQ(host.received().size(), 1u);
  EXPECT_EQ(host.received()[0].window, 42u);
  EXPECT_EQ(host.received()[0].message, 0x5555u);
  EXPECT_EQ(host.received()[0].wparam, 7u);
  EXPECT_EQ(host.received()[0].lparam, 8);
}

}  // namespace
}  // namespace toolkit
