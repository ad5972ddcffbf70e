/*
 * Checks the random number and text helpers by what must hold for each draw, such as bounds,
 * length and character set, since the values themselves cannot be predicted. Repeated rounds give
 * a rare wrong draw a chance to appear.
 */
#include "support/random_text.h"

#include <gtest/gtest.h>

#include <set>

namespace support {
namespace {

TEST(RandomText, DrawsStayInRange) {
  struct Case {
    std::int32_t low, high;
  };
  // Both ends are included, so {7, 7} can yield only 7.
  const Case cases[] = {{0, 9}, {1, 5}, {97, 122}, {-3, 3}, {7, 7}};
  for (const Case& c : cases) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < 500; ++i) {
      std::int32_t v = random_in_range(c.low, c.high);
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      seen.insert(v);
    }
    // With five or more possible values, 500 draws showing fewer than three would be next to
    // impossible. {7, 7} is left out because it has just one.
    if (c.high - c.low >= 4) {
      EXPECT_GE(seen.size(), 3u) << c.low << ".." << c.high;
    }
  }
  for (int i = 0; i < 100; ++i) EXPECT_GE(random_in_range(5, 0), 5);  // high 0: up to 0x7FFFFFFF
  // This range holds 2^32 values, a count that does not fit in 32 bits.
  random_in_range(INT32_MIN, INT32_MAX);                               // the whole range: no fault
}

TEST(RandomText, LettersOfTheAskedKind) {
  for (int round = 0; round < 20; ++round) {
    std::string lower = random_letters(6, 0), upper = random_letters(6, 1), mixed = random_letters(4, 2);
    ASSERT_EQ(lower.size(), 6u);
    ASSERT_EQ(mixed.size(), 4u);
    for (char c : lower) EXPECT_TRUE(c >= 'a' && c <= 'z') << lower;
    for (char c : upper) EXPECT_TRUE(c >= 'A' && c <= 'Z') << upper;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
      // The index counts from 0, so even indexes are the lower-case places and the pattern looks
      // like "aBcD".
      bool lower_place = i % 2 == 0;  // positions 1 and 3
      EXPECT_TRUE(lower_place ? (mixed[i] >= 'a' && mixed[i] <= 'z') : (mixed[i] >= 'A' && mixed[i] <= 'Z')) << mixed;
    }
  }
  EXPECT_EQ(random_letters(0, 0), "");
}

TEST(RandomText, DigitsOfTheAskedKind) {
  for (int round = 0; round < 20; ++round) {
    // The second argument picks the digits: 0 for any, 1 for odd, and 7 here gives even ones.
    std::string any = random_text(10, 0), odd = random_text(3, 1), even = random_text(5, 7);
    ASSERT_EQ(any.size(), 10u);
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(any.find_first_not_of("0123456789"), std::string::npos) << any;
    EXPECT_EQ(odd.find_first_not_of("13579"), std::string::npos) << odd;
    EXPECT_EQ(even.find_first_not_of("02468"), std::string::npos) << even;
  }
}

}  // namespace
}  // namespace support
