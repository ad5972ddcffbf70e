/*
 * Checks the file and colour dialogs without a screen. A test queues an answer with the headless
 * display, calls the dialog function, then looks at the caller's record and at the request the
 * display noted down. With nothing queued, or an empty answer, the dialog counts as cancelled.
 * Text is in code page 936, where a Chinese character takes two bytes, so the buffer sizes and
 * offsets here count bytes, not characters.
 */
#include "platform/shell/common_dialogs.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <string>

#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

// Gives each test a visible owner window and a filled-in open-file record. The record points at
// the fixture's own file and title buffers, so results are read from those, and a test changes
// just the fields it is about.
class CommonDialogsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Answers and noted requests are kept outside the fixture, so those of an earlier test must be
    // cleared.
    display::headless::reset_dialogs();
    owner = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = kFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = sizeof title;
    request.lpstrInitialDir = "/tmp";
    request.lpstrTitle = "选择图片";
  }

  // Pairs of a label and its patterns, each ended by a zero. The literal's own zero follows the
  // last written one, and that double zero ends the list.
  static constexpr char kFilter[] = "图片\0*.png;*.jpg\0All\0*.*\0";
  HWND owner = 0;
  char file[512] = {};
  char title[512] = {};
  OPENFILENAMEA request;
};

TEST_F(CommonDialogsTest, OpenFileDialogIsAskedWithTheFilterAndAnswersThePath) {
  const std::string chosen = "/tmp/歌曲/封面.png";
  display::headless::answer_file_dialog(chosen);
  request.Flags = OFN_NOCHANGEDIR;
  ASSERT_TRUE(GetOpenFileNameA(&request));
  EXPECT_EQ(std::string(file), chosen);
  EXPECT_EQ(std::string(title), "封面.png");
  // Offsets are in bytes: "/tmp/歌曲/" takes 5 + 4 + 1, so the name starts at 10 and the extension,
  // past the dot, at 15.
  EXPECT_EQ(std::string(file + request.nFileOffset), "封面.png");
  EXPECT_EQ(std::string(file + request.nFileExtension), "png");

  auto asked = display::headless::file_dialog_requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].owner, owner);
  EXPECT_EQ(asked[0].title, "选择图片");
  EXPECT_EQ(asked[0].folder, "/tmp");
  EXPECT_EQ(asked[0].filter_index, 1);
  EXPECT_EQ(asked[0].filters, (std::vector<display::FileFilter>{{"图片", {"*.png", "*.jpg"}}, {"All", {"*.*"}}}));
}

TEST_F(CommonDialogsTest, CancelTooSmallBufferAndBadRecordFail) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    DWORD struct_size;
    DWORD max_file;
    DWORD error;
  };
  // Error 0 is what tells a cancel from a real failure. The long path needs 18 bytes and a
  // terminator, well over the 10 allowed.
  const Case cases[] = {
      {"cancelled", std::nullopt, sizeof(OPENFILENAMEA), 512, 0},
      {"path too long for the buffer", "/tmp/long-name.png", sizeof(OPENFILENAMEA), 10, FNERR_BUFFERTOOSMALL},
      {"unknown record size", "/tmp/a.png", 12, 512, CDERR_STRUCTSIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps an answer that a refused call did not use from reaching the next case.
    display::headless::reset_dialogs();
    display::headless::answer_file_dialog(c.answer);
    request.lStructSize = c.struct_size;
    request.nMaxFile = c.max_file;
    // Emptied so that a path written, even in part, by a failing call would show.
    file[0] = '\0';
    EXPECT_FALSE(GetOpenFileNameA(&request));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_EQ(file[0], '\0');
  }
}

