/*
 * Checks UiObject first by itself (properties, event routines, default callbacks, reset, copying)
 * and then against ManagedWindow, whose WindowTable record and window property let an object find
 * its window index. Most cases set a value, act, and read it back through a different getter, so
 * storing and reading are tested together. Two pieces of state outlive a single object: the
 * WindowTable, whose record a ManagedWindow gives back on destruction, and the ObjectTimer
 * factory, which the timer test replaces and then has to drop.
 */
#include "toolkit/core/ui_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_objects.h"
#include "toolkit/core/events.h"

namespace toolkit {
namespace {

using support::make_routine;
using support::Routine;
using support::Value;
using testing::ManagedWindow;

// Each getter and setter pair runs on a fresh object, so the first read proves the starting value
// of 0. The setter must return what it stored. 37 comes back unchanged even from disabled and
// visible, which shows that these flags are not reduced to 0 or 1.
TEST(UiObjectProperties, ReadWithoutAValueAndSetWithOne) {
  using Getter = std::int32_t (UiObject::*)();
  using Setter = std::int32_t (UiObject::*)(std::int32_t);
  struct Case {
    Getter get;
    Setter set;
    const char* name;
  };
  const Case cases[] = {{&UiObject::left, &UiObject::set_left, "left"},
                        {&UiObject::top, &UiObject::set_top, "top"},
                        {&UiObject::width, &UiObject::set_width, "width"},
                        {&UiObject::height, &UiObject::set_height, "height"},
                        {&UiObject::disabled, &UiObject::set_disabled, "disabled"},
                        {&UiObject::visible, &UiObject::set_visible, "visible"}};
  for (const Case& c : cases) {
    UiObject o;
    EXPECT_EQ((o.*c.get)(), 0) << c.name;
    EXPECT_EQ((o.*c.set)(37), 37) << c.name;
    EXPECT_EQ((o.*c.get)(), 37) << c.name;
  }
  UiObject o;
  o.set_left(5);
  o.set_top(6);
  o.set_width(7);
  o.set_height(8);
  // The rectangle holds edges, not sizes: right is left 5 plus width 7, so 12, and bottom is top 6
  // plus height 8, so 14.
  EXPECT_EQ(o.get_local_bounds(), (win::RECT{5, 6, 12, 14}));
  EXPECT_EQ(o.user_data(), 0);
  EXPECT_EQ(o.set_user_data(9), 9);
  EXPECT_EQ(o.user_data(), 9);
  EXPECT_EQ(o.has_host_window(), 0);
  o.set_host_window(7);
  EXPECT_EQ(o.has_host_window(), 1);
  o.add_child(2);
  o.add_child(5);
  o.add_child(2);
  // The list is 2, 5, 2 at this point, as duplicates are kept. Removing 2 takes out the first one
  // only and leaves 5, 2 in their order.
  o.remove_child(2);
  EXPECT_EQ(o.children(), (std::vector<std::int32_t>{5, 2}));
}

// A table of member pointers sends each setter through the same checks, so a new event setter
// needs just one more row here.
TEST(UiObjectHandlers, EachSetterStoresOneRoutinePerEvent) {
  using Setter = void (UiObject::*)(const Routine&);
  struct Case {
    Setter set;
    std::int32_t event;
  };
  const Case cases[] = {{&UiObject::set_left_down_handler, EVENT_LEFT_DOWN},
                        {&UiObject::set_left_up_handler, EVENT_LEFT_UP},
                        {&UiObject::set_right_down_handler, EVENT_RIGHT_DOWN},
                        {&UiObject::set_right_up_handler, EVENT_RIGHT_UP},
                        {&UiObject::set_double_click_handler, EVENT_DOUBLE_CLICK},
                        {&UiObject::set_click_handler, EVENT_CLICK},
                        {&UiObject::set_right_double_click_handler, EVENT_RIGHT_DOUBLE_CLICK},
                        {&UiObject::set_mouse_enter_handler, EVENT_MOUSE_ENTER},
                        {&UiObject::set_mouse_leave_handler, EVENT_MOUSE_LEAVE},
                        {&UiObject::set_focus_gained_handler, EVENT_FOCUS_GAINED},
                        {&UiObject::set_focus_lost_handler, EVENT_FOCUS_LOST},
                        {&UiObject::set_key_down_handler, EVENT_KEY_DOWN},
                        {&UiObject::set_key_up_handler, EVENT_KEY_UP},
                        {&UiObject::set_moved_handler, EVENT_MOVED},
                        {&UiObject::set_resized_handler, EVENT_RESIZED},
                        {&UiObject::set_timer_handler, EVENT_TIMER}};
  for (const Case& c : cases) {
    UiObject o;
    Routine r = make_routine([] { return 1; });
    (o.*c.set)(r);
    // Scanning all the numbers, and not just the expected one, catches a setter that also writes
    // into another event's slot.
    for (std::int32_t event = 0; event <= EVENT_TIMER; ++event) {
      // The two sides are both comparisons: the routine has to be found under its own event and
      // must not be found under another.
      EXPECT_EQ(o.handler(event) == r, event == c.event) << "event " << c.event << " stored under " << event;
    }
    EXPECT_EQ(o.get_event_handler(c.event), r) << c.event;
    // The event-lookup callback answers the same routine by its number.
    EXPECT_EQ(o.make_event_lookup_thunk()(std::vector<Value>{c.event}), r.id()) << c.event;
  }
  // A window keeps its closed routine apart from the event handlers.
  UiObject o;
  // The closed routine has its own getter, and storing it must leave the EVENT_DESTROYED slot
  // empty.
  Routine closed = make_routine([] { return 1; });
  o.set_closed_handler(closed);
  EXPECT_EQ(o.closed_handler(), closed);
  EXPECT_FALSE(o.get_event_handler(EVENT_DESTROYED));
}

// The thunks are called with plain argument lists, as a callback would be. The paint and timer
// thunks have no result to compare, so for them the test shows that the call returns and that the
// object is still visible afterwards.
TEST(UiObjectCallbacks, TheBaseCallbacksDoNothing) {
  UiObject o;
  o.set_visible(1);
  EXPECT_EQ(o.make_filter_thunk()(std::vector<Value>{1, 2, 3, 4}), 0);  // keeps every message
  EXPECT_EQ(o.make_aux_thunk()(std::vector<Value>{1, 2, 3}), 0);
  o.make_paint_thunk()(std::vector<Value>{PAINT_FULL});
  o.make_timer_thunk()(std::vector<Value>{1, 2, 3, 4});
  o.make_animation_timer_thunk()(std::vector<Value>{1, 2, 3, 4});
  EXPECT_EQ(o.make_message_thunk()(std::vector<Value>{1, 2, 3, 4}), 0);
  EXPECT_EQ(o.is_visible(), 1);
}

// Gives the members values other than their defaults before the reset, since a member that was
// already 0 or empty would pass without having been cleared. The last block lists what reset must
// leave alone.
TEST(UiObject, ResetClearsAllButTheKeptMembers) {
  UiObject o;
  o.set_geometry({.x = 1, .y = 2, .left = 3, .top = 4, .width = 5, .height = 6, .shadow_enabled = 1, .visible = 1,
                  .disabled = 1, .clip_inset = 7, .clip_corner = 8, .shadow_follow = 1});
  o.set_host_window(99);
  o.set_state_value(3);
  o.set_parent_index(2);
  o.set_index(4);
  o.set_caption("标题");
  o.set_key_text("0");
  o.set_user_data(13);
  o.shadow_skin().set_radius_width(2, 3);
  Routine r = make_routine([] { return 1; });
  // The setters share one signature, so the braced list deduces to a list of member pointers and
  // one routine can fill all these slots.
  for (auto setter : {&UiObject::set_left_down_handler, &UiObject::set_left_up_handler,
                      &UiObject::set_right_down_handler, &UiObject::set_right_up_handler,
                      &UiObject::set_double_click_handler, &UiObject::set_click_handler,
                      &UiObject::set_right_double_click_handler, &UiObject::set_mouse_enter_handler,
                      &UiObject::set_mouse_leave_handler, &UiObject::set_focus_gained_handler,
                      &UiObject::set_focus_lost_handler, &UiObject::set_key_down_handler,
                      &UiObject::set_key_up_handler, &UiObject::set_moved_handler, &UiObject::set_resized_handler,
                      &UiObject::set_timer_handler}) {
    (o.*setter)(r);
  }
  o.set_message_hook(r, 1);
  o.set_custom_draw(r, true);  // reads the window index from the host window
  // Comes after set_custom_draw, which looks the index up itself, so the 5 found after the reset
  // is certain to be the one set here.
  o.set_window_index(5);
  o.add_child(3);

  // The destroyed handler is only reachable through the control classes' setter.
  struct WithDestroyedHandler : UiObject {
    void set(const Routine& routine) { store_handler(EVENT_DESTROYED, routine); }
  } d;
  d.set(r);
  d.reset();
  // reset leaves the destroyed routine in place, unlike the routines stored in o, which are gone
  // after its reset.
  EXPECT_EQ(d.get_event_handler(EVENT_DESTROYED), r);

  o.reset();
  EXPECT_EQ(o.get_host_window(), 0u);
  EXPECT_EQ(o.get_state_value(), 0);
  EXPECT_EQ(o.get_parent_index(), 0);
  EXPECT_EQ(o.get_index(), 0);
  EXPECT_EQ(o.get_bounds(), (win::RECT{}));
  EXPECT_EQ(o.get_local_bounds(), (win::RECT{}));
  EXPECT_EQ(o.clip_inset(), 0);
  EXPECT_EQ(o.is_visible(), 0);
  EXPECT_EQ(o.shadow_enabled(), 0);
  // The count of geometry stores starts again too. It matters because the shadow message tested
  // further down is sent on the second store and not on the first.
  EXPECT_EQ(o.geometry_updates(), 0);
  EXPECT_EQ(o.shadow_follow(), 0);
  EXPECT_EQ(o.user_data(), 0);
  EXPECT_EQ(o.get_message_hook(0), 0);
  EXPECT_EQ(o.get_message_hook(1), 0);
  EXPECT_EQ(o.get_custom_draw(0), 0);
  EXPECT_EQ(o.get_custom_draw(1), 0);
  EXPECT_EQ(o.get_caption_text(), "");
  EXPECT_TRUE(o.children().empty());
  EXPECT_FALSE(o.shadow_skin().is_ready());
  for (std::int32_t event = 0; event <= EVENT_TIMER; ++event) EXPECT_FALSE(o.handler(event)) << event;
  // Kept.
  EXPECT_EQ(o.is_disabled(), 1);
  EXPECT_EQ(o.key_text(), "0");
  EXPECT_EQ(o.window_index(), 5);
  // clip_corner stays at 8 although clip_inset, stored by the same set_geometry call, went back to
  // 0.
  EXPECT_EQ(o.clip_corner(), 8);
}

TEST(UiObject, AssignToRebindsOnlyTheVariableItIsCalledThrough) {
  UiObject first;
  UiObject second;
  first.set_user_data(1);
  second.set_user_data(2);
  UiVariable variable(&first);
  UiVariable other(&first);
  // The variable is both the way to the object and the argument to be changed. Only its binding
  // moves to second: other still reaches first, and first keeps its user data of 1, so nothing is
  // copied between the objects.
  EXPECT_EQ(variable->assign_to(variable, &second), 1);
  EXPECT_EQ(variable->user_data(), 2);
  EXPECT_EQ(other->user_data(), 1);
  EXPECT_EQ(first.user_data(), 1);
}

// Changes the copy after copying and then reads the original, which would show the new values if
// the caption, the child list or the skin were shared.
TEST(UiObject, CopiesAreDeepAndObjectsOfTheirOwn) {
  UiObject original;
  original.set_caption("a");
  original.add_child(1);
  original.shadow_skin().set_text("s");
  UiObject copy(original);
  copy.set_caption("b");
  copy.add_child(2);
  copy.shadow_skin().set_text("t");
  EXPECT_EQ(original.caption(), "a");
  EXPECT_EQ(original.children(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(original.shadow_skin().text(), "s");
  // The id belongs to the object and is not copied with its contents. from_id must find the copy
  // under the new id, so two objects can never answer to one number.
  EXPECT_NE(copy.id(), original.id());
  EXPECT_EQ(UiObject::from_id(copy.id()), &copy);

  UiObject assigned;
  // Assignment to an existing object takes over the contents but leaves the target with its own
  // id.
  assigned = original;
  EXPECT_EQ(assigned.caption(), "a");
  EXPECT_NE(assigned.id(), original.id());
}

TEST(UiObject, TextsAreStoredAsCopies) {
  UiObject o;
  std::string text = "键";
  EXPECT_EQ(o.set_key_text(text), "键");
  // Changing the caller's string afterwards must not reach the stored text.
  text += "x";
  EXPECT_EQ(o.key_text(), "键");
  std::string caption = "c";
  o.store_caption(caption);
  caption = "d";
  EXPECT_EQ(o.get_caption_text(), "c");
}

TEST(UiObject, KeyTextFillsTheWindowIndexOnlyWhileItIsUnknown) {
  ManagedWindow first;
  ManagedWindow second;
  UiObject o;
  o.set_host_window(first.hwnd());
  // This read is what fills the index: with none known yet, key_text takes it from the host
  // window, where ManagedWindow put it as a property.
  EXPECT_EQ(o.key_text(), "");
  EXPECT_EQ(o.window_index(), first.index());

  // Known already: another host window does not change it.
  o.set_host_window(second.hwnd());
  o.set_key_text("0");
  EXPECT_EQ(o.window_index(), first.index());

  // A host that the toolkit does not manage leaves 0.
  UiObject unmanaged;
  unmanaged.set_host_window(0);
  unmanaged.key_text();
  EXPECT_EQ(unmanaged.window_index(), 0);
}

TEST(UiObject, HostWindowAndBoundsOfAControl) {
  ManagedWindow window;
  testing::TestControl control;
  EXPECT_EQ(control.has_host_window(), 0);
  // Attaching does not count as a geometry store: the count is 1 after the single set_geometry
  // call below.
  control.attach(window.hwnd(), {0, 0, 10, 10}, 1, 0, 1);
  EXPECT_EQ(control.has_host_window(), 1);
  EXPECT_EQ(window.object().get_index(), 0);
  EXPECT_EQ(window.object().get_parent_index(), 0);
  control.set_geometry({.x = 10, .y = 20, .left = 1, .top = 2, .width = 30, .height = 40});
  // Both rectangles use the same size from different corners: x 10 plus 30 gives 40 and y 20 plus
  // 40 gives 60, while left 1 and top 2 give 31 and 42.
  EXPECT_EQ(control.get_bounds(), (win::RECT{10, 20, 40, 60}));
  EXPECT_EQ(control.get_local_bounds(), (win::RECT{1, 2, 31, 42}));
  EXPECT_EQ(control.geometry_updates(), 1);
}

TEST(UiObject, SecondGeometryStoreAsksTheWindowToFollowWithItsShadow) {
  ManagedWindow window;
  std::vector<win::UINT> messages;
  struct Window : UiObject {
    std::vector<win::UINT>* seen = nullptr;
    win::LRESULT window_proc(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) override {
      seen->push_back(message);
      return 0;
    }
  } host;
  host.seen = &messages;
  // The class procedure of the window is DefWindowProcA, so host sees messages only through this
  // thunk in the window's record. It must be in place before the geometry calls.
  window.record()->wndproc_thunk = host.make_message_thunk();
  host.set_host_window(window.hwnd());
  host.shadow_skin().set_radius_width();
  host.set_geometry({.shadow_enabled = 1, .shadow_follow = 1});
  EXPECT_TRUE(messages.empty());
  // The second store names no fields and still sends exactly one message.
  host.set_geometry({});
  EXPECT_EQ(messages, (std::vector<win::UINT>{MSG_UPDATE_SHADOW}));
  EXPECT_EQ(host.geometry_updates(), 2);
}

TEST(UiObject, TimerIntervalNeedsAHandlerAndZeroStops) {
  struct FakeTimer : ObjectTimer {
    int* starts;
    int* stops;
    // The counters belong to the test, because the object holds the timer and may destroy it
    // before the counts are read.
    FakeTimer(int* a, int* b) : starts(a), stops(b) {}
    int start(win::HWND, int, const Routine&, bool, bool, int) override { return ++*starts, 1; }
    void stop() override { ++*stops; }
  };
  int starts = 0;
  int stops = 0;
  ObjectTimer::set_factory([&] { return std::make_unique<FakeTimer>(&starts, &stops); });
  {
    UiObject o;
    // Without a timer routine the call answers -1 and starts nothing. Once a routine is set, the
    // same call answers 0 and starts the timer.
    EXPECT_EQ(o.set_timer_interval(100), -1);
    EXPECT_EQ(starts, 0);
    o.set_timer_handler(make_routine([] { return 0; }));
    EXPECT_EQ(o.set_timer_interval(100), 0);
    EXPECT_EQ(starts, 1);
    // Stops are compared with a count taken just before, so the result does not depend on how many
    // stops earlier calls made.
    const int stops_before = stops;
    EXPECT_EQ(o.set_timer_interval(0), 0);
    EXPECT_EQ(stops, stops_before + 1);
    EXPECT_EQ(o.timer_interval(), 0);

    // Reset stops a running timer; the destroyed object's timer is stopped too.
    o.set_timer_interval(50, 1);
    const int stops_before_reset = stops;
    o.reset();
    EXPECT_EQ(stops, stops_before_reset + 1);
  }
  // The factory is shared by the whole program and its lambda refers to local counters, so it has
  // to go before the test returns. The block above ends first, so o is destroyed while the
  // counters still exist.
  ObjectTimer::set_factory(nullptr);
}

}  // namespace
}  // namespace toolkit
