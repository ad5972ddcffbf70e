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

// Calls the operation in a slot (counted from 0) through the class's table, as the code that
// names operations by number does.
Value call_slot(UiObject& object, int slot, std::vector<Value> args = {}) {
  MethodTable::Operation op = object.method_table().entry(slot + 1);
  EXPECT_TRUE(op) << "slot " << slot;
  if (!op) return -999;
  UiVariable variable(&object);
  return op(variable, args);
}

TEST(UiObjectSlots, PropertySlotsReadWithoutAValueAndSetWithOne) {
  struct Case {
    int slot;
    const char* name;
  };
  const Case cases[] = {{11, "left"},     {12, "top"},     {13, "width"},    {14, "height"},
                        {15, "disabled"}, {16, "visible"}, {73, "user_data"}};
  for (const Case& c : cases) {
    UiObject o;
    EXPECT_EQ(call_slot(o, c.slot), 0) << c.name;
    EXPECT_EQ(call_slot(o, c.slot, {37}), 37) << c.name;
    EXPECT_EQ(call_slot(o, c.slot), 37) << c.name;
  }
  UiObject o;
  call_slot(o, 11, {5});
  call_slot(o, 12, {6});
  call_slot(o, 13, {7});
  call_slot(o, 14, {8});
  EXPECT_EQ(o.get_local_bounds(), (win::RECT{5, 6, 12, 14}));
  EXPECT_EQ(o.user_data(), 0);
  EXPECT_EQ(o.set_user_data(9), 9);
  EXPECT_EQ(o.user_data(), 9);
}

TEST(UiObjectSlots, StoreAndReadPairsSitInTheirSlots) {
  struct Case {
    int store_slot;
    int read_slot;
    const char* name;
  };
  const Case cases[] = {{9, 10, "state value"}, {20, 21, "host window"},  {24, 23, "parent index"},
                        {28, 29, "index"},      {62, 61, "store visible"}, {64, 63, "store disabled"}};
  for (const Case& c : cases) {
    UiObject o;
    EXPECT_EQ(call_slot(o, c.read_slot), 0) << c.name;
    call_slot(o, c.store_slot, {41});
    EXPECT_EQ(call_slot(o, c.read_slot), 41) << c.name;
  }

  UiObject o;
  EXPECT_EQ(call_slot(o, 56), 0);  // no host window yet
  call_slot(o, 20, {7});
  EXPECT_EQ(call_slot(o, 56), 1);
  call_slot(o, 67, {3, 4});
  EXPECT_EQ(o.extra_a(), 3);
  EXPECT_EQ(o.extra_b(), 4);
  call_slot(o, 50, {2});
  call_slot(o, 50, {5});
  call_slot(o, 50, {2});
  call_slot(o, 51, {2});
  EXPECT_EQ(o.children(), (std::vector<std::int32_t>{5, 2}));
  EXPECT_EQ(call_slot(o, 68), o.id());
  EXPECT_EQ(call_slot(o, 79), o.id());
}

TEST(UiObjectSlots, HandlerSettersStoreOneRoutinePerEvent) {
  struct Case {
    int slot;
    std::int32_t event;
  };
  const Case cases[] = {{30, EVENT_LEFT_DOWN},   {31, EVENT_LEFT_UP},         {32, EVENT_RIGHT_DOWN},
                        {33, EVENT_RIGHT_UP},    {34, EVENT_DOUBLE_CLICK},    {35, EVENT_CLICK},
                        {36, EVENT_RIGHT_DOUBLE_CLICK}, {38, EVENT_MOUSE_ENTER}, {39, EVENT_MOUSE_LEAVE},
                        {40, EVENT_FOCUS_GAINED}, {41, EVENT_FOCUS_LOST},      {42, EVENT_KEY_DOWN},
                        {43, EVENT_KEY_UP},      {54, EVENT_MOVED},           {55, EVENT_RESIZED},
                        {71, EVENT_TIMER}};
  for (const Case& c : cases) {
    UiObject o;
    Routine r = make_routine([] { return 1; });
    call_slot(o, c.slot, {r.id()});
    for (std::int32_t event = 0; event <= EVENT_TIMER; ++event) {
      EXPECT_EQ(o.handler(event) == r, event == c.event) << "slot " << c.slot << " event " << event;
    }
    EXPECT_EQ(o.get_event_handler(c.event), r) << "slot " << c.slot;
  }
  // Slot 37 of a window keeps its closed routine, not an event handler.
  UiObject o;
  Routine closed = make_routine([] { return 1; });
  call_slot(o, 37, {closed.id()});
  EXPECT_EQ(o.closed_handler(), closed);
  EXPECT_FALSE(o.get_event_handler(EVENT_DESTROYED));
}

