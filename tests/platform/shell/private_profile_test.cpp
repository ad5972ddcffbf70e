#include "platform/shell/private_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/kernel.h"

namespace win {
namespace {

class PrivateProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_file = (m_root / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  void put(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
  std::string contents() const {
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string get(const char* app, const char* key, const char* fallback = "", DWORD size = 256) const {
    std::vector<char> buffer(size, '#');
    const DWORD n = GetPrivateProfileStringA(app, key, fallback, buffer.data(), size, m_file.c_str());
    return std::string(buffer.data(), n);
  }

  std::filesystem::path m_root;
  std::string m_file;
};

TEST_F(PrivateProfileTest, ReadsValuesAsTheFileHoldsThem) {
  put("; a comment\r\n"
      "[Colours]\r\n"
      "top = 65535  \r\n"
      "Quoted=\" spaced \"\r\n"
      "single='x'\r\n"
      "half=\"open\n"
      "empty=\r\n"
      "[other]\n"
      "top=1\n"
      "[\xCB\xCE\xCC\xE5]\n"  // a section name in code page 936
      "\xD7\xD6=\xC3\xFB\n");
  struct Case {
    const char* app;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"Colours", "top", "65535"},       // spaces around the value dropped
      {"colours", "TOP", "65535"},       // names compare without case
      {"Colours", "quoted", " spaced "},  // one pair of quotes dropped, what they hold kept
      {"Colours", "single", "x"},
      {"Colours", "half", "\"open"},  // an unmatched quote stays
      {"Colours", "empty", ""},
      {"other", "top", "1"},
      {"\xCB\xCE\xCC\xE5", "\xD7\xD6", "\xC3\xFB"},
      {"Colours", "missing", "fallback"},
      {"missing", "top", "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + "/" + c.key);
    EXPECT_EQ(get(c.app, c.key, "fallback"), c.expected);
  }
}

TEST_F(PrivateProfileTest, MissingFileGivesTheFallback) {
  EXPECT_EQ(get("a", "b", "x"), "x");
  EXPECT_EQ(get("a", "b", nullptr), "");
  EXPECT_FALSE(std::filesystem::exists(m_file));
}

// A value longer than the buffer is cut to size - 1 and answers size - 1: the caller's sign to try
// again with more room.
TEST_F(PrivateProfileTest, LongValueIsCutAndSaysSo) {
  put("[s]\nk=" + std::string(40, 'v') + "\n");
  EXPECT_EQ(get("s", "k", "", 41), std::string(40, 'v'));
  EXPECT_EQ(get("s", "k", "", 40), std::string(39, 'v'));
  std::vector<char> buffer(10);
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer.data(), 10, m_file.c_str()), 9u);
  EXPECT_EQ(buffer[9], '\0');
}

// Lines far longer than any buffer read as short ones do: quotes and spaces at their ends are
// found past the bytes a buffer holds, and the lines after them are found.
TEST_F(PrivateProfileTest, LinesOfAnyLengthReadAsShortOnesDo) {
  const std::string long_value(300000, 'v');
  put("[" + std::string(200000, 's') + "]\r\nk=in the long section\r\n"
      "[s]\r\nlong = \"" + long_value + "\"   \r\n" + std::string(100000, ' ') + "after=1\r\n");
  EXPECT_EQ(get("s", "long", "", 300001), long_value);
  EXPECT_EQ(get("s", "long", "", 10), std::string(9, 'v'));
  EXPECT_EQ(get("s", "after"), "1");
  EXPECT_EQ(get(std::string(200000, 'S').c_str(), "k"), "in the long section");
  // The long name shows in a list only as far as the buffer reaches.
  EXPECT_EQ(get(nullptr, nullptr, "", 8), "ssssss");
  EXPECT_EQ(get("s", nullptr), std::string("long\0after\0", 11));
}

TEST_F(PrivateProfileTest, ListsSectionsAndKeys) {
  put("[one]\na=1\nb=2\n[two]\nc=3\n");
  EXPECT_EQ(get(nullptr, nullptr), std::string("one\0two\0", 8));
  EXPECT_EQ(get("one", nullptr), std::string("a\0b\0", 4));
  EXPECT_EQ(get("none", nullptr), "");
}

// Every buffer size from none to more than the list needs: a list that fits comes whole with its
// closing zero; one that does not keeps its first size - 2 bytes and ends in two zeros, answering
// size - 2; nothing is ever written past the buffer. The first file is five bytes whose two
// sections (one with an empty name) end exactly one byte before the end of a two-byte buffer.
TEST_F(PrivateProfileTest, ListsCutToEveryBufferSizeStayInsideTheBuffer) {
  struct Case {
    const char* file;
    const char* app;
    std::string list;  // each name with its zero, as a buffer large enough receives them
  };
  const Case cases[] = {
      {"[\n[h0", nullptr, std::string("\0h0\0", 4)},
      {"[one]\na=1\nbb=2\n[two]\nc=3\n", nullptr, std::string("one\0two\0", 8)},
      {"[one]\na=1\nbb=2\n[two]\nc=3\n", "one", std::string("a\0bb\0", 5)},
      {"[one]\n", "one", ""},
  };
  constexpr std::size_t kGuard = 8;
  for (const Case& c : cases) {
    put(c.file);
    for (DWORD size = 0; size <= c.list.size() + 2; ++size) {
      SCOPED_TRACE(std::string(c.app ? c.app : "(sections)") + " in " + std::to_string(size) + " bytes");
      std::string expected;
      DWORD answer = 0;
      if (c.list.size() < size) {
        expected = c.list + '\0';
        answer = static_cast<DWORD>(c.list.size());
      } else if (size >= 2) {
        expected = c.list.substr(0, size - 2) + std::string(2, '\0');
        answer = size - 2;
      } else if (size == 1) {
        expected = std::string(1, '\0');
      }
      std::vector<char> buffer(size + kGuard, '#');
      EXPECT_EQ(GetPrivateProfileStringA(c.app, nullptr, "", buffer.data(), size, m_file.c_str()), answer);
      EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
      EXPECT_EQ(std::string(buffer.data() + size, kGuard), std::string(kGuard, '#')) << "written past the buffer";
      // A heap block of exactly the size, for the address sanitizer to watch.
      const auto exact = std::make_unique<char[]>(size);
      EXPECT_EQ(GetPrivateProfileStringA(c.app, nullptr, "", exact.get(), size, m_file.c_str()), answer);
    }
  }
}

TEST_F(PrivateProfileTest, WritesCreateReplaceAndDelete) {
  ASSERT_TRUE(WritePrivateProfileStringA("fanys", "zhi", "2", m_file.c_str()));
  EXPECT_EQ(contents(), "[fanys]\r\nzhi=2\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("cktmd", "zhi", "240", m_file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("FANYS", "other", "x", m_file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("fanys", "ZHI", "5", m_file.c_str()));
  EXPECT_EQ(contents(), "[fanys]\r\nzhi=5\r\nother=x\r\n\r\n[cktmd]\r\nzhi=240\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("fanys", "other", nullptr, m_file.c_str()));
  EXPECT_EQ(contents(), "[fanys]\r\nzhi=5\r\n\r\n[cktmd]\r\nzhi=240\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("fanys", nullptr, nullptr, m_file.c_str()));
  EXPECT_EQ(contents(), "[cktmd]\r\nzhi=240\r\n");
  // Deleting what is not there changes nothing, and makes no file.
  ASSERT_TRUE(WritePrivateProfileStringA("none", "zhi", nullptr, m_file.c_str()));
  EXPECT_EQ(contents(), "[cktmd]\r\nzhi=240\r\n");
  const std::string other = (m_root / "other.ini").string();
  EXPECT_TRUE(WritePrivateProfileStringA("none", nullptr, nullptr, other.c_str()));
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(PrivateProfileTest, WritesKeepLinesTheyDoNotOwn) {
  put("; kept\n[s]\n; inside\nk=1\nnot a key\n");
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "2", m_file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("s", "new", "3", m_file.c_str()));
  EXPECT_EQ(contents(), "; kept\r\n[s]\r\n; inside\r\nk=2\r\nnew=3\r\nnot a key\r\n");
}

// What the file could not hold is refused, leaving the file as it was.
TEST_F(PrivateProfileTest, RefusesTextTheFileCannotHold) {
  put("[s]\nk=1\n");
  const char* bad[][3] = {
      {"s", "k", "two\nlines"}, {"s", "k", "cr\r"}, {"s\n", "k", "v"}, {"s]", "k", "v"}, {"s", "a=b", "v"},
  };
  for (const auto& c : bad) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c[0], c[1], c[2], m_file.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", m_file.c_str()));
  EXPECT_EQ(contents(), "[s]\nk=1\n");
}

// A write that cannot finish leaves the old file whole and no stray file beside it.
TEST_F(PrivateProfileTest, FailedWriteLeavesTheOldFile) {
  const std::string missing = (m_root / "no-folder" / "settings.ini").string();
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", missing.c_str()));
  EXPECT_FALSE(std::filesystem::exists(m_root / "no-folder"));

  put("[s]\nk=1\n");
  // A path that is a folder cannot be replaced by a file.
  std::filesystem::create_directory(m_root / "folder.ini");
  const std::string folder = (m_root / "folder.ini").string();
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", folder.c_str()));
  EXPECT_EQ(contents(), "[s]\nk=1\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_root)) ++entries;
  EXPECT_EQ(entries, 2);  // the file and the folder
}

// A file whose mode keeps the caller from writing it is not replaced, though its folder would let
// a new file in. (Root may write any file.)
TEST_F(PrivateProfileTest, AFileTheCallerMayNotWriteIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  put("[s]\nk=1\n");
  ::chmod(m_file.c_str(), 0440);
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "2", m_file.c_str()));
  EXPECT_EQ(contents(), "[s]\nk=1\n");
}

TEST_F(PrivateProfileTest, ReplacedFileKeepsItsPermissions) {
  put("[s]\nk=1\n");
  ::chmod(m_file.c_str(), 0640);
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "2", m_file.c_str()));
  struct stat info {};
  ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  const std::string fresh = (m_root / "fresh.ini").string();
  ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "2", fresh.c_str()));
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace win
