#include "platform/win/codepage.h"

#include <gtest/gtest.h>

namespace win {
namespace {

// "关闭" in code page 936 (how the build compiles narrow literals) and in UTF-8.
const std::string kClose936 = "\xB9\xD8\xB1\xD5";
const std::string kCloseUtf8 = "\xE5\x85\xB3\xE9\x97\xAD";

TEST(CodePage, LiteralsAreCodePage936) { EXPECT_EQ(std::string("关闭"), kClose936); }

TEST(CodePage, RoundTripsBetweenCodePages) {
  EXPECT_EQ(to_utf16(kClose936), u"关闭");
  EXPECT_EQ(from_utf16(u"关闭"), kClose936);
  EXPECT_EQ(ansi_to_utf8(kClose936), kCloseUtf8);
  EXPECT_EQ(utf8_to_ansi(kCloseUtf8), kClose936);
  EXPECT_EQ(to_utf16("abc", CP_UTF8), u"abc");
}

TEST(CodePage, WindowsLengthContract) {
  // -1: the terminator is counted and written; a size of 0 asks for the size needed.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kClose936.c_str(), -1, nullptr, 0), 3);
  WCHAR wide[3] = {1, 1, 1};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kClose936.c_str(), -1, wide, 3), 3);
  EXPECT_EQ(wide[2], 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kClose936.c_str(), -1, wide, 2), 0);  // too small
  char narrow[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_OEMCP, 0, u"关闭", 2, narrow, 8, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(narrow, 4), kClose936);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, wide, 3), 0);  // not a code page we serve
}

TEST(CodePage, InvalidInputIsReplacedNotFatal) {
  EXPECT_EQ(to_utf16("a\xB9"), u"a\uFFFD");  // a lead byte cut off at the end
  BOOL used = FALSE;
  char narrow[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u0E01", 2, narrow, 8, nullptr, &used), 2);
  EXPECT_EQ(std::string(narrow, 2), "a?");  // a Thai letter is not in code page 936
  EXPECT_TRUE(used);
}

}  // namespace
}  // namespace win
