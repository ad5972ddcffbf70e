/*
 * Checks LCMapStringA's conversion between half-width and full-width text for the Chinese (PRC)
 * locale. Two tests go through a helper that returns the mapped bytes as a string and compare both
 * directions, so each form must lead back to the other. The last calls the function directly for
 * its length and error results.
 */
#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include <string>

namespace win {
namespace {

std::string map(DWORD flags, const std::string& text) {
  char out[256] = {};
  // The explicit length keeps a terminator out of the result, and a failed call returns 0, which
  // gives an empty string.
  int n = LCMapStringA(LOCALE_CHINESE_PRC, flags, text.data(), static_cast<int>(text.size()), out, sizeof out);
  return std::string(out, static_cast<std::size_t>(n));
}

TEST(LCMapString, FullAndHalfWidthFormsOfText) {
  struct Case {
    std::string half;
    std::string full;
  };
  const Case cases[] = {
      {"Ab1", "Ａｂ１"},
      {"a b", "ａ　ｂ"},
      {"/\\~!", "／＼～！"},
      {"中文", "中文"},       // double-byte characters have no other form
      {"\r\n\t", "\r\n\t"},  // nor do control characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map(LCMAP_FULLWIDTH, c.half), c.full) << c.half;
    EXPECT_EQ(map(LCMAP_HALFWIDTH, c.full), c.half) << c.half;
  }
}

TEST(LCMapString, EveryPrintableCharacterHasAFullWidthFormInCodePage936) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    std::string half(1, static_cast<char>(c));
    std::string full = map(LCMAP_FULLWIDTH, half);
    ASSERT_EQ(full.size(), 2u) << c;
    EXPECT_EQ(map(LCMAP_HALFWIDTH, full), half) << c;
  }
}

TEST(LCMapString, WindowsLengthContract) {
  EXPECT_EQ(LCMapStringA(LOCALE_CHINESE_PRC, LCMAP_FULLWIDTH, "ab", -1, nullptr, 0), 5);  // with the zero
  char small[3] = {};
  // Two full-width characters take 4 bytes, so 3 are too few.
  EXPECT_EQ(LCMapStringA(LOCALE_CHINESE_PRC, LCMAP_FULLWIDTH, "ab", 2, small, 3), 0);
  EXPECT_EQ(LCMapStringA(LOCALE_CHINESE_PRC, 0, "ab", 2, small, 3), 0);
  EXPECT_EQ(LCMapStringA(LOCALE_CHINESE_PRC, LCMAP_FULLWIDTH | LCMAP_HALFWIDTH, "ab", 2, small, 3), 0);
}

}  // namespace
}  // namespace win
