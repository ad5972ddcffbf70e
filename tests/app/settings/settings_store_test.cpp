#include "app/program/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "tests/app/settings/settings_test_support.h"

namespace app {
namespace {

using testing::SettingsFolderTest;

class SettingsStoreTest : public SettingsFolderTest {
 protected:
  std::filesystem::path settings_path() const { return m_root / "vlsp.dll"; }
};

// A fresh system: no file, so every section reads empty and every reader takes its default.
TEST_F(SettingsStoreTest, FreshSystemReadsDefaults) {
  for (std::string_view section : {SETTING_AUTOSTART, SETTING_AUTO_HIDE, SETTING_STYLE, SETTING_DEVICE,
                                   SETTING_BACK_PICTURE, SETTING_WINDOW_WIDTH}) {
    EXPECT_EQ(read_setting(section), "") << section;
  }
  EXPECT_FALSE(read_setting_flag(SETTING_AUTO_HIDE));
  EXPECT_FALSE(background_is_picture());
  EXPECT_EQ(read_setting_number(BAR_WIDTH_SETTING), 4);
  EXPECT_EQ(read_setting_number(BAR_GAP_SETTING), 2);
  EXPECT_EQ(read_setting_number(STYLE_SETTING), 2);
  EXPECT_EQ(read_setting_number(OPACITY_SETTING), 240);
  EXPECT_EQ(read_setting_number(STRENGTH_SETTING), 1);
  EXPECT_FALSE(std::filesystem::exists(settings_path())) << "reading makes no file";
}

// A file without the section, or a section without the key, reads empty too.
TEST_F(SettingsStoreTest, MissingSectionOrKeyReadsEmpty) {
  put(settings_path(), "[fanys]\r\nother=5\r\n[cktmd]\r\nzhi=200\r\n");
  EXPECT_EQ(read_setting(SETTING_STYLE), "");
  EXPECT_EQ(read_setting(SETTING_TOPMOST), "");
  EXPECT_EQ(read_setting(SETTING_OPACITY), "200");
}

// A UTF-8 byte-order mark that an editor saved at the file's start is no part of the first line:
// the first section reads as it stands, and a write changes it there and keeps the mark.
TEST_F(SettingsStoreTest, AByteOrderMarkIsNoPartOfTheFirstSection) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string file;
    std::string style;
  };
  const Case cases[] = {
      {"CR LF lines", mark + "[fanys]\r\nzhi=5\r\n[cktmd]\r\nzhi=200\r\n", "5"},
      {"LF lines", mark + "[fanys]\nzhi=5\n[cktmd]\nzhi=200\n", "5"},
      {"spaces before the header", mark + "  [fanys]\r\nzhi=5\r\n[cktmd]\r\nzhi=200\r\n", "5"},
      {"a mark further in is text", "\r\n" + mark + "[fanys]\r\nzhi=5\r\n[cktmd]\r\nzhi=200\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(settings_path(), c.file);
    EXPECT_EQ(read_setting(SETTING_STYLE), c.style);
    EXPECT_EQ(read_setting(SETTING_OPACITY), "200");
  }
  put(settings_path(), mark + "[fanys]\r\nzhi=5\r\n[cktmd]\r\nzhi=200\r\n");
  ASSERT_TRUE(write_setting(SETTING_STYLE, "3"));
  EXPECT_EQ(contents(settings_path()), mark + "[fanys]\r\nzhi=3\r\n[cktmd]\r\nzhi=200\r\n");
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
}

// A settings file that is no file reads at once as none, so every setting is at its default; it
// is said once a spell, on standard error and through the notice, and never written over: a
// change is kept in use. A read that finds a file again ends the spell, and the next is said again.
TEST(SettingsStoreAlone, ASettingsFileThatIsNoFileReadsAsDefaultsIsSaidOnceAndIsNotWrittenOver) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::function<bool(const std::filesystem::path&)> unchanged;
  };
  const Case cases[] = {
      {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "inside"); },
       [](const std::filesystem::path& file) { return std::filesystem::is_directory(file / "inside"); }},
      {"a link to /dev/zero", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
       [](const std::filesystem::path& file) {
         return std::filesystem::is_symlink(file) && std::filesystem::read_symlink(file) == "/dev/zero";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char pattern[] = "/tmp/velmora-not-a-file-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path file = root / "vlsp.dll";
    const std::string path = file.string();
    c.make(file);
    {
      SettingsStore store(path);
      int notices = 0;
      store.set_unreadable_notice([&notices] { ++notices; });
      const std::string unreadable = "velmora: the settings file " + path + " cannot be read: the defaults are in use\n";

      ::testing::internal::CaptureStderr();
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(store.read(SETTING_STYLE), "");
      EXPECT_EQ(store.read_number(OPACITY_SETTING), 240);
      EXPECT_FALSE(store.read_flag(SETTING_TOPMOST));
      EXPECT_FALSE(store.write(SETTING_TOPMOST, SETTING_TRUE));
      EXPECT_TRUE(store.read_flag(SETTING_TOPMOST)) << "a change is in use all the same";
      EXPECT_FALSE(store.write_own_choice(SETTING_DEVICE, "1"));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
      const std::string told = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(told.substr(0, unreadable.size()), unreadable);
      EXPECT_EQ(told.find(unreadable, 1), std::string::npos) << "said once\n" << told;
      EXPECT_EQ(notices, 1);
      EXPECT_TRUE(c.unchanged(file)) << "written over";

      // A file again: read as it is; then no file again: said again.
      std::filesystem::remove_all(file);
      std::ofstream(file) << "[fanys]\nzhi=5\n";
      EXPECT_EQ(store.read(SETTING_STYLE), "5");
      std::filesystem::remove(file);
      c.make(file);
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(store.read(SETTING_STYLE), "");
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), unreadable);
      EXPECT_EQ(notices, 2);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
}

