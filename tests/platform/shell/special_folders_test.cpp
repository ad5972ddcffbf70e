#include "platform/shell/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

namespace win {
namespace {

class SpecialFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("velmora-folders-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::filesystem::path root;
};

TEST_F(SpecialFoldersTest, FoldersAnswerTheXdgLocations) {
  char path[MAX_PATH];
  struct Case {
    int csidl;
    std::string expected;
  };
  std::string home = (root / "home").string();
  const Case defaults[] = {
      {CSIDL_APPDATA, home + "/.config"},
      {CSIDL_LOCAL_APPDATA, home + "/.local/share"},
      {CSIDL_PERSONAL, home},
  };
  for (const Case& c : defaults) {
    SCOPED_TRACE(c.csidl);
    ASSERT_TRUE(SHGetSpecialFolderPathA(0, path, c.csidl, FALSE));
    EXPECT_EQ(std::string(path), c.expected);
  }
  setenv("XDG_CONFIG_HOME", (root / u8"配置").c_str(), 1);  // UTF-8 in the file system
  ASSERT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(std::string(path), utf8_to_ansi((root / u8"配置").string()));
  EXPECT_FALSE(std::filesystem::exists(root / u8"配置"));
  ASSERT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA | CSIDL_FLAG_CREATE, FALSE));
  EXPECT_TRUE(std::filesystem::is_directory(root / u8"配置"));
  // A relative XDG variable is not a location: the default stands.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  ASSERT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(std::string(path), home + "/.config");
  EXPECT_FALSE(SHGetSpecialFolderPathA(0, path, 0x0027 /* CSIDL_MYPICTURES */, FALSE));
}

// A folder whose name code page 936 cannot hold is no folder of the program's: its name in the
// code page would be another folder's (a '?' for each character it lacks). It is refused with its
// reason, and nothing is made, neither it nor a folder of that other name.
TEST_F(SpecialFoldersTest, AFolderTheCodePageCannotNameIsRefusedAndNothingIsMade) {
  char path[MAX_PATH];
  struct Case {
    const char* what;
    const char* variable;
    std::filesystem::path folder;
    std::vector<int> folders;  // the folders it names
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME in Korean", "XDG_CONFIG_HOME", root / u8"설정", {CSIDL_APPDATA}},
      {"a home in Korean", "HOME", root / u8"홈", {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_PERSONAL}},
      {"XDG_DATA_HOME in Thai", "XDG_DATA_HOME", root / u8"ข้อมูล", {CSIDL_LOCAL_APPDATA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv(c.variable, c.folder.c_str(), 1);
    for (const int csidl : c.folders) {
      SetLastError(0);
      EXPECT_FALSE(SHGetSpecialFolderPathA(0, path, csidl | CSIDL_FLAG_CREATE, FALSE)) << csidl;
      EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION) << csidl;
    }
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) made.push_back(e.path().string());
    EXPECT_EQ(made, std::vector<std::string>{(root / "home").string()}) << "nothing made";
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
}

// A location from the environment that climbs out with ".." (or names "." pieces) is not taken:
// an XDG variable falls back to the home folder, a home folder like that gives no folder at all.
TEST_F(SpecialFoldersTest, LocationsWithDotPiecesAreNotTaken) {
  char path[MAX_PATH];
  std::string home = (root / "home").string();
  for (std::string bad : {home + "/../elsewhere", home + "/..", home + "/./config", std::string("/..")}) {
    SCOPED_TRACE(bad);
    setenv("XDG_CONFIG_HOME", bad.c_str(), 1);
    ASSERT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA | CSIDL_FLAG_CREATE, FALSE));
    EXPECT_EQ(std::string(path), home + "/.config");
  }
  EXPECT_FALSE(std::filesystem::exists(root / "elsewhere"));
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (root / "home" / ".." / "other").c_str(), 1);
  for (int csidl : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_PERSONAL}) {
    SCOPED_TRACE(csidl);
    EXPECT_FALSE(SHGetSpecialFolderPathA(0, path, csidl | CSIDL_FLAG_CREATE, FALSE));
  }
  EXPECT_FALSE(std::filesystem::exists(root / "other"));
}

// In a folder all may write in (like /tmp), a link someone put there does not lead the folders
// made for us elsewhere; folders we make there ourselves are fine.
TEST_F(SpecialFoldersTest, FoldersAreNotMadeThroughLinksInASharedFolder) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "shared");
  fs::create_directories(root / "target");
  fs::permissions(root / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory_symlink(root / "target", root / "shared" / "link");
  char path[MAX_PATH];
  setenv("XDG_CONFIG_HOME", (root / "shared" / "link" / "conf").c_str(), 1);
  EXPECT_FALSE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA | CSIDL_FLAG_CREATE, FALSE));
  EXPECT_FALSE(MakeSureDirectoryPathExists((root / "shared" / "link" / "x" / "settings.ini").c_str()));
  EXPECT_TRUE(fs::is_empty(root / "target"));
  setenv("XDG_CONFIG_HOME", (root / "shared" / "mine" / "conf").c_str(), 1);
  EXPECT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA | CSIDL_FLAG_CREATE, FALSE));
  EXPECT_TRUE(fs::is_directory(root / "shared" / "mine" / "conf"));
  // The same for a path relative to a shared current folder.
  auto before = fs::current_path();
  fs::current_path(root / "shared");
  EXPECT_FALSE(MakeSureDirectoryPathExists("link\\y\\settings.ini"));
  EXPECT_TRUE(MakeSureDirectoryPathExists("mine\\y\\settings.ini"));
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(root / "target"));
  EXPECT_TRUE(fs::is_directory(root / "shared" / "mine" / "y"));
}

// The program adds '\' to the folder and its own names in code page 936, where the second byte
// of a character may be 0x5C.
TEST_F(SpecialFoldersTest, PathsWithBackslashesAndDoubleByteNamesReachTheFileSystem) {
  std::string base = utf8_to_ansi(root.string());
  std::string tricky = "\xB1\x5C";  // one character whose second byte is '\'
  ASSERT_EQ(ansi_to_utf8(tricky).size(), 3u);
  std::string file = base + "\\" + "频谱\\" + tricky + "\\settings.ini";
  EXPECT_TRUE(MakeSureDirectoryPathExists(file.c_str()));
  auto made = root / u8"频谱" / ansi_to_utf8(tricky);
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_FALSE(std::filesystem::exists(made / "settings.ini"));
  EXPECT_EQ(PathIsDirectoryA((base + "\\频谱\\" + tricky).c_str()), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(PathFileExistsA((base + "\\频谱").c_str()));
  EXPECT_FALSE(PathFileExistsA(file.c_str()));
  EXPECT_FALSE(PathIsDirectoryA(file.c_str()));

  std::string one = base + "\\one";
  EXPECT_TRUE(CreateDirectoryA(one.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(one.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA((base + "\\missing\\two").c_str(), nullptr));
  EXPECT_TRUE(MakeSureDirectoryPathExists((base + "\\a\\b\\").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
}

}  // namespace
}  // namespace win
