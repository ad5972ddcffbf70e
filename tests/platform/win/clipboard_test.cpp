#include "platform/win/clipboard.h"

#include <cstring>
#include <string>
#include <thread>

#include "platform/win/global_memory.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

class ClipboardTest : public WindowTest {
 protected:
  void TearDown() override {
    CloseClipboard();
    WindowTest::TearDown();
  }

  static HGLOBAL block_with(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
  }

  // The clipboard's text in one format, read as a program reads it.
  static std::string read(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (!data) return "<none>";
    const void* p = GlobalLock(data);
    std::string text;
    if (format == CF_TEXT) {
      text = static_cast<const char*>(p);
    } else {
      const auto* units = static_cast<const char16_t*>(p);
      for (; *units; ++units) text += std::to_string(static_cast<unsigned>(*units)) + " ";
    }
    GlobalUnlock(data);
    return text;
  }
};

TEST_F(ClipboardTest, ChineseTextRoundTripsThroughTheDesktopInCodePage936) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
  const std::string text = "频谱 Velmora";  // code page 936 in the source's narrow literals
  ASSERT_TRUE(OpenClipboard(hwnd));
  EXPECT_EQ(GetOpenClipboardWindow(), hwnd);
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL block = block_with(text.c_str(), text.size() + 1);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(display::headless::clipboard(), text);  // what another program sees

  // Another program copies: both formats read it back.
  display::headless::set_clipboard("谱x");
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(read(CF_TEXT), "谱x");
  EXPECT_EQ(read(CF_UNICODETEXT), "35889 120 ");  // U+8C31, 'x'
  CloseClipboard();
}

// The desktop's clipboard holds LF line ends, the program's text CR LF: a copy goes out with LF
// and comes back as it went; text from the desktop comes in with CR LF. A lone CR is no line end
// of either and stays.
TEST_F(ClipboardTest, TheDesktopsClipboardHoldsItsOwnLineEnds) {
  struct Case {
    const char* program;  // as the program copies it, and reads its own copy back
    const char* desktop;  // as the desktop's clipboard holds it
  };
  const Case cases[] = {
      {"one\r\ntwo", "one\ntwo"},
      {"\r\n频谱\r\n\r\n", "\n频谱\n\n"},
      {"a\rb\r", "a\rb\r"},
      {"no line end", "no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(CF_TEXT, block_with(c.program, std::strlen(c.program) + 1)), 0u);
    EXPECT_EQ(display::headless::clipboard(), c.desktop);
    EXPECT_EQ(read(CF_TEXT), c.program);
    CloseClipboard();
  }
  // Another program's lines, with LF and with CR LF (which some put there).
  display::headless::set_clipboard("x\ny\r\nz\n");
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(read(CF_TEXT), "x\r\ny\r\nz\r\n");
  EXPECT_EQ(read(CF_UNICODETEXT), "120 13 10 121 13 10 122 13 10 ");
  CloseClipboard();
}

TEST_F(ClipboardTest, UnicodeTextIsStoredInTheAnsiCodePage) {
  const char16_t units[] = u"频a";
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block_with(units, sizeof units)), 0u);
  EXPECT_EQ(read(CF_TEXT), "频a");
}

TEST_F(ClipboardTest, TextWithoutItsNulEndsWithTheBlock) {
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_NE(SetClipboardData(CF_TEXT, block_with("abcdef", 3)), 0u);
  EXPECT_EQ(display::headless::clipboard(), "abc");
}

// A block read from the clipboard stays valid, even locked, while the program reads the clipboard
// again in the same or the other text format.
TEST_F(ClipboardTest, ABlockReadStaysValidWhileTheClipboardIsReadAgain) {
  display::headless::set_clipboard("频谱");
  ASSERT_TRUE(OpenClipboard(0));
  HANDLE first = GetClipboardData(CF_TEXT);
  const char* text = static_cast<const char*>(GlobalLock(first));
  ASSERT_NE(text, nullptr);
  for (UINT format : {CF_UNICODETEXT, CF_TEXT}) {
    SCOPED_TRACE(format);
    HANDLE again = GetClipboardData(format);
    EXPECT_NE(again, 0u);
    EXPECT_NE(GlobalSize(first), 0u);
    EXPECT_EQ(GlobalLock(first), text);
    GlobalUnlock(first);
  }
  EXPECT_EQ(std::string(text), "频谱");
  GlobalUnlock(first);
  CloseClipboard();
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenByThisThreadAndTextFormats) {
  display::headless::set_clipboard("kept");
  HGLOBAL block = block_with("new", 4);
  // Closed: nothing goes in or out.
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0u);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0u);
  EXPECT_FALSE(CloseClipboard());
  // Open once only; other formats are refused.
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_FALSE(OpenClipboard(0));
  EXPECT_EQ(SetClipboardData(2 /* CF_BITMAP */, block), 0u);
  EXPECT_EQ(GetClipboardData(2), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(2));
  // Another thread cannot use this thread's open clipboard.
  HANDLE from_thread = 1;
  std::thread([&] { from_thread = GetClipboardData(CF_TEXT); }).join();
  EXPECT_EQ(from_thread, 0u);
  EXPECT_EQ(display::headless::clipboard(), "kept");
  GlobalFree(block);
}

}  // namespace
}  // namespace win::test