// Each write makes its section (and the file, the first time) with the one key "zhi", and leaves
// every other section as it was.
TEST_F(SettingsStoreTest, WritesGoBackToTheirOwnSection) {
  ASSERT_TRUE(write_setting(SETTING_STYLE, "5"));
  EXPECT_EQ(contents(settings_path()), "[fanys]\r\nzhi=5\r\n");
  ASSERT_TRUE(write_setting(SETTING_AUTO_HIDE, SETTING_TRUE));
  ASSERT_TRUE(write_setting(SETTING_STYLE, "3"));
  EXPECT_EQ(contents(settings_path()), "[fanys]\r\nzhi=3\r\n\r\n[sfkbyc]\r\nzhi=zhen\r\n");
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
  EXPECT_TRUE(read_setting_flag(SETTING_AUTO_HIDE));
  ASSERT_TRUE(write_setting(SETTING_AUTO_HIDE, SETTING_FALSE));
  EXPECT_FALSE(read_setting_flag(SETTING_AUTO_HIDE));
}

// Values come back exactly as written, whatever their length (up to the store's limit) or
// characters.
TEST_F(SettingsStoreTest, ValuesRoundTrip) {
  const std::vector<std::string> values = {
      "650",
      "",
      "/home/user/My Pictures/\xB1\xB3\xBE\xB0.png",  // a path with a space and code page 936 text
      std::string(1022, 'a'),
      std::string(1023, 'b'),  // exactly fills the first buffer
      std::string(1024, 'c'),
      std::string(5000, 'd'),
      "=equals=and;semicolons",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value.size());
    ASSERT_TRUE(write_setting(SETTING_BACK_PICTURE, value));
    EXPECT_EQ(read_setting(SETTING_BACK_PICTURE), value);
  }
}

