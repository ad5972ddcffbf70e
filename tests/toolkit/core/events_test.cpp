/*
 * Tests how an event number leads to a handler and how messages reach a control. A look-up starts
 * at the control, climbs through its containers for most events and records the mouse state on the
 * way; firing an event then calls the handler found with the argument list built for that event.
 * The remaining tests send messages to controls by window and index, covering refused targets, the
 * refresh after mouse changes, and rectangle answers handed back through shared buffers. The
 * fixture's chain of three nested controls supplies the parents for the climb.
 */
#include "toolkit/core/events.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_objects.h"
#include "toolkit/core/rect_buffers.h"

namespace toolkit {
namespace {

using support::make_routine;
using support::Routine;
using support::Value;
using testing::ManagedWindow;
using testing::TestControl;

// A window with a chain of controls: outer (parent the window) > inner > leaf.
class EventFixture : public testing::FreshWindowTable {
 protected:
  // Attach from the outside in: each control needs the index of its parent, which exists only
  // after that parent is attached.
  void SetUp() override {
    outer_index = outer.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
    inner_index = inner.attach(window.hwnd(), {0, 0, 10, 10}, 1, outer_index, 1);
    leaf_index = leaf.attach(window.hwnd(), {0, 0, 10, 10}, 1, inner_index, 1);
  }

  // Stores or, with an empty routine, removes the handler of one object in the chain. A name other
  // than the three controls selects the window.
  void set_handler(const std::string& who, std::int32_t event, const Routine& r) {
    UiObject& o = who == "leaf" ? leaf : who == "inner" ? inner : who == "outer" ? static_cast<UiObject&>(outer)
                                                                                   : window.object();
    switch (event) {
      case EVENT_CLICK: o.set_click_handler(r); break;
      case EVENT_LEFT_DOWN: o.set_left_down_handler(r); break;
      case EVENT_KEY_DOWN: o.set_key_down_handler(r); break;
      case EVENT_FOCUS_LOST: o.set_focus_lost_handler(r); break;
      case EVENT_MOVED: o.set_moved_handler(r); break;
      case EVENT_TIMER: o.set_timer_handler(r); break;
      // This setter is reached through the control type, so the event may be used only with leaf,
      // inner or outer, not with the window.
      case EVENT_DESTROYED: static_cast<TestControl&>(o).set_destroyed_handler(r); break;
      default: FAIL() << "no setter in the test for event " << event;
    }
  }

  // Reads the state from the window's record, where the look-up writes it; the index must be that
  // of an attached control.
  std::int32_t mouse_state(std::int32_t index) { return window.record()->control(index)->mouse_state; }

