// Destroying controls on a real window: a subtree goes child by child, leaves no index in the
// drawing lists and frees every record for the next controls; the control's own cursor has one
// owner.
#include <string>

#include "tests/toolkit/controls/control_fixture.h"
#include "tests/toolkit/support/cursor_file.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit::testing {
namespace {

using support::make_routine;
using support::Value;

class ControlDestroyTest : public ControlTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120, 0x000000, 0);
    // a (1) holds c1 (2) and c2 (3); c1 holds g1 (4); b (5) sits on the window.
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 10, .top = 10, .width = 80, .height = 60}}), 1);
    ASSERT_EQ(c1.create_control(m_hwnd, {.place = {.parent = 1, .width = 30, .height = 30}}), 2);
    ASSERT_EQ(c2.create_control(m_hwnd, {.place = {.parent = 1, .left = 40, .width = 30, .height = 30}}), 3);
    ASSERT_EQ(g1.create_control(m_hwnd, {.place = {.parent = 2, .width = 10, .height = 10}}), 4);
    ASSERT_EQ(b.create_control(m_hwnd, {.place = {.left = 120, .top = 10, .width = 40, .height = 40}}), 5);
    window_record().top_layer = {3, 5};
    run_for(20);
  }
  // Logs the destroyed event and the child notices of a control under its name.
  void watch(PlainControl& control, const std::string& name) {
    control.set_destroyed_handler(make_routine([this, name](Value, Value) -> Value {
      m_log += "destroyed " + name + "; ";
      return 0;
    }));
    control.set_message_hook(make_routine([this, name](Value, Value, Value message, Value wparam, Value) -> Value {
      if (message == static_cast<Value>(MSG_CHILD_DESTROYED)) m_log += name + " lost " + std::to_string(wparam) + "; ";
      return 0;
    }));
  }
  std::string m_log;
};

TEST_F(ControlDestroyTest, ASubtreeGoesChildByChildAndFreesEveryRecord) {
  watch(a, "a");
  watch(c1, "c1");
  watch(c2, "c2");
  watch(g1, "g1");
  a.fire_destroy();
  EXPECT_EQ(m_log,
            "destroyed a; destroyed c1; a lost 2; destroyed g1; c1 lost 4; destroyed c2; a lost 3; ");
  EXPECT_EQ(draw_order(), (std::vector<std::int32_t>{5}));
  EXPECT_EQ(window_record().top_layer, (std::vector<std::int32_t>{5}));
  for (std::int32_t index = 1; index <= 4; ++index) {
    const ControlRecord* record = window_record().control(index);
    EXPECT_TRUE(record->is_free) << index;
    EXPECT_EQ(record->index, 0) << index;
    EXPECT_EQ(record->layer_dc, 0u) << index;
  }
  for (PlainControl* c : {&a, &c1, &c2, &g1}) {
    EXPECT_EQ(c->get_index(), 0);
    EXPECT_EQ(c->get_host_window(), 0u);
    c->set_destroyed_handler({});
    c->set_message_hook({});
  }
  // The window no longer shows the control.
  EXPECT_EQ(shown(50, 40), 0xFF000000u);
  // The next controls take the freed records, lowest first.
  PlainControl again[4];
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(again[i].create_control(m_hwnd), i + 1);
  EXPECT_EQ(window_record().control_count(), 5);
  EXPECT_EQ(draw_order(), (std::vector<std::int32_t>{5, 1, 2, 3, 4}));
}

TEST_F(ControlDestroyTest, DestroyingTwiceOrBeforeCreationDoesNothing) {
  watch(b, "b");
  b.fire_destroy();
  b.fire_destroy();
  b.destroy();
  EXPECT_EQ(m_log, "destroyed b; ");
  PlainControl loose;
  loose.fire_destroy();
  loose.destroy();
  EXPECT_EQ(loose.get_index(), 0);
  b.set_destroyed_handler({});
  b.set_message_hook({});
}

TEST_F(ControlDestroyTest, OnlyAControlOnTheWindowIsHiddenFirst) {
  c2.forget();
  c2.destroy();
  EXPECT_FALSE(c2.got(win::WM_SHOWWINDOW));
  EXPECT_EQ(a.children(), (std::vector<std::int32_t>{2}));
  b.forget();
  b.destroy();
  ASSERT_TRUE(b.got(win::WM_SHOWWINDOW));
  EXPECT_EQ(b.received(win::WM_SHOWWINDOW)[0].wparam, 0u);
}