// A value longer than any setting holds is read once and is a bad value: it reads as empty, so
// its reader takes the default, and one line on standard error names the setting. A value of
// megabytes costs no more than reading the file.
TEST_F(SettingsStoreTest, AValueBeyondTheLimitIsABadValueReadOnce) {
  struct Case {
    std::string_view section;
    std::size_t length;
    bool kept;
  };
  const Case cases[] = {
      {SETTING_BACK_PICTURE, SETTING_VALUE_LIMIT, true},
      {SETTING_BAR_WIDTH, SETTING_VALUE_LIMIT + 1, false},
      {SETTING_BAR_GAP, std::size_t{1} << 20, false},
      {SETTING_OPACITY, std::size_t{4} << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " of " + std::to_string(c.length) + " bytes");
    put(settings_path(), "[" + std::string(c.section) + "]\r\nzhi=" + std::string(c.length, '1') + "\r\n");
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    const std::string value = read_setting(c.section);
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(took, std::chrono::seconds(2));
    if (c.kept) {
      EXPECT_EQ(value.size(), c.length);
      EXPECT_EQ(told, "");
    } else {
      EXPECT_EQ(value, "");
      EXPECT_EQ(told, "velmora: the setting " + std::string(c.section) + " is longer than 65536 bytes: its default is used\n");
    }
  }
  // Each reader takes its default.
  EXPECT_EQ(read_setting_number(OPACITY_SETTING), 240);
}

// A number out of its range is told on standard error once a run, with the text it holds.
TEST_F(SettingsStoreTest, ANumberOutOfRangeIsToldOnceNamingTheSetting) {
  ASSERT_TRUE(write_setting(SETTING_BAR_GAP, "1000"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(read_setting_number(BAR_GAP_SETTING), 2);
  EXPECT_EQ(read_setting_number(BAR_GAP_SETTING), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velmora: the setting zhuxingjiange = \"1000\" is outside 1..64: its default is used\n");
}

// What the file cannot hold is refused and the old value kept; a write with no settings folder
// writes nothing, and its change is in use (kept by the store until a write can be made).
TEST_F(SettingsStoreTest, FailedWritesAreReportedAndLoseNothing) {
  ASSERT_TRUE(write_setting(SETTING_BACK_PICTURE, "/old.png"));
  EXPECT_FALSE(write_setting(SETTING_BACK_PICTURE, "two\nlines"));
  EXPECT_FALSE(write_setting(SETTING_BACK_PICTURE, std::string("nul\0byte", 8)));
  EXPECT_EQ(read_setting(SETTING_BACK_PICTURE), "/old.png");

  put(m_root / "not a folder", "a file where the settings folder should be");
  program().constants.settings_file = (m_root / "not a folder" / "vlsp.dll").string();
  EXPECT_FALSE(write_setting(SETTING_STYLE, "3"));
  EXPECT_EQ(contents(m_root / "not a folder"), "a file where the settings folder should be");
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
  program().constants.settings_file.clear();
  EXPECT_FALSE(write_setting(SETTING_STYLE, "4"));
  EXPECT_EQ(read_setting(SETTING_STYLE), "4");
}

// Only "2" is a picture background; anything else means a colour.
TEST_F(SettingsStoreTest, OnlyTwoIsAPictureBackground) {
  const std::pair<const char*, bool> cases[] = {{"", false}, {"1", false}, {"x", false},
                                                {"2", true},  {"02", false}, {" 2", true}};
  for (const auto& [value, picture] : cases) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(write_setting(SETTING_BACK_KIND, value));
    EXPECT_EQ(background_is_picture(), picture);
  }
}

// Numbers are read as decimal text; empty text, text that is not a number (0) and values outside
// the reader's range give the default, so no value in the file can divide by zero or hide the
// window for good.
TEST_F(SettingsStoreTest, CheckedNumbersFallBackToTheirDefaults) {
  struct Case {
    const NumberSetting& setting;
    const char* stored;
    std::int32_t expected;
  };
  const Case cases[] = {
      {BAR_WIDTH_SETTING, "", 4},       {BAR_WIDTH_SETTING, "7", 7},        {BAR_WIDTH_SETTING, "1", 1},
      {BAR_WIDTH_SETTING, "0", 4},      {BAR_WIDTH_SETTING, "-3", 4},       {BAR_WIDTH_SETTING, "wide", 4},
      {BAR_WIDTH_SETTING, "40", 40},    {BAR_WIDTH_SETTING, "12px", 12},    {BAR_GAP_SETTING, "0", 2},
      {BAR_GAP_SETTING, "5", 5},        {BAR_GAP_SETTING, "-1", 2},         {STYLE_SETTING, "0", 2},
      {STYLE_SETTING, "1", 1},          {STYLE_SETTING, "6", 6},            {STYLE_SETTING, "7", 2},
      {STYLE_SETTING, "x", 2},          {OPACITY_SETTING, "0", 0},          {OPACITY_SETTING, "255", 255},
      {OPACITY_SETTING, "256", 240},    {OPACITY_SETTING, "-1", 240},       {STRENGTH_SETTING, "0", 1},
      {STRENGTH_SETTING, "50", 50},     {STRENGTH_SETTING, "-5", 1},        {STRENGTH_SETTING, "99999999999", 1},
      {BAR_WIDTH_SETTING, "64", 64},    {BAR_WIDTH_SETTING, "65", 4},       {BAR_GAP_SETTING, "64", 64},
      {BAR_GAP_SETTING, "65", 2},       {STRENGTH_SETTING, "100", 100},     {STRENGTH_SETTING, "101", 1},
      // Beyond what the window can show, and a sum of the two would overflow.
      {BAR_WIDTH_SETTING, "2147483647", 4}, {BAR_GAP_SETTING, "2147483647", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting.section) + "=" + c.stored);
    ASSERT_TRUE(write_setting(c.setting.section, c.stored));
    EXPECT_EQ(read_setting_number(c.setting), c.expected);
  }
}

