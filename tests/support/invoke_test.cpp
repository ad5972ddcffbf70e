/*
 * Checks calls that hand a list of Value numbers to routines whose parameter counts and types
 * differ. make_routine wraps a callable in a Routine, which is called directly or found again
 * through its id. The lambdas record what reached them in a local captured by reference, and the
 * test compares it after the call.
 */
#include "support/invoke.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using support::invoke_code_pointer;
using support::invoke_with_args;
using support::make_routine;
using support::Routine;
using support::Value;

TEST(InvokeWithArgs, PassesValuesInOrderToRoutinesOfAnyArity) {
  std::vector<Value> seen;
  // The -1 proves that the routine without parameters ran, as there are no arguments to record.
  Routine none = make_routine([&]() -> int { seen = {-1}; return 10; });
  Routine three = make_routine([&](int a, int b, int c) { seen = {a, b, c}; return a * 100 + b * 10 + c; });
  Routine five = make_routine([&](std::uint32_t a, int b, unsigned c, long d, int e) {
    seen = {static_cast<Value>(a), b, static_cast<Value>(c), d, e};
    return 0;
  });

  // Each argument has its own decimal place, 7 * 100 + 8 * 10 + 9, so a swapped order would change
  // the result.
  EXPECT_EQ(invoke_with_args(three, {7, 8, 9}), 789);
  EXPECT_EQ(seen, (std::vector<Value>{7, 8, 9}));

  EXPECT_EQ(invoke_with_args(none, {}), 10);
  EXPECT_EQ(seen, (std::vector<Value>{-1}));

  // Fewer values than parameters: the rest arrive as 0; more values: the routine sees its own.
  EXPECT_EQ(invoke_with_args(three, {4}), 400);
  EXPECT_EQ(seen, (std::vector<Value>{4, 0, 0}));
  EXPECT_EQ(invoke_with_args(three, {1, 2, 3, 4, 5, 6}), 123);

  invoke_with_args(five, {1, 2, 3, 4, 5});
  EXPECT_EQ(seen, (std::vector<Value>{1, 2, 3, 4, 5}));
}

TEST(InvokeWithArgs, NoRoutineAnswersZeroAndVoidRoutinesAnswerZero) {
  int calls = 0;
  Routine quiet = make_routine([&](int) { ++calls; });
  // An empty Routine can be invoked and answers 0, the same answer a void routine gives, so the
  // result alone does not tell whether anything ran.
  EXPECT_EQ(invoke_with_args(Routine{}, {1, 2}), 0);
  EXPECT_EQ(invoke_with_args(quiet, {1}), 0);
  EXPECT_EQ(calls, 1);
}

TEST(InvokeWithArgs, PlainFunctionsAndRoutinesByNumber) {
  Routine r = make_routine(+[](int a, int b) { return a - b; });
  EXPECT_EQ(invoke_with_args(r, {9, 4}), 5);

  Value id = r.id();
  EXPECT_NE(id, 0);
  // The id leads back to the routine while r is still alive, so a holder of the number depends on
  // somebody keeping the Routine.
  EXPECT_EQ(invoke_with_args(Routine::from_id(id), {3, 1}), 2);

  // The temporary Routine dies at the end of this statement. Its id then yields an empty Routine,
  // so the call below answers 0 and not 1.
  Value stale = make_routine([](int) { return 1; }).id();  // the routine is gone at once
  EXPECT_FALSE(Routine::from_id(stale));
  EXPECT_EQ(invoke_with_args(Routine::from_id(stale), {1}), 0);
}

TEST(InvokeCodePointer, FiveValuesWithZeroForThoseNotGiven) {
  std::vector<Value> seen;
  Routine hook = make_routine([&](int window, int control, int message, Value wparam, Value lparam) {
    seen = {window, control, message, wparam, lparam};
    return 77;
  });
  EXPECT_EQ(invoke_code_pointer(hook, 11, 2, 513, 1, 0x00140010), 77);
  EXPECT_EQ(seen, (std::vector<Value>{11, 2, 513, 1, 0x00140010}));

  // Only the first value is given, and the other four arrive as 0.
  invoke_code_pointer(hook, 5);
  EXPECT_EQ(seen, (std::vector<Value>{5, 0, 0, 0, 0}));

  // A window procedure of four values reads the first four.
  Routine proc = make_routine([&](int h, int m, Value w, Value l) { seen = {h, m, w, l}; return 1; });
  // The fifth value, 5, is dropped because the routine takes four.
  EXPECT_EQ(invoke_code_pointer(proc, 1, 2, 3, 4, 5), 1);
  EXPECT_EQ(seen, (std::vector<Value>{1, 2, 3, 4}));
}

}  // namespace
