/*
 * Checks that a handle finds its object only under the kind it was inserted with and only until it
 * is erased, and that a callback's id leads back to the procedure only while a procedure carrying
 * it exists and the signature matches.
 */
#include "platform/win/handles.h"

#include <gtest/gtest.h>

namespace win {
namespace {

TEST(HandleTable, RefusesWrongKindAndStaleHandles) {
  auto value = std::make_shared<int>(42);
  HANDLE h = handle_insert(HandleKind::Bitmap, value);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(handle_find<int>(h, HandleKind::Bitmap), value);
  EXPECT_EQ(handle_find<int>(h, HandleKind::Region), nullptr);
  EXPECT_EQ(handle_kind(h), HandleKind::Bitmap);
  // The refused erase must leave the entry in place, or the matching erase after it would fail.
  EXPECT_FALSE(handle_erase(h, HandleKind::Region));
  EXPECT_TRUE(handle_erase(h, HandleKind::Bitmap));
  EXPECT_EQ(handle_find<int>(h, HandleKind::Bitmap), nullptr);
  EXPECT_FALSE(handle_erase(h, HandleKind::Bitmap));
  EXPECT_EQ(handle_find<int>(0, HandleKind::Bitmap), nullptr);
  // A closed handle is not issued again to the next object.
  EXPECT_NE(handle_insert(HandleKind::Bitmap, std::make_shared<int>(1)), h);
}

TEST(Callback, IdsFindLiveProceduresOnly) {
  using Proc = Callback<int(int)>;
  std::intptr_t id = 0;
  {
    Proc p([](int v) { return v + 1; });
    Proc copy = p;
    EXPECT_TRUE(copy == p);
    id = p.id();
    EXPECT_EQ(copy.id(), id);
    EXPECT_EQ(Proc::from_id(id)(1), 2);
    // Another signature does not find it.
    EXPECT_FALSE(Callback<void()>::from_id(id));
  }
  EXPECT_FALSE(Proc::from_id(id));
  EXPECT_EQ(Proc()(5), 0);  // an empty procedure answers 0
}

int twice(int v) { return 2 * v; }

TEST(Callback, PlainFunctionsCompareEqual) {
  // a and b are built separately yet compare equal through the shared function address; c computes
  // the same result but is a different callable.
  Callback<int(int)> a(twice), b(twice), c([](int v) { return 2 * v; });
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(b(4), 8);
}

}  // namespace
}  // namespace win