// The store is an object over one file and needs nothing of the program: two stores over two files
// keep their settings apart, each with its checks, and the file is its owner's text, so a path set
// after the store is made (as start-up sets the program's) is the one it reads and writes.
TEST(SettingsStoreAlone, ReadsAndWritesItsOwnFileWithoutTheProgram) {
  char pattern[] = "/tmp/velmora-store-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path root = pattern;
  const std::string first_file = (root / "first.ini").string();
  const std::string second_file = (root / "second.ini").string();
  const SettingsStore first(first_file);
  const SettingsStore second(second_file);

  ASSERT_TRUE(first.write(SETTING_STYLE, "5"));
  ASSERT_TRUE(first.write(SETTING_TOPMOST, SETTING_TRUE));
  ASSERT_TRUE(first.write(SETTING_BACK_KIND, BACKGROUND_PICTURE));
  ASSERT_TRUE(second.write(SETTING_STYLE, "x"));
  EXPECT_EQ(first.read(SETTING_STYLE), "5");
  EXPECT_EQ(first.read_number(STYLE_SETTING), 5);
  EXPECT_TRUE(first.read_flag(SETTING_TOPMOST));
  EXPECT_TRUE(first.background_is_picture());
  EXPECT_EQ(second.read(SETTING_STYLE), "x");
  EXPECT_EQ(second.read_number(STYLE_SETTING), 2) << "no number: the default";
  EXPECT_FALSE(second.read_flag(SETTING_TOPMOST));
  EXPECT_FALSE(second.background_is_picture());

  std::string later;
  const SettingsStore late(later);
  EXPECT_FALSE(late.write(SETTING_STYLE, "3")) << "no settings folder yet";
  EXPECT_EQ(late.read(SETTING_STYLE), "3") << "in use, kept for a write that can be made";
  later = (root / "later.ini").string();
  EXPECT_TRUE(late.write(SETTING_STYLE, "3"));
  EXPECT_EQ(late.read_number(STYLE_SETTING), 3);
  EXPECT_TRUE(std::filesystem::exists(later));

  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

// A file where the folder should be; a folder where the file should be.
void put_file(const std::filesystem::path& path) {
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "not a folder";
}
void put_folder(const std::filesystem::path& path) {
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path / "not a file");
}
void take_away(const std::filesystem::path& path) { std::filesystem::remove_all(path); }
// No room for the settings file: it has grown (by a long comment, which every write keeps) past
// what the process may write in a file, so a new file runs out of room part way, as on a full disk
// (the write fails where it would have failed for want of space). Room again lifts the limit.
rlimit& file_size_limit_before() {
  static rlimit before = [] {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    return limit;
  }();
  return before;
}
void no_room(const std::filesystem::path& file) {
  file_size_limit_before();
  std::ofstream(file, std::ios::binary | std::ios::app) << "; " << std::string(std::size_t{1} << 16, 'x') << "\r\n";
  // Past the limit a write fails (EFBIG) instead of the process being stopped.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = file_size_limit_before();
  limit.rlim_cur = std::size_t{1} << 15;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}
