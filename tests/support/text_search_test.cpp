#include "support/text_search.h"

#include <gtest/gtest.h>

namespace support {
namespace {

TEST(TextBetween, Cases) {
  struct Case {
    std::string text, left, right;
    int start;
    bool ignore_case;
    std::string expected;
  };
  const Case cases[] = {
      {"a=\"x\"", "=#引号", "#引号", 1, false, "x"},
      {"<b>one</b><b>two</b>", "<b>", "</b>", 1, false, "one"},
      {"<b>one</b><b>two</b>", "<b>", "</b>", 2, false, "two"},   // the left marker from byte 2
      {"<b>one</b><b>two</b>", "<b>", "</b>", -5, false, "one"},  // below 2: the beginning
      {"<B>one</b>", "<b>", "</b>", 1, false, ""},
      {"<B>one</B>", "<b>", "</b>", 1, true, "one"},
      {"<b>one", "<b>", "</b>", 1, false, ""},  // right marker missing
      {"one</b>", "<b>", "</b>", 1, false, ""},  // left marker missing
      {"", "<", ">", 1, false, ""},
      {"值:中文P结束", ":", "P", 1, false, "中文"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_between(c.text, c.left, c.right, c.start, c.ignore_case), c.expected) << c.text;
  }
}

TEST(TextMarkers, AfterAndBefore) {
  struct Case {
    bool after;
    std::string text, marker;
    int start;
    std::string expected;
  };
  const Case cases[] = {
      {true, "k: v: w", ":", 0, " w"},     // the last occurrence
      {true, "k: v: w", ":", -1, " v: w"},  // the first one
      {true, "k: v: w", ":", -3, " w"},     // the first at or after byte 3
      {true, "k: v: w", ":", 3, " v: w"},   // backward from n - 3
      {true, "k: v: w", "#", 0, ""},
      {true, "abc:", ":", 0, ""},          // an occurrence that ends the text is not seen
      {true, "a:bc:", ":", 0, "bc:"},      // so the earlier one counts
      {true, "", ":", 0, ""},
      {false, "a=b=c", "=", 0, "a"},
      {false, "a=b=c", "=", -1, "a=b"},
      {false, "a=b=c", "=", 3, "a=b"},    // forward from byte 3
      {false, "a=b=c", "=", -3, "a"},     // backward, the last two bytes left out
      {false, "a=b=", "=", -1, "a=b"},    // from the very end
      {false, "abc", "=", 0, ""},
  };
  for (const Case& c : cases) {
    std::string got = c.after ? text_after_marker(c.text, c.marker, c.start) : text_before_marker(c.text, c.marker, c.start);
    EXPECT_EQ(got, c.expected) << (c.after ? "after " : "before ") << c.text << " from " << c.start;
  }
  EXPECT_EQ(text_after_marker("Key: VALUE", "key:", -1, true), " VALUE");
  EXPECT_EQ(text_before_marker("a-B-c", "b", 0, true), "a-");
  EXPECT_EQ(text_before_marker("a-B-c", "b", 0, false), "");
}

TEST(TextMarkers, NeverMatchTheSecondByteOfACharacter) {
  // "乒" is C6 B9, "果" is B9 FB, and FB 40 is one more character: the bytes B9 FB first occur
  // across "乒" and FB 40, which is no occurrence of "果".
  const std::string text = "乒\xFB\x40果";
  EXPECT_EQ(text_before_marker(text, "果"), "乒\xFB\x40");
  EXPECT_EQ(text_after_marker(text, "果", -1), "");
  EXPECT_EQ(text_between(text, "乒", "果"), "\xFB\x40");
  // "弧" is BB A1 and a full-width space A1 A1: the space begins only at the second A1.
  EXPECT_EQ(text_after_marker("弧\xA1\xA1x", "\xA1\xA1", -1), "x");
  EXPECT_EQ(text_before_marker("弧\xA1\xA1x", "\xA1\xA1"), "弧");
  // Ignoring case folds letters only where they are characters of their own: the second byte
  // of "乒" is no letter, and the second byte 0x61 ('a') of B0 61 is no 'A'.
  EXPECT_EQ(text_after_marker("\xB0\x61" "A!", "a", -1, true), "!");
}

// A byte that begins no character (0x80 the euro sign, 0xFF, a lead byte alone or before a byte
// that makes no character with it) is a character of its own, as the decoder reads it: the byte
// after it is never taken as its second byte.
TEST(TextMarkers, ABytePairedWithNothingIsACharacterOfItsOwn) {
  struct Case {
    std::string text, left, right, between;
  };
  const Case cases[] = {
      {"\x80" "A=1;", "A=", ";", "1"},
      {"\xFF" "A=1;", "A=", ";", "1"},
      {"\x81" "=1;", "=", ";", "1"},         // 0x81 0x3D makes no character
      {"\x81\x7F" "=1;", "\x7F=", ";", "1"},  // nor does 0x81 0x7F
      {"x=\x81", "x=", "\x81", ""},          // a lead byte that ends the text is a whole character
      {"x=1\x81", "=", "\x81", "1"},
      {"\xB0\xA1=1;", "\xA1=", ";", ""},     // B0 A1 is one character: no match at its second byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_between(c.text, c.left, c.right), c.between) << testing::PrintToString(c.text);
  }
  EXPECT_EQ(text_after_marker("\x80" "a:b", "a:", -1, true), "b");
  EXPECT_EQ(text_before_marker("\xFF" "A:b", "a", 0, true), "\xFF");

  std::vector<std::string> parts;
  EXPECT_EQ(split_characters("\x80" "A\xFF" "B\x81\r\n\x81", parts), 7);
  EXPECT_EQ(parts, (std::vector<std::string>{"\x80", "A", "\xFF", "B", "\x81", "\r\n", "\x81"}));
  EXPECT_EQ(split_unique("\x80" "A\x80" "A", ""), "\x80" "A");
}

TEST(ColonSplit, HeaderLines) {
  struct Case {
    std::string line, left, right;
  };
  const Case cases[] = {
      {"Content-Type:  text/html ", "Content-Type", "text/html"},
      {"  Host : a:80", "Host", "a:80"},
      {"no colon", "", ""},
      {":", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_left_of_colon(c.line), c.left) << c.line;
    EXPECT_EQ(text_right_of_colon(c.line), c.right) << c.line;
  }
}

TEST(SplitUnique, Cases) {
  struct Case {
    std::string text, separator, expected;
  };
  const Case cases[] = {
      {"a; b; a", "; ", "a; b"},
      {"abca", "", "abc"},
      {"中文中a", "", "中文a"},  // each double-byte character is one part
      {"a,,b,,", ",", "a,,b"},  // an empty part stays once; no empty part after a final separator
      {"a,b,", ",", "a,b"},
      {"", ",", ""},
      {",", ",", ""},
      {"A,a", ",", "A,a"},  // parts compare exactly
  };
  for (const Case& c : cases) EXPECT_EQ(split_unique(c.text, c.separator), c.expected) << c.text;
}

TEST(SplitCharacters, DoubleBytesAndLineEnds) {
  std::vector<std::string> parts{"stale"};
  EXPECT_EQ(split_characters("a\r\n中\n\r\xB0", parts), 6);
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "\r\n", "中", "\n", "\r", "\xB0"}));  // a lone last byte
  EXPECT_EQ(split_characters("", parts), 0);
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(split_characters("\x80" "a", parts), 2);  // 0x80 is a character of its own here
}

TEST(Arrays, FindAndDedupe) {
  std::vector<std::string> texts{"b", "a", "b", "A", "a"};
  EXPECT_EQ(find_text_in_array(texts, "a"), 2);
  EXPECT_EQ(find_text_in_array(texts, "B"), -1);
  EXPECT_EQ(find_text_in_array({}, "a"), -1);
  std::vector<std::int32_t> numbers{3, 1, 3, -1};
  EXPECT_EQ(find_int_in_array(numbers, -1), 4);
  EXPECT_EQ(find_int_in_array(numbers, 2), -1);

  EXPECT_EQ(dedupe_text_array(&texts, &numbers), 3);  // the text array takes precedence
  EXPECT_EQ(texts, (std::vector<std::string>{"b", "a", "A"}));
  EXPECT_EQ(numbers.size(), 4u);
  EXPECT_EQ(dedupe_text_array(nullptr, &numbers), 3);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{3, 1, -1}));
  EXPECT_EQ(dedupe_text_array(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace support
