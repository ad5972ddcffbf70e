// What a copy, an assignment, a move and the end of an object do with a member of each copy rule,
// copy_from between objects of different classes, and a boxed member.
#include "toolkit/base/copy_policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/base/boxed.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/ui_object.h"

namespace toolkit::testing {
namespace {

// A handle-like value whose releases are logged, so that a leak or a double release shows.
struct Held {
  std::string name;
};
std::vector<std::string>& released() {
  static std::vector<std::string> log;
  return log;
}
struct LogRelease {
  void operator()(Held& held) const {
    if (!held.name.empty()) released().push_back(held.name);
  }
};
using FreshHeld = Fresh<Held, LogRelease>;

class CopyPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override { released().clear(); }
};

TEST_F(CopyPolicyTest, AFreshMemberStartsEmptyInACopyAndIsReleasedWhenAnotherIsAssignedOverIt) {
  {
    FreshHeld original(Held{"a"});
    FreshHeld copy(original);
    EXPECT_EQ(copy.name, "");
    EXPECT_EQ(original.name, "a");

    FreshHeld target(Held{"b"});
    target = original;
    EXPECT_EQ(target.name, "");
    EXPECT_EQ(released(), (std::vector<std::string>{"b"}));

    // Assigning an object over itself changes nothing and releases nothing.
    FreshHeld& same = original;
    original = same;
    EXPECT_EQ(original.name, "a");
    EXPECT_EQ(released().size(), 1u);

    // A new value releases the one held.
    target = Held{"c"};
    target = Held{"d"};
    EXPECT_EQ(released(), (std::vector<std::string>{"b", "c"}));
  }
  // The end of the holders releases what they held, once each.
  EXPECT_EQ(released(), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(CopyPolicyTest, MovingAWrappedValueMovesItAndExchangeAnswersIt) {
  Fresh<unsigned> timer(7u);
  EXPECT_EQ(std::exchange(timer, 0u), 7u);
  EXPECT_EQ(timer, 0u);

  FreshHeld from(Held{"m"});
  FreshHeld to(std::move(from));
  EXPECT_EQ(to.name, "m");
  EXPECT_EQ(from.name, "");
  EXPECT_TRUE(released().empty());

  Kept<std::unique_ptr<int>> kept(std::make_unique<int>(3));
  Kept<std::unique_ptr<int>> taken(std::move(kept));
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, 3);
  EXPECT_FALSE(kept);
}

TEST_F(CopyPolicyTest, KeptAndFixedMembersStayWithTheTargetOfAnAssignment) {
  Kept<std::unique_ptr<int>> kept(std::make_unique<int>(1));
  Kept<std::unique_ptr<int>> kept_copy(kept);
  EXPECT_FALSE(kept_copy);
  Kept<std::unique_ptr<int>> kept_target(std::make_unique<int>(2));
  kept_target = kept;
  ASSERT_TRUE(kept_target);
  EXPECT_EQ(*kept_target, 2);

  Fixed<int> fixed(1);
  Fixed<int> fixed_copy(fixed);
  EXPECT_EQ(fixed_copy, 1);
  Fixed<int> fixed_target(2);
  fixed_target = fixed;
  EXPECT_EQ(fixed_target, 2);
}

// copy_from copies as much as the two objects' classes share: a window given a plain object's
// copy keeps what makes it a window, its own operations among them.
TEST(ObjectCopies, AWindowCopyingAPlainObjectTakesItsPartAndKeepsItsOperations) {
  UiObject plain;
  plain.set_caption("plain");
  plain.set_user_data(5);
  SkinWindow window;
  window.set_resizable(false);
  window.copy_from(plain);
  EXPECT_EQ(window.get_caption_text(), "plain");
  EXPECT_EQ(window.user_data(), 5);
  EXPECT_FALSE(window.resizable());
  EXPECT_TRUE(window.method_thunk(1, 3));

  // From a window, the whole window; a plain object takes the plain part only.
  SkinWindow other;
  other.copy_from(window);
  EXPECT_FALSE(other.resizable());
  EXPECT_EQ(other.get_caption_text(), "plain");
  UiObject copy;
  copy.copy_from(window);
  EXPECT_EQ(copy.get_caption_text(), "plain");
  EXPECT_FALSE(copy.method_table().at(Slot::CaptionButton));
  EXPECT_TRUE(other.method_table().at(Slot::CaptionButton));
}

// A value with a plain member and a kept one, as a control held in a box has.
struct Boxable {
  std::string plain;
  Kept<std::string> kept;
};

TEST_F(CopyPolicyTest, ABoxedMemberIsCopiedAndAssignedAsTheValueItHolds) {
  Boxed<Boxable> original;
  original->plain = "p";
  original->kept = std::string("k");

  // A copy holds a value of its own, copied by the value's rules.
  Boxed<Boxable> copy(original);
  EXPECT_EQ(copy->plain, "p");
  EXPECT_EQ(copy->kept, "");
  copy->plain = "changed";
  EXPECT_EQ(original->plain, "p");

  // An assignment assigns the value in place, so what the value keeps stays.
  Boxed<Boxable> target;
  target->kept = std::string("mine");
  const Boxable* place = &*target;
  target = original;
  EXPECT_EQ(&*target, place);
  EXPECT_EQ(target->plain, "p");
  EXPECT_EQ(target->kept, "mine");
}

}  // namespace
}  // namespace toolkit::testing
