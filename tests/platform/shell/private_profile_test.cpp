#include "platform/shell/private_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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
    return get_from(m_file, app, key, fallback, size);
  }
  static std::string get_from(const std::string& file, const char* app, const char* key, const char* fallback = "",
                              DWORD size = 256) {
    std::vector<char> buffer(size, '#');
    const DWORD n = GetPrivateProfileStringA(app, key, fallback, buffer.data(), size, file.c_str());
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

// A file reached through symbolic links (as a set of dotfiles keeps its files) is written where
// the last link leads, with the new file made and renamed there: every link stays as it was, the
// file there keeps its mode, and no stray file is left in either folder. A link that leads to no
// file yet makes it there. Each link is (its path, what it holds); "{root}" is the case's folder.
TEST_F(PrivateProfileTest, AWriteThroughSymbolicLinksChangesTheFileTheyLeadToAndKeepsThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;
    // Where the last link leads, and whether a file is there before the write.
    std::string file;
    bool file_there;
  };
  const Case cases[] = {
      {"relative", {{"settings.ini", "dotfiles/settings.ini"}}, "dotfiles/settings.ini", true},
      {"absolute", {{"settings.ini", "{root}/dotfiles/settings.ini"}}, "dotfiles/settings.ini", true},
      {"chain",
       {{"settings.ini", "{root}/links/second.ini"}, {"links/second.ini", "../dotfiles/settings.ini"}},
       "dotfiles/settings.ini",
       true},
      {"dangling", {{"settings.ini", "dotfiles/settings.ini"}}, "dotfiles/settings.ini", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path root = m_root / c.name;
    std::filesystem::create_directories(root / "dotfiles");
    std::filesystem::create_directories(root / "links");
    const auto rooted = [&](std::string text) {
      if (const std::size_t at = text.find("{root}"); at != std::string::npos) text.replace(at, 6, root.string());
      return text;
    };
    for (const auto& [link, target] : c.links) std::filesystem::create_symlink(rooted(target), root / link);
    const std::filesystem::path file = root / c.file;
    if (c.file_there) {
      std::ofstream(file, std::ios::binary) << "[s]\nk=1\n";
      ::chmod(file.c_str(), 0640);
    }
    const std::string settings = (root / "settings.ini").string();

    ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "2", settings.c_str()));
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(root / link)) << link;
      EXPECT_EQ(std::filesystem::read_symlink(root / link).string(), rooted(target)) << link;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[s]\r\nk=2\r\n");
    EXPECT_EQ(get_from(settings, "s", "k"), "2");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.file_there ? 0640u : 0600u);
    for (const char* folder : {"", "dotfiles", "links"}) {
      for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".ini."), std::string::npos) << "a stray file " << entry.path();
      }
    }
  }
}

// A path that leads nowhere a file can be written is not replaced, and its links stay: links
// that loop, a last link into a folder that is not there (which is not made), a link to a pipe.
TEST_F(PrivateProfileTest, APathWhoseLinksLeadToNoFileIsNotReplaced) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;
  };
  const Case cases[] = {
      {"loop", {{"settings.ini", "other.ini"}, {"other.ini", "settings.ini"}}},
      {"into a missing folder", {{"settings.ini", "nowhere/settings.ini"}}},
      {"to a pipe", {{"settings.ini", "pipe"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path root = m_root / c.name;
    std::filesystem::create_directories(root);
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    for (const auto& [link, target] : c.links) std::filesystem::create_symlink(target, root / link);

    EXPECT_FALSE(detail::replace_file_atomically((root / "settings.ini").string(), "[s]\r\nk=2\r\n"));
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(root / link)) << link;
      EXPECT_EQ(std::filesystem::read_symlink(root / link).string(), target) << link;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(root / "pipe"));
    EXPECT_FALSE(std::filesystem::exists(root / "nowhere"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root)) ++entries;
    EXPECT_EQ(entries, static_cast<int>(c.links.size()) + 1) << "the links and the pipe, nothing more";
  }
}

// Runs `call` on a thread of its own and answers whether it returned within a few seconds. A call
// still waiting then for a writer at the pipe `pipe` (when given) is let go by a writer that
// comes and goes at once, so that the test ends; one that reads without end is left to run.
bool returns_at_once(const std::function<void()>& call, const std::filesystem::path& pipe) {
  auto returned = std::make_shared<std::atomic<bool>>(false);
  std::thread caller([call, returned] {
    call();
    *returned = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!*returned && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool in_time = *returned;
  if (!in_time && !pipe.empty()) {
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  if (*returned || !pipe.empty()) {
    caller.join();
  } else {
    caller.detach();
  }
  return in_time;
}

// A path that leads to something that is no file (a pipe, a device, a folder, directly or through
// a link) reads at once as a file that cannot be read, whose every value is the fallback, and is
// not written over: nothing waits for a pipe's writer, and nothing reads a device without end.
TEST_F(PrivateProfileTest, APathThatLeadsToNoFileReadsAtOnceAsUnreadableAndIsNotWrittenOver) {
  struct Case {
    const char* name;
    // What the settings file is made, given its path and the folder it is in; where a pipe is.
    std::function<std::filesystem::path(const std::filesystem::path&, const std::filesystem::path&)> make;
    std::filesystem::file_type type;
  };
  const auto pipe_at = [](const std::filesystem::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  };
  const Case cases[] = {
      {"a named pipe", [&](const auto& file, const auto&) { return pipe_at(file); }, std::filesystem::file_type::fifo},
      {"a link to a named pipe",
       [&](const auto& file, const auto& folder) {
         std::filesystem::create_symlink("pipe", file);
         return pipe_at(folder / "pipe");
       },
       std::filesystem::file_type::fifo},
      {"a link to /dev/zero",
       [](const auto& file, const auto&) {
         std::filesystem::create_symlink("/dev/zero", file);
         return std::filesystem::path();
       },
       std::filesystem::file_type::character},
      {"a folder",
       [](const auto& file, const auto&) {
         std::filesystem::create_directory(file);
         return std::filesystem::path();
       },
       std::filesystem::file_type::directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = m_root / c.name;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.ini";
    const std::filesystem::path pipe = c.make(file, folder);

    std::string value;
    DWORD read_error = 0;
    EXPECT_TRUE(returns_at_once(
        [&] {
          value = get_from(file.string(), "s", "k", "fallback");
          read_error = GetLastError();
        },
        pipe));
    EXPECT_EQ(value, "fallback");
    EXPECT_EQ(read_error, ERROR_ACCESS_DENIED);

    BOOL written = TRUE;
    DWORD write_error = 0;
    EXPECT_TRUE(returns_at_once(
        [&] {
          written = WritePrivateProfileStringA("s", "k", "v", file.c_str());
          write_error = GetLastError();
        },
        pipe));
    EXPECT_FALSE(written);
    EXPECT_EQ(write_error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(std::filesystem::status(file).type(), c.type) << "written over";
  }
}

}  // namespace
}  // namespace win