TEST(UiObjectSlots, CallbackSlotsOfTheBaseDoNothing) {
  UiObject o;
  o.set_visible(1);
  EXPECT_EQ(call_slot(o, 8, {1, 2, 3, 4}), 0);  // filter_message keeps every message
  EXPECT_EQ(call_slot(o, 7, {1, 2, 3}), 0);
  call_slot(o, 3, {9});
  call_slot(o, 5, {1, 2, 3, 4});
  call_slot(o, 6, {1, 2, 3, 4});
  EXPECT_EQ(call_slot(o, 2, {1, 2, 3, 4}), 0);
  EXPECT_EQ(o.is_visible(), 1);
}

TEST(UiObject, ResetClearsAllButTheKeptMembers) {
  UiObject o;
  o.set_geometry({.x = 1, .y = 2, .left = 3, .top = 4, .width = 5, .height = 6, .shadow_enabled = 1, .visible = 1,
                  .disabled = 1, .clip_inset = 7, .clip_corner = 8, .shadow_follow = 1});
  o.set_host_window(99);
  o.set_state_value(3);
  o.set_parent_index(2);
  o.set_index(4);
  o.set_extra_pair(11, 12);
  o.set_caption("标题");
  o.set_key_text("0");
  o.set_user_data(13);
  o.shadow_skin().set_radius_width(2, 3);
  Routine r = make_routine([] { return 1; });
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
  o.set_window_index(5);
  o.add_child(3);

  // The destroyed handler is only reachable through the control classes' setter.
  struct WithDestroyedHandler : UiObject {
    void set(const Routine& routine) { store_handler(EVENT_DESTROYED, routine); }
  } d;
  d.set(r);
  d.reset();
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
  EXPECT_EQ(o.extra_a(), 11);
  EXPECT_EQ(o.extra_b(), 12);
  EXPECT_EQ(o.clip_corner(), 8);
}

TEST(UiObject, AssignToRebindsOnlyTheVariableItIsCalledThrough) {
  UiObject first;
  UiObject second;
  first.set_user_data(1);
  second.set_user_data(2);
  UiVariable variable(&first);
  UiVariable other(&first);
  EXPECT_EQ(variable->assign_to(variable, &second), 1);
  EXPECT_EQ(variable->user_data(), 2);
  EXPECT_EQ(other->user_data(), 1);
  EXPECT_EQ(first.user_data(), 1);

  EXPECT_EQ(first.self(), &first);
  EXPECT_EQ(first.object_pointer(), first.self());
  EXPECT_EQ(first.variable_pointer(other), &other);
  EXPECT_EQ(first.identity(other), first.variable_pointer(other));
}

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
  EXPECT_NE(copy.id(), original.id());
  EXPECT_EQ(UiObject::from_id(copy.id()), &copy);

  UiObject assigned;
  assigned = original;
  EXPECT_EQ(assigned.caption(), "a");
  EXPECT_NE(assigned.id(), original.id());
}

TEST(UiObject, TextsAreStoredAsCopies) {
  UiObject o;
  std::string text = "键";
  EXPECT_EQ(o.set_key_text(text), "键");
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
  control.attach(window, 0);
  EXPECT_EQ(control.has_host_window(), 1);
  EXPECT_EQ(window.object().get_index(), 0);
  EXPECT_EQ(window.object().get_parent_index(), 0);
  control.set_geometry({.x = 10, .y = 20, .left = 1, .top = 2, .width = 30, .height = 40});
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
  window.record()->wndproc_thunk = host.make_message_thunk();
  host.set_host_window(window.hwnd());
  host.shadow_skin().set_radius_width();
  host.set_geometry({.shadow_enabled = 1, .shadow_follow = 1});
  EXPECT_TRUE(messages.empty());
  host.set_geometry({});
  EXPECT_EQ(messages, (std::vector<win::UINT>{MSG_UPDATE_SHADOW}));
  EXPECT_EQ(host.geometry_updates(), 2);
}

TEST(UiObject, TimerIntervalNeedsAHandlerAndZeroStops) {
  struct FakeTimer : ObjectTimer {
    int* starts;
    int* stops;
    FakeTimer(int* a, int* b) : starts(a), stops(b) {}
    int start(win::HWND, int, const Routine&, bool, bool, int) override { return ++*starts, 1; }
    void stop() override { ++*stops; }
  };
  int starts = 0;
  int stops = 0;
  ObjectTimer::set_factory([&] { return std::make_unique<FakeTimer>(&starts, &stops); });
  {
    UiObject o;
    EXPECT_EQ(o.set_timer_interval(100), -1);
    EXPECT_EQ(starts, 0);
    o.set_timer_handler(make_routine([] { return 0; }));
    EXPECT_EQ(o.set_timer_interval(100), 0);
    EXPECT_EQ(starts, 1);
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
  ObjectTimer::set_factory(nullptr);
}

}  // namespace
}  // namespace toolkit