  ManagedWindow window;
  TestControl outer, inner, leaf;
  std::int32_t outer_index = 0, inner_index = 0, leaf_index = 0;
};

TEST_F(EventFixture, HandlerFallsBackToContainersButNeverToTheWindow) {
  struct Case {
    std::int32_t event;
    const char* handler_on;  // where the only handler is stored
    const char* leaf_gets;   // whose handler a look-up on the leaf answers, "" for none
  };
  // The only handler sits on one object per case, so the answer shows how far the climb went. A
  // click handler on outer is found from leaf by way of inner, while the same handler on the
  // window is not found at all.
  const Case cases[] = {
      {EVENT_CLICK, "leaf", "leaf"},
      {EVENT_CLICK, "inner", "inner"},  // one level up
      {EVENT_CLICK, "outer", "outer"},  // two levels up
      {EVENT_CLICK, "window", ""},      // never the window
      {EVENT_LEFT_DOWN, "outer", "outer"},
      {EVENT_KEY_DOWN, "inner", "inner"},
      {EVENT_FOCUS_LOST, "outer", "outer"},
      {EVENT_MOVED, "inner", "inner"},
      {EVENT_DESTROYED, "leaf", "leaf"},
      {EVENT_DESTROYED, "inner", ""},  // destroyed never falls back
      {EVENT_TIMER, "leaf", "leaf"},
      {EVENT_TIMER, "inner", ""},  // nor does the timer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("event ") + std::to_string(c.event) + " on " + c.handler_on);
    Routine routine = make_routine([] { return 5; });
    set_handler(c.handler_on, c.event, routine);
    Routine found = leaf.get_event_handler(c.event);
    if (std::string(c.leaf_gets).empty()) {
      EXPECT_FALSE(found);
    } else {
      EXPECT_EQ(found, routine);
    }
    // Remove the handler before the next case. A click routine left on leaf would be found first
    // and hide the one that the following case puts on inner.
    set_handler(c.handler_on, c.event, Routine{});
  }
}

TEST_F(EventFixture, LookUpRecordsTheMouseStateAlongTheChain) {
  struct Case {
    std::int32_t event;
    std::int32_t state;
  };
  const Case cases[] = {{EVENT_LEFT_DOWN, 2},   {EVENT_LEFT_UP, 3},      {EVENT_MOUSE_ENTER, 1},
                        {EVENT_MOUSE_LEAVE, 0}, {EVENT_FOCUS_GAINED, 1}, {EVENT_FOCUS_LOST, 0}};
  for (const Case& c : cases) {
    // 9 is not the state of any case, so even the events that record 0 show that a write took
    // place.
    for (std::int32_t i : {outer_index, inner_index, leaf_index}) window.record()->control(i)->mouse_state = 9;
    // No handler anywhere: the look-up climbs to the outer container and records on its way.
    EXPECT_FALSE(leaf.get_event_handler(c.event));
    EXPECT_EQ(mouse_state(leaf_index), c.state) << c.event;
    EXPECT_EQ(mouse_state(inner_index), c.state) << c.event;
    EXPECT_EQ(mouse_state(outer_index), c.state) << c.event;
  }
  // Other events and unassigned numbers change nothing.
  window.record()->control(leaf_index)->mouse_state = 9;
  // 7, 18 and -1 have no event assigned; they must find no handler and, like click and key down,
  // leave the 9 in place.
  for (std::int32_t event : {EVENT_CLICK, 7, EVENT_KEY_DOWN, 18, -1}) {
    EXPECT_FALSE(leaf.get_event_handler(event)) << event;
  }
  EXPECT_EQ(mouse_state(leaf_index), 9);
}

TEST_F(EventFixture, ContainerAnswersTheHandlerMessage) {
  Routine routine = make_routine([] { return 1; });
  outer.set_click_handler(routine);
  // Drops the messages received so far, so that the count below covers just this request.
  outer.forget();
  EXPECT_EQ(Routine::from_id(send_control_message(outer_index, window.hwnd(), MSG_GET_EVENT_HANDLER, EVENT_CLICK)),
            routine);
  ASSERT_EQ(outer.received().size(), 1u);
  EXPECT_EQ(outer.received()[0].message, MSG_GET_EVENT_HANDLER);
  EXPECT_EQ(outer.received()[0].wparam, static_cast<win::WPARAM>(EVENT_CLICK));
}

TEST(EventArguments, EachEventHasItsValues) {
  const win::HWND w = 0x1234;
  // A negative x checks the sign extension: -5 and 40 pack into 0x0028FFFB, and the low word must
  // come back as -5, not 65531.
  const win::LPARAM position = win::MAKELPARAM(-5, 40);
  struct Case {
    std::int32_t event;
    std::int32_t control;
    win::WPARAM wparam;
    win::LPARAM lparam;
    std::vector<Value> expected;
  };
  // The final 6 is the key state handed to event_arguments; only mouse button and key events carry
  // it. For the window itself (control 0), button and click events repeat the handle in the
  // control's place, whereas enter, key, focus and destroyed events leave that place out. Event 7
  // is unassigned and gives an empty list.
  const Case cases[] = {
      {EVENT_LEFT_DOWN, 3, 1, position, {w, 3, -5, 40, 6}},
      {EVENT_LEFT_DOWN, 0, 1, position, {w, w, -5, 40, 6}},  // the window itself: its handle again
      {EVENT_LEFT_UP, 3, 0, position, {w, 3, -5, 40, 6}},
      {EVENT_RIGHT_DOWN, 3, 0, position, {w, 3, -5, 40, 6}},
      {EVENT_RIGHT_UP, 0, 0, position, {w, w, -5, 40, 6}},
      {EVENT_DOUBLE_CLICK, 3, 0, position, {w, 3, -5, 40, 6}},
      {EVENT_RIGHT_DOUBLE_CLICK, 3, 0, position, {w, 3, -5, 40, 6}},
      {EVENT_CLICK, 3, 0, position, {w, 3}},
      {EVENT_CLICK, 0, 0, position, {w, w}},
      {EVENT_MOUSE_ENTER, 3, 0, 0, {w, 3}},
      {EVENT_MOUSE_ENTER, 0, 0, 0, {w}},
      {EVENT_MOUSE_LEAVE, 3, 0, 0, {w, 3}},
      {EVENT_KEY_DOWN, 3, 0x41, 0, {w, 3, 0x41, 6}},
      {EVENT_KEY_DOWN, 0, 0x41, 0, {w, 0x41, 6}},
      {EVENT_KEY_UP, 3, 0x0D, 0, {w, 3, 0x0D, 6}},
      {EVENT_RESIZED, 0, 0, win::MAKELPARAM(420, 300), {w, 420, 300}},
      {EVENT_MOVED, 0, 0, position, {w, -5, 40}},
      {EVENT_FOCUS_GAINED, 0, 0, 0, {w}},
      {EVENT_FOCUS_LOST, 3, 0, 0, {w, 3}},
      {EVENT_DESTROYED, 0, 0, 0, {w}},
      {EVENT_DESTROYED, 3, 0, 0, {w, 3}},
      {EVENT_TIMER, 3, 0, 0, {w, 3}},
      {7, 3, 0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(event_arguments(c.event, w, c.control, c.wparam, c.lparam, 6), c.expected)
        << "event " << c.event << " control " << c.control;
  }
}

TEST_F(EventFixture, FireEventCallsTheHandlerWithTheEventsValues) {
  std::vector<Value> seen;
  leaf.set_key_down_handler(make_routine([&](win::HWND h, int index, int key, int state) {
    seen = {static_cast<Value>(h), index, key, state};
    return 0;
  }));
  // The result is optional so that a handler answering 0 can be told from no handler: key down
  // yields a value of 0, key up yields nothing.
  std::optional<Value> answer = fire_event(leaf, EVENT_KEY_DOWN, window.hwnd(), 0x41, 0, 1);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, 0);
  EXPECT_EQ(seen, (std::vector<Value>{window.hwnd(), leaf_index, 0x41, 1}));
  EXPECT_FALSE(fire_event(leaf, EVENT_KEY_UP, window.hwnd(), 0x41));
}

TEST_F(EventFixture, SendControlMessageRefusesWhatIsNotAControl) {
  EXPECT_EQ(send_control_message(0, window.hwnd(), 0x10), -1);
  EXPECT_EQ(send_control_message(-1, window.hwnd(), 0x10), -1);
  // The leaf was attached last, so the next index is the first one past the end.
  EXPECT_EQ(send_control_message(leaf_index + 1, window.hwnd(), 0x10), -1);
  EXPECT_EQ(send_control_message(1, 0, 0x10), -1);
  EXPECT_EQ(send_control_message(1, 0xFFFF, 0x10), -1);
  // A rectangle query has no error code; a window that is not managed, or control 0, gives all
  // zeros.
  EXPECT_EQ(query_control_rect(0xFFFF, 0), (win::RECT{}));
  EXPECT_EQ(query_control_rect(window.hwnd(), 0), (win::RECT{}));
}

TEST_F(EventFixture, OverrideHandleGoesToTheControlWhileTheWindowPicksTheRecord) {
  leaf.forget();
  // The last argument replaces the handle that the control sees. The record is still looked up
  // through the real window, since 1 would not lead to this control.
  EXPECT_EQ(send_control_message(leaf_index, window.hwnd(), 0x7777, 1, 2, 1), 1);  // the control's answer
  ASSERT_EQ(leaf.received().size(), 1u);
  EXPECT_EQ(leaf.received()[0].window, 1u);
  EXPECT_EQ(leaf.received()[0].message, 0x7777u);
  EXPECT_EQ(leaf.received()[0].wparam, 1u);
  EXPECT_EQ(leaf.received()[0].lparam, 2);
}

TEST_F(EventFixture, ControlWithAStateEffectIsAskedToRefreshAfterMouseChanges) {
  StateEffectStyle& style = window.record()->control(leaf_index)->state_effect;
  // Both fields are needed: with the size or the colour left at 0 the control counts as having no
  // effect, and no refresh would follow.
  style.effect_size = 2;
  style.normal_colour = static_cast<std::int32_t>(0xFF00FF00);
  for (win::UINT message : {win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, win::WM_MOUSEHOVER, win::WM_MOUSELEAVE}) {
    leaf.forget();
    EXPECT_EQ(send_control_message(leaf_index, window.hwnd(), message), 1);
    // The order matters: the control handles the mouse message first and is asked to refresh
    // afterwards, with both parameters 0.
    ASSERT_EQ(leaf.received().size(), 2u) << message;
    EXPECT_EQ(leaf.received()[0].message, message);
    EXPECT_EQ(leaf.received()[1].message, MSG_REFRESH_STATE);
    EXPECT_EQ(leaf.received()[1].wparam, 0u);
    EXPECT_EQ(leaf.received()[1].lparam, 0);
  }
  leaf.forget();
  // Plain movement does not change the state, so the message arrives alone.
  send_control_message(leaf_index, window.hwnd(), win::WM_MOUSEMOVE);
  EXPECT_EQ(leaf.received().size(), 1u);
}

TEST_F(EventFixture, HasStateEffectReadsTheControlsOrTheWindowsStyle) {
  WindowRecord& r = *window.record();
  EXPECT_EQ(has_state_effect(window.index(), leaf_index), 0);
  EXPECT_EQ(has_state_effect(0, 0), 0);
  // Window indexes start at 1, so 0 and count + 1 are the nearest invalid values on either side.
  EXPECT_EQ(has_state_effect(WindowTable::global().count() + 1, 0), 0);

  r.state_effect.effect_size = 3;
  r.state_effect.effect_kind = 1;  // glow pictures: needs the normal picture
  EXPECT_EQ(has_state_effect(window.index(), 0), 0);
  r.state_effect.normal_glow = Bytes{1};
  EXPECT_EQ(has_state_effect(window.index(), 0), 1);
  EXPECT_EQ(has_state_effect(window.index(), leaf_index + 5), 1);  // out of range: the window's style

  StateEffectStyle& s = r.control(leaf_index)->state_effect;
  s.effect_size = 1;
  // The window's own effect is still on here, yet the answer is 0: a valid control is judged by
  // its own style alone, and the window's style stands in only for control 0 or an index out of
  // range.
  EXPECT_EQ(has_state_effect(window.index(), leaf_index), 0);  // frame of colour 0
  s.normal_colour = 0x10;
  EXPECT_EQ(has_state_effect(window.index(), leaf_index), 1);
  s.effect_size = 0;
  EXPECT_EQ(has_state_effect(window.index(), leaf_index), 0);
}

// The control fills the shared buffer and answers its address; the query must copy the four values
// out. The optional third argument 1 asks for the local rectangle instead, which gives 5, 6, 7, 8.
TEST_F(EventFixture, QueryControlRectCopiesTheControlsAnswer) {
  // A control answers with the toolkit's answer buffer, filled for the request.
  struct RectControl : TestControl {
    win::LRESULT window_proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) override {
      if (m == MSG_GET_CONTROL_RECT) answer_rect_buffer() = {1, 2, 3, 4};
      if (m == MSG_GET_LOCAL_RECT) answer_rect_buffer() = {5, 6, 7, 8};
      if (m == MSG_GET_CONTROL_RECT || m == MSG_GET_LOCAL_RECT) {
        return reinterpret_cast<win::LRESULT>(&answer_rect_buffer());
      }
      return TestControl::window_proc(h, m, w, l);
    }
  } control;
  std::int32_t index = control.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  EXPECT_EQ(query_control_rect(window.hwnd(), index), (win::RECT{1, 2, 3, 4}));
  EXPECT_EQ(query_control_rect(window.hwnd(), index, 1), (win::RECT{5, 6, 7, 8}));
}

TEST_F(EventFixture, QueryControlRectReadsNoAnswerButARectangleBuffer) {
  // Whatever else a control class answers is never read as an address: all zeros.
  static win::RECT own_rect{1, 2, 3, 4};
  struct Answering : TestControl {
    win::LRESULT answer = 0;
    win::LRESULT window_proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) override {
      if (m == MSG_GET_CONTROL_RECT || m == MSG_GET_LOCAL_RECT) return answer;
      return TestControl::window_proc(h, m, w, l);
    }
  } control;
  const std::int32_t index = control.attach(window.hwnd(), {0, 0, 10, 10});
  // Fills the buffer with values that no case expects, so a query that read it regardless of the
  // control's answer would return nines instead of zeros.
  answer_rect_buffer() = {9, 9, 9, 9};
  // The last answer is the address of a real, readable rectangle. It must be refused too, because
  // the query accepts addresses of the toolkit's own buffers and not whatever happens to be
  // readable.
  for (const win::LRESULT answer :
       {win::LRESULT{0}, win::LRESULT{1}, win::LRESULT{-1}, reinterpret_cast<win::LRESULT>(&own_rect)}) {
    control.answer = answer;
    EXPECT_EQ(query_control_rect(window.hwnd(), index), (win::RECT{})) << answer;
    EXPECT_EQ(query_control_rect(window.hwnd(), index, 1), (win::RECT{})) << answer;
  }
  // The move buffer is the other rectangle a message may carry.
  move_rect_buffer() = {4, 3, 2, 1};
  control.answer = reinterpret_cast<win::LRESULT>(&move_rect_buffer());
  EXPECT_EQ(query_control_rect(window.hwnd(), index), (win::RECT{4, 3, 2, 1}));
}

}  // namespace
}  // namespace toolkit
