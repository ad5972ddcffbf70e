#include "toolkit/core/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/win/codepage.h"

namespace toolkit {
namespace {

TEST(LeftTextChars, CountsCharactersNotBytes) {
  struct Case {
    std::string text;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {"ab中文", 3, "ab中"},
      {"ab中文", 0, ""},
      {"ab中文", -2, ""},
      {"ab中文", 99, "ab中文"},
      {"ab中文", 4, "ab中文"},
      {"a/b\\c", 4, "a/b\\"},          // slashes count one each and come back plain
      {"ＡＢＣ", 2, "AB"},              // full-width input comes back half-width
      // CR, LF and tab count one each, as every character; a double-byte character is never cut
      // in two.
      {"\r\n中", 1, "\r"},
      {"\r\n中", 3, "\r\n中"},
      {"\r中文", 1, "\r"},
      {"\r中文", 2, "\r中"},
      {"a\t中", 2, "a\t"},
      {"\t\t\t", 1, "\t"},
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(left_text_chars(c.text, c.n), c.expected) << c.text << " / " << c.n;
}

TEST(LeftTextChars, NeverEndsOnALeadByte) {
  const std::string text = "x\r\n第一\t行\r\n第二行";
  for (int n = 0; n <= 12; ++n) {
    std::string left = left_text_chars(text, n);
    ASSERT_LE(left.size(), text.size());
    EXPECT_EQ(text.compare(0, left.size(), left), 0) << n;  // a prefix, ending between characters
    std::size_t i = 0;
    while (i < left.size()) i += static_cast<unsigned char>(left[i]) >= 0x81 ? 2 : 1;
    EXPECT_EQ(i, left.size()) << n;
  }
}

// The first or last characters of a text, counted as left_text_chars counts them and kept as they
// are: full-width punctuation, letters, digits and the ideographic space stay full-width.
TEST(FirstAndRightChars, CountLikeLeftTextCharsAndKeepEveryCharacter) {
  struct Case {
    std::string text;
    int n;
    std::string first, right;
  };
  const Case cases[] = {
      {"，你好", 2, "，你", "你好"},
      {"ＡＢ１２", 3, "ＡＢ１", "Ｂ１２"},
      {"\xA1\xA1" "ab" "\xA1\xA1", 2, "\xA1\xA1" "a", "b\xA1\xA1"},  // ideographic spaces
      {"ab中文", 3, "ab中", "b中文"},
      {"ab中文", 0, "", ""},
      {"ab中文", -1, "", ""},
      {"ab中文", 99, "ab中文", "ab中文"},
      // CR, LF and tab count one each; a double-byte character is never split.
      {"\r\n中", 1, "\r", "中"},
      {"中\r\n", 1, "中", "\n"},
      {"中\r\n", 2, "中\r", "\r\n"},
      {"a\t中", 2, "a\t", "\t中"},
      {"丂@丂", 2, "丂@", "@丂"},
      {"a\x80\x80", 2, "a\x80", "\x80\x80"},  // the euro sign counts one
      {"", 3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
    EXPECT_EQ(first_text_chars(c.text, c.n), c.first);
    EXPECT_EQ(right_chars(c.text, c.n), c.right);
  }
}

// Text that is not valid code-page text is cut where the decoder's characters end: a byte that
// begins no character (0xFF, or a lead byte whose pair makes none) is one of its own, and the
// byte after it may begin a double-byte character.
TEST(FirstAndRightChars, OnInvalidTextCutOnlyBetweenTheDecodersCharacters) {
  struct Case {
    std::string text;
    int n;
    std::string first, right;
  };
  const Case cases[] = {
      {"\xFF\xE7\x5D", 1, "\xFF", "\xE7\x5D"},  // 0xFF, then E7 5D, one character
      {"\xAB\xA1\xA1", 1, "\xAB", "\xA1\xA1"},  // AB A1 is no character; A1 A1 is the ideographic space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text) + " / " + std::to_string(c.n));
    EXPECT_EQ(first_text_chars(c.text, c.n), c.first);
    EXPECT_EQ(right_chars(c.text, c.n), c.right);
  }
  // Every cut of these texts decodes to a start (or an end) of what the whole text decodes to.
  for (const std::string text : {"\xFF\xE7\x5D", "\xAB\xA1\xA1", "\x80\xB0\xA1x", "a\xFE\xFF\xD6\xD0\x81"}) {
    const std::u16string whole = win::to_utf16(text);
    for (int n = 0; n <= 4; ++n) {
      SCOPED_TRACE(::testing::PrintToString(text) + " / " + std::to_string(n));
      const std::u16string first = win::to_utf16(first_text_chars(text, n));
      const std::u16string right = win::to_utf16(right_chars(text, n));
      EXPECT_EQ(whole.compare(0, first.size(), first), 0);
      ASSERT_LE(right.size(), whole.size());
      EXPECT_EQ(whole.compare(whole.size() - right.size(), right.size(), right), 0);
    }
  }
}

TEST(TextCharCount, DoubleByteCharactersCountOneAndAreNeverSplit) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> minimum;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"ab中", std::nullopt, 3},
      {"ab中", 5, 5},        // the minimum when the count is below it
      {"ab中", 2, 3},
      {"ab中", -1, 3},
      {"ＡＢ１", std::nullopt, 3},  // full-width letters count as their plain forms
      // "丂" is 81 40: its second byte is "@" but no character of its own.
      {"丂丂", std::nullopt, 2},
      {"@@", std::nullopt, 2},
      {"\r\n中", std::nullopt, 3},  // CR and LF one each
      {"中\t", std::nullopt, 2},
      {"\x01\x01", std::nullopt, 2},  // as every control character
      {"a\x81", std::nullopt, 2},  // a lead byte without its second byte counts one
      {"\xFF\xFF", std::nullopt, 2},  // and so does a byte that begins no character
      // 0x80 is the euro sign, a single-byte character without a full-width form: one, as any.
      {"\x80", std::nullopt, 1},
      {"aa\x80" "0", std::nullopt, 4},
      {"\x80\xB0\xA1", std::nullopt, 2},  // the euro sign, then B0 A1
      {"\x7F\x7F", std::nullopt, 2},      // DEL is a control character: one each
      {"", std::nullopt, 0},
      {"", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_char_count(c.text, c.minimum), c.expected) << c.text << " / " << c.minimum.value_or(-99);
  }
}

TEST(TextCharCount, AgreesWithLeftTextChars) {
  // left_text_chars of the whole count gives the whole text back, one less cuts it short.
  for (const std::string text : {"ab中文", "第一\r\n行", "丂@丂", "\t\t"}) {
    const std::int32_t n = text_char_count(text);
    EXPECT_EQ(left_text_chars(text, n), text) << text;
    EXPECT_LT(left_text_chars(text, n - 1).size(), text.size()) << text;
  }
}

TEST(TextHelpers, TrimmingSpacesOnly) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"  a b  ", "a b"},
      {"\xA1\xA1 a\xA1\xA1", "a"},           // full-width spaces
      {"\ta\t", "\ta\t"},                    // tabs stay
      {"弧\xA1", "弧\xA1"},      // "弧" is BB A1: its second byte and a lone A1 are no space
      {"弧\xA1\xA1", "弧"},      // "弧", then a full-width space
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_text(c.text), c.expected) << c.text;
}

