#include "toolkit/core/method_thunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/ui_object.h"

namespace toolkit {
namespace {

using support::invoke_with_args;
using support::Value;

// An object whose table can be changed, and that records what its callback operations receive.
class Recorder : public UiObject {
 public:
  struct Call {
    std::string operation;
    std::vector<Value> values;
    bool operator==(const Call&) const = default;
  };

  Recorder() { set_method_table(UiObject::class_methods()); }

  win::LRESULT window_proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) override {
    calls.push_back({"window_proc", {static_cast<Value>(h), static_cast<Value>(m), static_cast<Value>(w), l}});
    return 0x12345678;
  }
  void paint(PaintReason reason) override {
    const auto& step = reason.step();
    calls.push_back({"paint", {reason.code(), step ? step->transition : -1, step ? step->frame : -1}});
  }
  void on_timer(win::HWND h, win::UINT m, win::UINT_PTR id, win::DWORD t) override {
    calls.push_back({"on_timer", {static_cast<Value>(h), static_cast<Value>(m), static_cast<Value>(id),
                                  static_cast<Value>(t)}});
  }
  Value on_aux_callback(Value a, Value b, Value c) override {
    calls.push_back({"aux", {a, b, c}});
    return a + b + c;
  }

  void use_table(const MethodTable& table) { set_method_table(table); }
  MethodThunk thunk(Slot slot, int count) { return make_method_thunk(slot, count); }

  std::vector<Call> calls;
};

TEST(MethodThunk, MessageThunkPassesItsFourValuesAndTheResult) {
  Recorder o;
  MethodThunk thunk = o.make_message_thunk();
  ASSERT_TRUE(thunk);
  EXPECT_EQ(thunk.arg_count(), 4);
  EXPECT_EQ(invoke_with_args(thunk.routine(), {7, 0x201, 1, 0x00140010}), 0x12345678);
  EXPECT_EQ(o.calls.back(), (Recorder::Call{"window_proc", {7, 0x201, 1, 0x00140010}}));

  // The same thunk as a window procedure.
  EXPECT_EQ(thunk.window_proc()(9, 0x10, 2, 3), 0x12345678);
  EXPECT_EQ(o.calls.back(), (Recorder::Call{"window_proc", {9, 0x10, 2, 3}}));
  EXPECT_EQ(thunk.window_proc(), MethodThunk(thunk).window_proc());
}

TEST(MethodThunk, EachMakerBindsItsSlotWithItsNumberOfValues) {
  Recorder o;
  struct Case {
    MethodThunk thunk;
    int count;
    std::vector<Value> given;
    Recorder::Call expected;
  };
  const std::vector<Case> cases = {
      // The paint thunk always passes its three values, 0 where the caller gave none.
      {o.make_paint_thunk(), 3, {9}, {"paint", {9, 0, 0}}},
      {o.make_paint_thunk(), 3, {2, 5, 6, 7}, {"paint", {2, 5, 6}}},
      {o.make_timer_thunk(), 4, {1, 0x113, 3, 1000}, {"on_timer", {1, 0x113, 3, 1000}}},
      {o.make_aux_thunk(), 3, {1, 2, 3}, {"aux", {1, 2, 3}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.thunk);
    EXPECT_EQ(c.thunk.arg_count(), c.count);
    c.thunk(c.given);
    EXPECT_EQ(o.calls.back(), c.expected);
  }
  EXPECT_EQ(o.make_aux_thunk()(std::vector<Value>{1, 2, 3}), 6);
  EXPECT_EQ(o.make_filter_thunk()(std::vector<Value>{1, 2, 3, 4}), 0);
  EXPECT_EQ(o.make_animation_timer_thunk().arg_count(), 4);
  EXPECT_EQ(o.make_event_lookup_thunk().arg_count(), 1);
}

TEST(MethodThunk, ThunkKeepsTheOperationInForceWhenItWasMade) {
  MethodTable first = UiObject::class_methods();
  MethodTable second = UiObject::class_methods();
  std::vector<std::string> called;
  first.set(Slot::Paint, [&](UiVariable&, std::span<const Value>) -> Value { called.push_back("first paint"); return 0; });
  second.set(Slot::Paint, [&](UiVariable&, std::span<const Value>) -> Value { called.push_back("second paint"); return 0; });

  Recorder o;
  o.use_table(first);
  MethodThunk made_before = o.make_paint_thunk();
  o.use_table(second);
  MethodThunk made_after = o.make_paint_thunk();
  // Even a change of the table that was in force leaves the thunk alone.
  first.set(Slot::Paint, [&](UiVariable&, std::span<const Value>) -> Value { called.push_back("changed"); return 0; });

  made_before(std::vector<Value>{9});
  made_after(std::vector<Value>{9});
  EXPECT_EQ(called, (std::vector<std::string>{"first paint", "second paint"}));
}

TEST(MethodThunk, OperationGetsATemporaryVariable) {
  // An operation that rebinds the variable it is called through, then answers what it holds.
  MethodTable table = UiObject::class_methods();
  UiObject other;
  table.set(Slot::Aux, [&other](UiVariable& self, std::span<const Value>) -> Value {
    const Value before = self->id();
    self->assign_to(self, &other);
    return before * 1000 + self->id();
  });
  Recorder o;
  o.use_table(table);
  UiVariable program_variable(&o);
  MethodThunk rebinding = o.make_aux_thunk();
  // Each call starts from a fresh cell that holds the thunk's object; the program's variable stays.
  const Value expected = static_cast<Value>(o.id()) * 1000 + other.id();
  EXPECT_EQ(rebinding(std::vector<Value>{}), expected);
  EXPECT_EQ(rebinding(std::vector<Value>{}), expected);
  EXPECT_EQ(program_variable.get(), &o);
}

TEST(MethodThunk, NoThunkForAnEmptySlotOrAnOutOfRangeCount) {
  Recorder o;
  EXPECT_FALSE(o.thunk(Slot::Paint, 129));
  EXPECT_FALSE(o.thunk(Slot::Paint, -1));
  EXPECT_TRUE(o.thunk(Slot::Paint, 128));
  EXPECT_TRUE(o.thunk(Slot::Paint, 0));
  EXPECT_FALSE(o.thunk(Slot::CaptionButton, 3));  // a slot only windows have
  EXPECT_FALSE(o.thunk(static_cast<Slot>(500), 1));  // beyond the table
  MethodThunk none;
  EXPECT_FALSE(none);
  EXPECT_EQ(invoke_with_args(none.routine(), {1}), 0);
}

TEST(MethodThunk, ThunkOfAGoneObjectCallsNothing) {
  MethodThunk thunk;
  {
    auto o = std::make_unique<Recorder>();
    thunk = o->make_aux_thunk();
    EXPECT_EQ(thunk(std::vector<Value>{1, 1, 1}), 3);
  }
  EXPECT_EQ(thunk(std::vector<Value>{1, 1, 1}), 0);
  EXPECT_EQ(thunk.window_proc()(1, 2, 3, 4), 0);
}

}  // namespace
}  // namespace toolkit