void room_again() { ::setrlimit(RLIMIT_FSIZE, &file_size_limit_before()); }

// Each way the settings cannot be written, on a store of its own over a settings folder like the
// program's (in its configuration folder). Each is set up so that it stops a write by anyone, root
// too (a file or a folder where the other should be, a file past the room there is). A failing write is said once a spell, on
// standard error and through the notice, until a write succeeds; then a failure is said again.
struct WriteFailureCase {
  const char* name;
  // What stops the writes, given the configuration folder.
  std::function<void(const std::filesystem::path&)> spoil;
  // What undoes it.
  std::function<void(const std::filesystem::path&)> mend;
  // The reason the line on standard error gives, with "{file}" and "{folder}" standing for the
  // settings file's and folder's paths.
  std::string reason;
};

class SettingsWriteFailureTest : public ::testing::TestWithParam<WriteFailureCase> {
 protected:
  SettingsWriteFailureTest() {
    char pattern[] = "/tmp/velmora-write-XXXXXX";
    if (::mkdtemp(pattern)) m_root = pattern;
    m_folder = m_root / "config" / "tarnwell" / u8"Velmora频谱";
    m_file = win::utf8_to_ansi((m_folder / "vlsp.dll").string());
    m_store.set_failure_notice([this] { ++m_notices; });
    // The store's tries run on the display back end's timers: it is chosen, and says which on
    // standard error, before a test reads what the store says there.
    (void)display::backend();
  }
  ~SettingsWriteFailureTest() override {
    room_again();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  // Why a write fails, as the store says it.
  std::string reason() const {
    std::string reason = GetParam().reason;
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"{file}", (m_folder / "vlsp.dll").string()},
                                     std::pair<std::string, std::string>{"{folder}", m_folder.string()}}) {
      if (const std::size_t at = reason.find(name); at != std::string::npos) reason.replace(at, name.size(), path);
    }
    return reason;
  }
  // The line with which a failing spell begins.
  std::string said(const std::string& section) const {
    return "velmora: the setting " + section + " cannot be stored: " + reason() +
           "; changed settings stay in use and are stored as soon as the file can be written\n";
  }

  std::filesystem::path m_root;
  std::filesystem::path m_folder;
  std::string m_file;
  SettingsStore m_store{m_file};
  int m_notices = 0;
};

TEST_P(SettingsWriteFailureTest, IsSaidOnceASpell) {
  ASSERT_FALSE(m_root.empty());
  ASSERT_TRUE(m_store.write(SETTING_STYLE, "5"));
  GetParam().spoil(m_root / "config");

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "3"));
  EXPECT_FALSE(m_store.write(SETTING_TOPMOST, SETTING_TRUE));
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "4"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), said("fanys")) << "said once for the three";
  EXPECT_EQ(m_notices, 1);

  GetParam().mend(m_root / "config");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(m_store.write(SETTING_STYLE, "6")) << "a write that can be made is made, its folder made again";
  EXPECT_EQ(m_store.read(SETTING_STYLE), "6");
  GetParam().spoil(m_root / "config");
  EXPECT_FALSE(m_store.write(SETTING_OPACITY, "100"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), said("cktmd")) << "a new spell is said again";
  EXPECT_EQ(m_notices, 2);
}