// A title buffer too short for the name gets its start in whole characters, never what it held.
TEST_F(CommonDialogsTest, ShortTitleBufferGetsTheNameStartInWholeCharacters) {
  struct Case {
    DWORD max_title;
    std::string expected;
  };
  const std::string name = "封面.png";
  // One byte goes to the terminator. A size of 4 leaves 3 bytes: "封" fits, and half of "面" is
  // dropped rather than written. The whole name is 8 bytes and needs 9.
  const Case cases[] = {{1, ""}, {2, ""}, {3, "封"}, {4, "封"}, {5, "封面"}, {7, "封面.p"}, {9, "封面.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_title);
    display::headless::answer_file_dialog("/tmp/" + name);
    // At 14 bytes it is longer than every expected title, so a leftover would show in the
    // comparison.
    std::string stale = "前一个文件.png";
    std::copy(stale.begin(), stale.end() + 1, title);
    request.Flags = OFN_NOCHANGEDIR;
    request.nMaxFileTitle = c.max_title;
    ASSERT_TRUE(GetOpenFileNameA(&request));
    EXPECT_EQ(std::string(title), c.expected);
  }
}

// The name starts after the last separator that is a character of its own: a '/' after a lead
// byte it makes no character with separates, a 0x5C that is the second byte of one does not.
TEST_F(CommonDialogsTest, TheNameStartsAfterTheLastSeparatorThatIsACharacterOfItsOwn) {
  struct Case {
    std::string path, name;
  };
  // A second byte in code page 936 is at least 0x40, so '/' (0x2F) can never be one, while 0x5C
  // can. In the fourth path the name therefore starts after "/tmp/", not after the backslash. In
  // the last, the lead byte has nothing after it and is itself the name.
  const Case cases[] = {
      {"/tmp/\x81/x.png", "x.png"},
      {"/tmp/\xFE/x.png", "x.png"},
      {"/tmp/\x80/x.png", "x.png"},
      {"/tmp/a\x81\\x.png", "a\x81\\x.png"},  // 81 5C is one character
      {"/tmp/\x81", "\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    display::headless::answer_file_dialog(c.path);
    request.Flags = OFN_NOCHANGEDIR;
    ASSERT_TRUE(GetOpenFileNameA(&request));
    EXPECT_EQ(std::string(file + request.nFileOffset), c.name);
    EXPECT_EQ(std::string(title), c.name);
  }
}

TEST_F(CommonDialogsTest, ChosenFileMovesTheCurrentDirectoryUnlessAskedNotTo) {
  // The current directory belongs to the whole process, so it is saved here and put back before
  // the test ends.
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  auto folder = std::filesystem::temp_directory_path() / "velmora-dialog-test";
  std::filesystem::create_directories(folder);
  std::string path = (folder / "a.txt").string();

  display::headless::answer_file_dialog(path);
  request.Flags = OFN_NOCHANGEDIR;
  ASSERT_TRUE(GetOpenFileNameA(&request));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(before));

  display::headless::answer_file_dialog(path);
  request.Flags = 0;
  ASSERT_TRUE(GetOpenFileNameA(&request));
  EXPECT_EQ(std::filesystem::current_path(), folder);
  // Leaves the folder before it is deleted; otherwise the process would be left in a directory
  // that no longer exists.
  ASSERT_EQ(chdir(before), 0);
  std::filesystem::remove_all(folder);
}

TEST_F(CommonDialogsTest, ColourDialogGetsTheCustomColoursAndAnswersTheChoice) {
  std::array<COLORREF, 16> custom{};
  // One marked slot among zeros shows that the custom colours reach the dialog in their places.
  custom[3] = 0x00123456;
  CHOOSECOLORA colour;
  colour.lStructSize = kChooseColorSize32;
  colour.hwndOwner = owner;
  colour.rgbResult = 0x00FF0000;  // not used without CC_RGBINIT
  colour.lpCustColors = custom.data();
  display::headless::answer_colour_dialog(0x0000FF00);
  ASSERT_TRUE(ChooseColorA(&colour));
  EXPECT_EQ(colour.rgbResult, 0x0000FF00u);
  auto asked = display::headless::colour_dialog_requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].owner, owner);
  EXPECT_EQ(asked[0].initial, 0u);
  EXPECT_EQ(asked[0].custom[3], 0x00123456u);

  colour.Flags = CC_RGBINIT;
  colour.rgbResult = 0x00ABCDEF;
  ASSERT_FALSE(ChooseColorA(&colour));  // nothing queued: cancelled
  // A cancel leaves the caller's colour as it was.
  EXPECT_EQ(colour.rgbResult, 0x00ABCDEFu);
  // Requests add up across calls, so the last entry belongs to this one; with CC_RGBINIT the
  // caller's colour is the starting choice.
  EXPECT_EQ(display::headless::colour_dialog_requests().back().initial, 0x00ABCDEFu);

  colour.lStructSize = 20;
  EXPECT_FALSE(ChooseColorA(&colour));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
}  // namespace win::test