TEST(TextHelpers, NumbersFromTexts) {
  struct Case {
    std::string text;
    double number;
    std::int32_t integer;
  };
  const Case cases[] = {
      {"42", 42, 42},
      {"  -3.9kg", -3.9, -3},
      {"\t+.5", 0.5, 0},
      {"1e3", 1000, 1},
      {"1e", 1, 1},
      {"2.5E-1x", 0.25, 2},
      {"１２３", 123, 123},
      {"－１．５", -1.5, -1},
      {"abc", 0, 0},
      {"-", 0, 0},
      {".", 0, 0},
      {"", 0, 0},
      {"1e999", HUGE_VAL, 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(text_to_number(c.text), c.number) << c.text;
    EXPECT_EQ(text_to_integer(c.text), c.integer) << c.text;
  }
  EXPECT_EQ(text_to_int32("-3.9"), -3);
  EXPECT_EQ(text_to_int32("1e999"), 2147483647);
  EXPECT_EQ(text_to_int32("-1e999"), -2147483647 - 1);
  EXPECT_EQ(text_to_integer("-99999999999"), -2147483647 - 1);
}

TEST(TextHelpers, CopyCString) {
  EXPECT_EQ(copy_c_string(nullptr), "");
  EXPECT_EQ(copy_c_string("关闭"), "关闭");
}

}  // namespace
}  // namespace toolkit
