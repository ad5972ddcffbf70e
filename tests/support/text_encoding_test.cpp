#include "support/text_encoding.h"

#include <gtest/gtest.h>

#include "support/fonts.h"

namespace support {
namespace {

const std::string kClose = "关闭";                          // code page 936
const std::string kCloseUtf8 = "\xE5\x85\xB3\xE9\x97\xAD";  // the same in UTF-8

TEST(TextEncoding, Utf16ConversionsKeepOrDropTheTerminator) {
  struct Case {
    const char* name;
    std::u16string result;
    std::u16string expected;
  };
  const Case cases[] = {
      {"ansi with terminator", ansi_to_utf16("a" + kClose), std::u16string(u"a关闭\0", 4)},
      {"ansi empty", ansi_to_utf16(""), std::u16string(1, u'\0')},
      {"gbk with terminator", gbk_to_utf16(kClose), std::u16string(u"关闭\0", 3)},
      {"gbk dropped", gbk_to_utf16("关", true), u"关"},
      {"gbk empty", gbk_to_utf16(""), u""},
      {"gbk empty dropped", gbk_to_utf16("", true), u""},
      {"utf-8 by default", multibyte_to_utf16(kCloseUtf8), std::u16string(u"关闭\0", 3)},
      {"given code page", multibyte_to_utf16(kClose, win::CP_GBK), std::u16string(u"关闭\0", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  EXPECT_EQ(gbk_to_utf16("关", true).size() * 2, 2u);
}

TEST(TextEncoding, MultiByteResultsStopAtTheFirstZeroUnit) {
  EXPECT_EQ(utf16_to_gbk(std::u16string(u"关闭\0x", 4)), kClose);
  EXPECT_EQ(utf16_to_multibyte(std::u16string(u"ab\0c", 4)), "ab");
  EXPECT_EQ(utf16_to_multibyte(u"关闭", win::CP_UTF8), kCloseUtf8);
}

// A letter followed by combining accents is written as the precomposed letter GBK has; other
// conversions keep the accent as a character of its own.
TEST(TextEncoding, Utf16ToGbkComposesAccentedLetters) {
  EXPECT_EQ(utf16_to_gbk(u"e\u0301u\u0308\u0301"), "\xA8\xA6\xA8\xB6");  // "éǘ"
  EXPECT_EQ(utf16_to_gbk(u"x\u0301"), "x?");
  EXPECT_EQ(utf16_to_multibyte(u"e\u0301", win::CP_GBK), "e?");
}

TEST(TextEncoding, TextRoundTripsBetweenGbkAndUtf8) {
  const std::string texts[] = {"", "abc", kClose, "混合 mixed 文本\r\n"};
  for (const std::string& text : texts) {
    EXPECT_EQ(utf8_to_gbk(gbk_to_utf8(text)), text);
    EXPECT_EQ(ansi_to_gbk(text), text);
  }
  EXPECT_EQ(gbk_to_utf8(kClose), kCloseUtf8);
  EXPECT_EQ(utf8_to_gbk(kCloseUtf8), kClose);
  EXPECT_EQ(utf8_to_gbk(""), "");
}

TEST(Fonts, InstalledFaceByAnsiNameOrUtf16Face) {
  EXPECT_TRUE(is_font_installed("文泉驿微米黑"));
  EXPECT_TRUE(is_font_installed("WenQuanYi Micro Hei"));
  EXPECT_FALSE(is_font_installed("没有这种字体"));
  EXPECT_FALSE(is_font_installed("Not An Installed Face"));
  // The UTF-16 face counts only when the name is empty; its terminator is not part of the name.
  EXPECT_TRUE(is_font_installed("", std::u16string(u"文泉驿微米黑\0", 7)));
  EXPECT_FALSE(is_font_installed("", u"Not An Installed Face"));
  EXPECT_FALSE(is_font_installed("Not An Installed Face", u"文泉驿微米黑"));
  EXPECT_TRUE(is_font_installed(""));  // every family is enumerated
}

}  // namespace
}  // namespace support