// The changes made while the settings cannot be written stay in use: the store reads them in
// place of the file's values. The first write that succeeds again stores every one of them, each
// with its last text, so the file then holds what is in use; a setting not changed meanwhile keeps
// what the file holds (all of it where there was no room for a larger file; nothing where the
// spoiling took the file away).
TEST_P(SettingsWriteFailureTest, ChangesMadeInASpellAreStoredOnceAWriteSucceedsAgain) {
  ASSERT_FALSE(m_root.empty());
  ASSERT_TRUE(m_store.write(SETTING_STYLE, "5"));
  ASSERT_TRUE(m_store.write(SETTING_WINDOW_WIDTH, "700"));
  GetParam().spoil(m_root / "config");
  // A store of its own over the same file reads the file alone.
  const SettingsStore file_alone(m_file);
  const std::string width_in_file = file_alone.read(SETTING_WINDOW_WIDTH);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_TOPMOST, SETTING_TRUE));
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "3"));
  EXPECT_FALSE(m_store.write(SETTING_OPACITY, "100"));
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "4"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(m_store.read_flag(SETTING_TOPMOST)) << "in use";
  EXPECT_EQ(m_store.read_number(STYLE_SETTING), 4);
  EXPECT_EQ(m_store.read_number(OPACITY_SETTING), 100);
  EXPECT_EQ(m_store.read(SETTING_WINDOW_WIDTH), width_in_file);

  GetParam().mend(m_root / "config");
  ASSERT_TRUE(m_store.write(SETTING_AUTO_HIDE, SETTING_TRUE));
  const std::pair<std::string_view, std::string> in_use[] = {
      {SETTING_TOPMOST, std::string(SETTING_TRUE)}, {SETTING_STYLE, "4"}, {SETTING_OPACITY, "100"},
      {SETTING_AUTO_HIDE, std::string(SETTING_TRUE)}, {SETTING_WINDOW_WIDTH, width_in_file}};
  for (const auto& [section, text] : in_use) {
    EXPECT_EQ(file_alone.read(section), text) << section << " in the file";
    EXPECT_EQ(m_store.read(section), text) << section << " in use";
  }

  // The spell is over: the next failure is said again, and a change that could not be written
  // waits for the next write that can.
  GetParam().spoil(m_root / "config");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_BAR_GAP, "9"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), said("zhuxingjiange"));
  GetParam().mend(m_root / "config");
  ASSERT_TRUE(m_store.write(SETTING_BAR_WIDTH, "8"));
  EXPECT_EQ(file_alone.read(SETTING_BAR_GAP), "9");
  EXPECT_EQ(m_notices, 2);
}

// Writing works again while nothing more is changed: the store's own tries store the kept
// changes, on the program's clock, and end the failing spell; the tries that fail before say
// nothing more.
TEST_P(SettingsWriteFailureTest, KeptChangesAreStoredByTheStoresOwnTryOnceWritingWorksAgain) {
  ASSERT_FALSE(m_root.empty());
  win::use_virtual_clock();
  ASSERT_TRUE(m_store.write(SETTING_STYLE, "5"));
  GetParam().spoil(m_root / "config");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_TOPMOST, SETTING_TRUE));
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "3"));
  display::headless::run_for(3 * SETTINGS_RETRY_INTERVAL_MS);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), said("zzzq")) << "the failing tries say nothing";

  GetParam().mend(m_root / "config");
  display::headless::run_for(SETTINGS_RETRY_INTERVAL_MS);
  const SettingsStore file_alone(m_file);
  EXPECT_EQ(file_alone.read(SETTING_TOPMOST), SETTING_TRUE);
  EXPECT_EQ(file_alone.read(SETTING_STYLE), "3");

  // The spell is over: the next failure is said again.
  GetParam().spoil(m_root / "config");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_OPACITY, "100"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), said("cktmd"));
  EXPECT_EQ(m_notices, 2);
}