TEST_F(ControlDestroyTest, CursorsFromNumbersFilesAndBytes) {
  const win::HCURSOR hand = load_system_cursor(12);
  struct Case {
    const char* what;
    std::optional<std::int32_t> number;
    std::optional<std::string> path;
    std::optional<Bytes> bytes;
    bool set;
    win::HCURSOR cursor;  // 0: the one before
  };
  const Case cases[] = {
      {"hand", 12, {}, {}, true, hand},
      {"any other number", 99, {}, {}, true, load_system_cursor(0)},
      {"empty path", {}, std::string(), {}, false, 0},
      {"missing file", {}, std::string("/nonexistent/x.cur"), {}, false, 0},
      {"one byte", {}, {}, Bytes{11}, true, load_system_cursor(11)},
      {"no cursor file", {}, {}, Bytes{1, 2, 3, 4}, false, 0},
      {"nothing", {}, {}, {}, false, 0},
  };
  for (const Case& c : cases) {
    const win::HCURSOR before = b.cursor();
    EXPECT_EQ(b.set_cursor(c.number, c.path, c.bytes), c.set) << c.what;
    if (std::string(c.what) == "nothing") {
      EXPECT_EQ(b.cursor(), 0u);
    } else {
      EXPECT_EQ(b.cursor(), c.cursor != 0 ? c.cursor : before) << c.what;
    }
  }
  // The shared standard cursors outlive every control that used them.
  b.set_cursor(12);
  b.destroy();
  EXPECT_EQ(load_system_cursor(12), hand);
  EXPECT_EQ(win::DestroyCursor(hand), 1);
}

TEST_F(ControlDestroyTest, AnOwnedCursorIsDestroyedOnceAndTheSameHandleIsKept) {
  const win::HCURSOR made = cursor_from_bytes(cursor_file());
  ASSERT_NE(made, 0u);
  EXPECT_TRUE(b.set_cursor({}, {}, {}, made));
  // The same handle again: nothing destroyed.
  EXPECT_TRUE(b.set_cursor({}, {}, {}, made));
  EXPECT_EQ(b.cursor(), made);
  // Replacing it destroys it.
  const win::HCURSOR second = cursor_from_bytes(cursor_file());
  EXPECT_TRUE(b.set_cursor({}, {}, {}, second));
  EXPECT_EQ(win::DestroyCursor(made), 0);
  // WM_DESTROY fires the event and destroys the control with its cursor, once.
  send_control_message(b.get_index(), m_hwnd, win::WM_DESTROY, 0, 0);
  EXPECT_EQ(b.cursor(), 0u);
  EXPECT_EQ(win::DestroyCursor(second), 0);
}

TEST_F(ControlDestroyTest, DestroyingTheWindowDestroysEveryControl) {
  for (auto [control, name] : {std::pair{&a, "a"}, {&c1, "c1"}, {&c2, "c2"}, {&g1, "g1"}, {&b, "b"}}) {
    watch(*control, name);
  }
  win::DestroyWindow(m_hwnd);
  display::headless::pump_messages();
  EXPECT_EQ(m_log, "destroyed a; destroyed c1; a lost 2; destroyed g1; c1 lost 4; destroyed c2; a lost 3; destroyed b; ");
  for (PlainControl* c : {&a, &c1, &c2, &g1, &b}) {
    EXPECT_EQ(c->get_index(), 0);
    c->set_destroyed_handler({});
  }
  // An object outlives its window and can be created again on another.
  const win::HWND other = make_window(100, 100, 0x000000, 0, &m_other);
  EXPECT_EQ(a.create_control(other), 1);
}

TEST_F(ControlDestroyTest, LocksAreOnlyStored) {
  ControlLock lock;
  b.set_lock(&lock);
  EXPECT_EQ(b.lock(), &lock);
  b.clear_lock();
  EXPECT_EQ(b.lock(), nullptr);
  EXPECT_EQ(g1.parent_control(), 2);
  EXPECT_EQ(b.parent_control(), 0);
}

}  // namespace
}  // namespace toolkit::testing
