#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/win.h"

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

// One character beyond U+FFFF is one character in every direction: a surrogate pair in UTF-16,
// four bytes in UTF-8 and a single '?' where code page 936 lacks it.
TEST(CodePage, CharactersBeyondTheBasicPlaneAreOneCharacter) {
  const std::u16string grin = u"a\U0001F600b";
  const std::string grin_utf8 = "a\xF0\x9F\x98\x80" "b";
  EXPECT_EQ(to_utf16(grin_utf8, CP_UTF8), grin);
  EXPECT_EQ(from_utf16(grin, CP_UTF8), grin_utf8);
  EXPECT_EQ(from_utf16(grin, CP_GBK), "a?b");
  EXPECT_EQ(utf8_to_ansi(grin_utf8), "a?b");
  // Surrogates encoded on their own, overlong forms and cut-off sequences are not characters.
  EXPECT_EQ(to_utf16("\xED\xA0\xBD", CP_UTF8), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(to_utf16("\xC0\xAF", CP_UTF8), u"\uFFFD\uFFFD");
  EXPECT_EQ(to_utf16("x\xE5\x85", CP_UTF8), u"x\uFFFD\uFFFD");
  EXPECT_EQ(from_utf16(u"\xD800x", CP_UTF8), "?x");
}

// Where a character of code-page text ends, as the decoder reads it: a byte that begins no
// character is one of its own, and the byte after it begins the next.
TEST(CodePage, CharacterSizesAreTheDecodersCharacters) {
  struct Case {
    std::string text;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {"a" + kClose936, {1, 2, 2}},
      {"\xFF\xE7\x5D", {1, 2}},      // 0xFF begins none; E7 5D is one character
      {"\xAB\xA1\xA1", {1, 2}},      // AB A1 is none; A1 A1, the ideographic space, is one
      {"\x80" "a", {1, 1}},
      {"\xB9", {1}},                 // a lead byte at the end
      {"\x81\x7F", {1, 1}},          // 0x7F is no second byte
      {"\x81\x40", {2}},             // 丂
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    std::vector<std::size_t> sizes;
    for (std::size_t at = 0; at < c.text.size(); at += sizes.back()) sizes.push_back(ansi_char_size(c.text, at));
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(to_utf16(c.text).size(), sizes.size()) << "one UTF-16 unit for each";
  }
}

// A path held in the code page as the file system takes it: UTF-8, '\' between the pieces made
// '/', but never the second byte of a double-byte character, and a lone lead byte before a '\'
// taken as the decoder takes it.
TEST(CodePage, FileSystemPathsAreUtf8WithSlashes) {
  EXPECT_EQ(file_system_path("C:\\dir\\" + kClose936 + "\\a.txt"), "C:/dir/" + kCloseUtf8 + "/a.txt");
  EXPECT_EQ(file_system_path("\x81\x5C\\x"), ansi_to_utf8("\x81\x5C") + "/x");  // 81 5C is one character
  EXPECT_EQ(file_system_path("\xFF\\x"), "\xEF\xBF\xBD/x");
  EXPECT_EQ(file_system_path(static_cast<const char*>(nullptr)), "");
}

TEST(CodePage, CompositeCheckWritesPrecomposedCharacters) {
  struct Case {
    const char* name;
    std::u16string wide;
    DWORD flags;
    std::string narrow;
  } cases[] = {
      {"acute accent", u"e\u0301", WC_COMPOSITECHECK, "\xA8\xA6"},                 // é
      {"two marks in turn", u"u\u0308\u0301x", WC_COMPOSITECHECK, "\xA8\xB6" "x"},  // ǘ
      {"caron", u"a\u030C", WC_COMPOSITECHECK, "\xA8\xA3"},                       // ǎ
      {"without the flag", u"e\u0301", 0, "e?"},
      {"no precomposed form in the code page", u"x\u0301", WC_COMPOSITECHECK, "x?"},
      {"separate characters", u"x\u0301", WC_COMPOSITECHECK | WC_SEPCHARS, "x?"},
      {"marks discarded", u"x\u0301", WC_COMPOSITECHECK | WC_DISCARDNS, "x"},
      {"precomposed already", u"\u00E9", WC_COMPOSITECHECK, "\xA8\xA6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char narrow[16] = {};
    const int n = WideCharToMultiByte(CP_GBK, c.flags, c.wide.data(), static_cast<int>(c.wide.size()), narrow,
                                      sizeof narrow, nullptr, nullptr);
    EXPECT_EQ(std::string(narrow, static_cast<std::size_t>(n > 0 ? n : 0)), c.narrow);
    EXPECT_EQ(from_utf16(c.wide, CP_GBK, c.flags), c.narrow);
  }
}

TEST(CodePage, DefaultCharacterAndRefusedFlags) {
  char narrow[8] = {};
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"a\u0E01", 2, narrow, 8, "*", &used), 2);
  EXPECT_EQ(std::string(narrow, 2), "a*");
  EXPECT_TRUE(used);
  // UTF-8 has every character: it takes neither flags nor a default character.
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_COMPOSITECHECK, u"e", 1, narrow, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"e", 1, narrow, 8, "*", nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0x8000, u"e", 1, narrow, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

// A window that a static object destroys while the process ends: its title goes through the
// code-page conversions after the thread's own objects have been destroyed.
struct WindowKeptToTheEnd {
  HWND hwnd = 0;
  WindowKeptToTheEnd() {
    WNDCLASSEXA wc;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "KeptToTheEnd";
    RegisterClassExA(&wc);
    hwnd = CreateWindowExA(0, "KeptToTheEnd", "关闭", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, 0, 0, 0,
                           nullptr);
  }
  ~WindowKeptToTheEnd() {
    SetWindowTextA(hwnd, "窗口");
    DestroyWindow(hwnd);
  }
};

TEST(CodePageAtExit, AWindowAliveAtExitEndsTheProcessCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("VELMORA_DISPLAY", "headless", 1);
        use_virtual_clock();
        static WindowKeptToTheEnd kept;
        if (!IsWindow(kept.hwnd)) std::exit(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace win