// The program's end stores what the store keeps, with no try before it; what it still cannot
// store is said on standard error, one line a setting with the change lost.
TEST_P(SettingsWriteFailureTest, TheEndStoresTheKeptChangesAndSaysEachOneItCannot) {
  ASSERT_FALSE(m_root.empty());
  ASSERT_TRUE(m_store.write(SETTING_STYLE, "5"));
  GetParam().spoil(m_root / "config");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_TOPMOST, SETTING_TRUE));
  ::testing::internal::GetCapturedStderr();
  GetParam().mend(m_root / "config");
  ::testing::internal::CaptureStderr();
  m_store.store_at_end();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const SettingsStore file_alone(m_file);
  EXPECT_EQ(file_alone.read(SETTING_TOPMOST), SETTING_TRUE);

  GetParam().spoil(m_root / "config");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "3"));
  EXPECT_FALSE(m_store.write(SETTING_OPACITY, "100"));
  EXPECT_FALSE(m_store.write(SETTING_STYLE, "4"));
  ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  m_store.store_at_end();
  const std::string lost = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lost, "velmora: the setting fanys is not stored at the end: " + reason() +
                      "; its change to \"4\" is lost\n"
                      "velmora: the setting cktmd is not stored at the end: " +
                      reason() + "; its change to \"100\" is lost\n");
}

std::filesystem::path settings_folder_in(const std::filesystem::path& config) {
  return config / "tarnwell" / u8"Velmora频谱";
}

INSTANTIATE_TEST_SUITE_P(
    EachForm, SettingsWriteFailureTest,
    ::testing::Values(
        WriteFailureCase{"UnwritableFile",
                         [](const std::filesystem::path& config) { put_folder(settings_folder_in(config) / "vlsp.dll"); },
                         [](const std::filesystem::path& config) { take_away(settings_folder_in(config) / "vlsp.dll"); },
                         "{file} cannot be written"},
        WriteFailureCase{"UnwritableFolder",
                         [](const std::filesystem::path& config) { put_file(settings_folder_in(config)); },
                         [](const std::filesystem::path& config) { take_away(settings_folder_in(config)); },
                         "its folder {folder}/ cannot be made"},
        WriteFailureCase{"UnwritableConfigurationFolder", [](const std::filesystem::path& config) { put_file(config); },
                         [](const std::filesystem::path& config) { take_away(config); },
                         "its folder {folder}/ cannot be made"},
        WriteFailureCase{"NoRoomForTheFile",
                         [](const std::filesystem::path& config) { no_room(settings_folder_in(config) / "vlsp.dll"); },
                         [](const std::filesystem::path&) { room_again(); }, "{file} cannot be written"}),
    [](const ::testing::TestParamInfo<WriteFailureCase>& each) { return std::string(each.param.name); });

// The settings folder removed while the program runs is made again by the next write, and the
// setting is stored there, with nothing said.
TEST_F(SettingsStoreTest, AFolderRemovedMeanwhileIsMadeAgainByTheNextWrite) {
  const std::filesystem::path folder = m_root / "tarnwell" / u8"Velmora频谱";
  program().constants.settings_file = win::utf8_to_ansi((folder / "vlsp.dll").string());
  ASSERT_TRUE(write_setting(SETTING_STYLE, "5"));
  std::filesystem::remove_all(m_root / "tarnwell");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(write_setting(SETTING_TOPMOST, SETTING_TRUE));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(contents(folder / "vlsp.dll"), "[zzzq]\r\nzhi=zhen\r\n");
}

// A settings file that is a symbolic link into a set of dotfiles stays a link: each change goes to
// the file it leads to, which keeps what it held; the settings folder holds the link alone.
TEST_F(SettingsStoreTest, ASettingsFileThatIsALinkIsWrittenWhereItLeads) {
  const std::filesystem::path folder = m_root / "tarnwell" / u8"Velmora频谱";
  const std::filesystem::path dotfile = m_root / "dotfiles" / "vlsp.dll";
  put(dotfile, "[fanys]\r\nzhi=5\r\n");
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink("../../dotfiles/vlsp.dll", folder / "vlsp.dll");
  program().constants.settings_file = win::utf8_to_ansi((folder / "vlsp.dll").string());

  ASSERT_TRUE(write_setting(SETTING_TOPMOST, SETTING_TRUE));
  ASSERT_TRUE(write_setting(SETTING_STYLE, "3"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "vlsp.dll"));
  EXPECT_EQ(contents(dotfile), "[fanys]\r\nzhi=3\r\n\r\n[zzzq]\r\nzhi=zhen\r\n");
  EXPECT_TRUE(read_setting_flag(SETTING_TOPMOST));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1) << "the link alone";
}

// With no settings folder at all, the first write says so, once.
TEST(SettingsStoreAlone, WritesWithNoSettingsFolderAreSaidOnce) {
  const std::string none;
  SettingsStore store(none);
  int notices = 0;
  store.set_failure_notice([&notices] { ++notices; });
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.write(SETTING_STYLE, "3"));
  EXPECT_FALSE(store.write(SETTING_OPACITY, "100"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velmora: the setting fanys cannot be stored: there is no settings folder; changed settings stay in use "
            "and are stored as soon as the file can be written\n");
  EXPECT_EQ(notices, 1);
}

// The autostart entry's Exec value: one argument in double quotes, with the escapes a desktop entry
// needs (quoting first, then the string escapes of a value on top).
TEST(DesktopExecValue, QuotesAndEscapesTheProgramPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/velmora", R"("/usr/bin/velmora")"},
      {"/opt/my app/velmora", R"("/opt/my app/velmora")"},
      {"/opt/a\"b", R"("/opt/a\\"b")"},
      {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
      {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
      {"/opt/100%/v", R"("/opt/100%%/v")"},
      {"/opt/it's;&|<>()*?#~", R"("/opt/it's;&|<>()*?#~")"},
      {"/opt/line\nbreak", R"("/opt/line\nbreak")"},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(desktop_exec_value(path), expected);
  }
}

class AutostartTest : public SettingsFolderTest {
 protected:
  static constexpr const char* kTitle = "Velmora频谱";  // the product title
  std::filesystem::path autostart_folder() const { return m_root / "config" / "autostart"; }
  std::filesystem::path entry() const { return autostart_folder() / u8"Velmora频谱.desktop"; }
  int entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(autostart_folder())) ++n;
    return n;
  }
};

// On writes one entry that runs this program (replacing itself when switched on again); off
// removes it, and off with no entry is success with nothing changed.
TEST_F(AutostartTest, OnTwiceLeavesOneEntryAndOffRemovesIt) {
  ASSERT_EQ(autostart_entry_path(kTitle), entry().string());
  ASSERT_TRUE(set_autostart(true, kTitle));
  const std::string first = contents(entry());
  const std::string program_path = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(first,
            "[Desktop Entry]\nType=Application\nName=" + std::string(reinterpret_cast<const char*>(u8"Velmora频谱")) +
                "\nExec=" + desktop_exec_value(program_path) + "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
  ASSERT_TRUE(set_autostart(true, kTitle));
  EXPECT_EQ(entries(), 1);
  EXPECT_EQ(contents(entry()), first);

  ASSERT_TRUE(set_autostart(false, kTitle));
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_TRUE(set_autostart(false, kTitle));
  EXPECT_EQ(entries(), 0);
}

// With XDG_CONFIG_HOME unset, the entry goes under ~/.config.
TEST_F(AutostartTest, FallsBackToTheHomeConfigFolder) {
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", (m_root / "home").c_str(), 1);
  ASSERT_TRUE(set_autostart(true, kTitle));
  EXPECT_TRUE(std::filesystem::exists(m_root / "home" / ".config" / "autostart" / u8"Velmora频谱.desktop"));
}

// An entry that cannot be written or removed is reported, so the caller keeps its flag as it was.
TEST_F(AutostartTest, FailuresAreReported) {
  put(autostart_folder(), "a file where the folder should be");
  EXPECT_FALSE(set_autostart(true, kTitle));

  std::filesystem::remove(autostart_folder());
  std::filesystem::create_directories(entry() / "not empty");  // cannot be removed as a file
  EXPECT_FALSE(set_autostart(false, kTitle));
  EXPECT_FALSE(set_autostart(true, kTitle));

  EXPECT_FALSE(set_autostart(true, ""));
  EXPECT_FALSE(set_autostart(true, "../escape"));
}

}  // namespace
}  // namespace app
