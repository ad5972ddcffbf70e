/*
 * Checks the INI store: parsing CR LF text into ordered sections and entries, querying and
 * changing them, serialising them, and moving them to and from files. Values are held in stored
 * form, with a CR LF written as {\r\n}: write_text escapes, read_text unescapes, while parse,
 * serialise and the entry queries work on the stored form. A parse or load that finds no lines
 * answers 0 and keeps the old content. The remembered file name links load_file, save_file and the
 * destructor, which saves to that file.
 */
#include "toolkit/core/ini_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/win/codepage.h"

namespace toolkit {
namespace {

// Copies byte for byte with no conversion, so that code-page bytes and a byte-order mark reach the
// parser as written.
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A file under the test's temporary folder, removed at the end.
class TempFile {
 public:
  // The process id keeps parallel runs apart, and removing a leftover at the start lets a test
  // rely on the file being absent.
  explicit TempFile(const std::string& name)
      : m_path(::testing::TempDir() + "ini_store_" + std::to_string(::getpid()) + "_" + name) {
    std::remove(m_path.c_str());
  }
  ~TempFile() { std::remove(m_path.c_str()); }
  const std::string& path() const { return m_path; }
  // A missing file also gives an empty string, so an empty result can mean either no file or a
  // file without content.
  std::string contents() const {
    std::ifstream in(m_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The temporary stream closes at the end of the statement, so the text is in the file when the
  // call returns.
  void write(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }

 private:
  std::string m_path;
};

TEST(IniStoreParse, LinesToSectionsAndBack) {
  // Each text goes into a fresh store and is written out again; the difference between text and
  // serialised is what the parser drops or normalises.
  struct Case {
    const char* name;
    std::string text;
    std::string serialised;
  };
  // A repeated key changes its entry in place, so a=e stays ahead of c=d. A semicolon starts no
  // comment: "; c" goes because it has no =, while ;k=v is kept under the key ";k". A section name
  // is cut by dropping the first and last byte, so "[x" leaves an empty name and q=1 after it is
  // lost. The line is trimmed before the split at =, hence "a = b " becomes the key "a" with the
  // value " b".
  const Case cases[] = {
      {"merged sections, last value wins in the first place", "[s]\r\na=b\r\n[s]\r\nc=d\r\na=e\r\n",
       "[s]\r\na=e\r\nc=d\r\n"},
      {"key line before any section", "a=1\r\n[s]\r\nb=2", "[s]\r\nb=2\r\n"},
      {"lines without = or with an empty key", "[s]\r\njunk\r\n=v\r\n ; c\r\n;k=v\r\n", "[s]\r\n;k=v\r\n"},
      {"trimmed line and key, value kept from after =", "  [s]  \r\n  a = b \r\n", "[s]\r\na= b\r\n"},
      {"full-width spaces trimmed, tabs kept", "\xA1\xA1[s]\xA1\xA1\r\n\tk=v\r\n", "[s]\r\n\tk=v\r\n"},
      {"section name between first and last byte", "[ a ]\r\nk=v\r\n[x\r\nq=1\r\n", "[ a ]\r\nk=v\r\n"},
      {"names are case-sensitive", "[F]\r\nk=1\r\n[f]\r\nK=2\r\n", "[F]\r\nk=1\r\n[f]\r\nK=2\r\n"},
      {"no CR LF: one line", "[s]\na=b", ""},
      {"escaped line break stays escaped", "[s]\r\nk=x{\\r\\n}y\r\n", "[s]\r\nk=x{\\r\\n}y\r\n"},
      {"a section line alone makes no section", "[empty]\r\n\r\n[s]\r\nk=v", "[s]\r\nk=v\r\n"},
  };
  for (const Case& c : cases) {
    IniStore store;
    EXPECT_EQ(store.parse(bytes_of(c.text)), 1) << c.name;
    EXPECT_EQ(text_of(store.serialise()), c.serialised) << c.name;
  }
}

TEST(IniStoreParse, ALoneOpeningBracketNamesNoSection) {
  // "[" alone would cut a name of negative length; it makes the current section empty instead,
  // so the keys after it are dropped like keys before any section.
  IniStore store;
  ASSERT_EQ(store.parse(bytes_of("[s]\r\na=1\r\n[\r\nb=2\r\n[t]\r\nc=3\r\n")), 1);
  EXPECT_EQ(text_of(store.serialise()), "[s]\r\na=1\r\n[t]\r\nc=3\r\n");
  ASSERT_EQ(store.parse(bytes_of("[")), 1);
  EXPECT_EQ(store.count(), 0);
  // Trimming leaves a lone bracket here too, so k=v has no section to go to.
  ASSERT_EQ(store.parse(bytes_of("  [  \r\nk=v")), 1);
  EXPECT_EQ(store.count(), 0);
}

TEST(IniStoreParse, NoLinesKeepTheStore) {
  IniStore store;
  // Content put in first makes it visible whether a parse kept the store or replaced it.
  store.write_text("s", "k", "v");
  EXPECT_EQ(store.parse({}), 0);
  EXPECT_EQ(store.read_text("s", "k"), "v");
  EXPECT_EQ(store.parse(bytes_of("\r\n")), 1);  // a line, though empty: the store is replaced
  EXPECT_EQ(store.count(), 0);
  // A byte-order mark makes the first line neither a section nor a key line.
  EXPECT_EQ(store.parse(bytes_of("\xEF\xBB\xBF[s]\r\nk=v\r\n[t]\r\nk=w")), 1);
  EXPECT_EQ(text_of(store.serialise()), "[t]\r\nk=w\r\n");
  EXPECT_EQ(store.forward(bytes_of("[u]\r\nk=1")), 1);
  EXPECT_EQ(store.read_text("u", "k"), "1");
}

TEST(IniStoreValues, LineBreaksInValues) {
  IniStore store;
  std::string value = "x\r\ny";
  EXPECT_EQ(store.write_text("s", "k", value), 1);
  EXPECT_EQ(value, "x{\\r\\n}y");  // the caller's text is escaped too
  EXPECT_EQ(text_of(store.serialise()), "[s]\r\nk=x{\\r\\n}y\r\n");
  EXPECT_EQ(store.read_text("s", "k"), "x\r\ny");
  // Parsed text is taken as already escaped; the reader turns back each mark, including one at the
  // very end of the value.
  ASSERT_EQ(store.parse(bytes_of("[s]\r\nk=a{\\r\\n}b{\\r\\n}\r\n")), 1);
  EXPECT_EQ(store.read_text("s", "k"), "a\r\nb\r\n");
  // A lone CR or LF is not escaped.
  store.write_text("s", "lone", "a\rb\nc");
  EXPECT_EQ(store.read_text("s", "lone"), "a\rb\nc");
  // Only the middle CR LF pair is replaced; the CR before it and the LF after it stay as they are.
  EXPECT_EQ(IniStore::escape_value("\r\r\n\n"), "\r{\\r\\n}\n");
  EXPECT_EQ(IniStore::unescape_value("{\\r\\n}{\\r\\n}"), "\r\n\r\n");
}

TEST(IniStoreValues, WritingRefusesEmptyNamesAndKeepsOneEntryPerKey) {
  IniStore store;
  // A refused write must not leave an empty section behind, which the has_sections check below
  // confirms.
  EXPECT_EQ(store.write_text("s", "", "v"), 0);
  EXPECT_EQ(store.write_text("", "k", "v"), 0);
  EXPECT_EQ(store.has_sections(), 0);
  EXPECT_EQ(store.write_text("s", "a", "1"), 1);
  EXPECT_EQ(store.write_text("s", "b", "2"), 1);
  EXPECT_EQ(store.write_text("s", "a", "3"), 1);
  EXPECT_EQ(store.write_text("t", "a", "4"), 1);
  // The rewritten a keeps its place before b, and the a of section t is an entry of its own.
  EXPECT_EQ(text_of(store.serialise()), "[s]\r\na=3\r\nb=2\r\n[t]\r\na=4\r\n");
  EXPECT_EQ(store.has_sections(), 1);
  EXPECT_EQ(store.read_text("s", "missing", "dflt"), "dflt");
  EXPECT_EQ(store.read_text("S", "a", "dflt"), "dflt");
  EXPECT_EQ(store.read_text("", "a", "dflt"), "dflt");
}

TEST(IniStoreValues, NumbersAndTruthValues) {
  // The two readers judge the same text differently: read_bool accepts exactly "1" or 真, so " 1"
  // is the number 1 but not true.
  struct Case {
    std::string value;
    std::int32_t number;
    std::int32_t truth;
  };
  // The number at the start counts and the rest is ignored: "1.5e2x" is 1.5 * 100 = 150 with the x
  // dropped. Fractions are cut towards zero, so "-3.9" gives -3, and text without a leading number
  // gives 0.
  const Case cases[] = {
      {"１２ab", 12, 0},  // full-width digits
      {"abc", 0, 0},
      {"-3.9", -3, 0},
      {" 42", 42, 0},
      {"1", 1, 1},
      {"真", 0, 1},
      {"true", 0, 0},
      {"2", 2, 0},
      {" 1", 1, 0},
      {"1.5e2x", 150, 0},
      {"+7", 7, 0},
      {"－５", -5, 0},
      {"99999999999", 2147483647, 0},  // held within 32 bits
  };
  IniStore store;
  for (const Case& c : cases) {
    store.write_text("s", "k", c.value);
    EXPECT_EQ(store.read_number("s", "k"), c.number) << c.value;
    EXPECT_EQ(store.read_bool("s", "k"), c.truth) << c.value;
  }
  EXPECT_EQ(store.read_number("s", "none", -8), -8);
  // The fallback comes back untouched, even a 5 that is neither 0 nor 1.
  EXPECT_EQ(store.read_bool("s", "none", 5), 5);
}

TEST(IniStoreValues, LastNumberIsTheKeyReadAsANumber) {
  IniStore store;
  store.write_text("s", "7", "x");
  // Writing under the key "7" does not set the number; the typed readers below do.
  EXPECT_EQ(store.last_number(), 0);
  store.read_number("s", "7");
  EXPECT_EQ(store.last_number(), 7);
  store.read_bool("none", "12");  // set whether or not the key exists
  EXPECT_EQ(store.last_number(), 12);
  store.read_text("s", "7");
  EXPECT_EQ(store.last_number(), 12);  // the text reader leaves it alone
  // The file reader sets it as well, and a key without digits resets it to 0.
  store.read_file_value("s", "key");
  EXPECT_EQ(store.last_number(), 0);
}

TEST(IniStoreQueries, CountsKeysAndRemoval) {
  IniStore store;
  ASSERT_EQ(store.parse(bytes_of("[a]\r\n1=x\r\n2=y\r\n[b]\r\n 30 =x\r\nk=z{\\r\\n}\r\n")), 1);
  // The vectors in this test start with a stale item to show whether a call replaces the content
  // or adds to it.
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(store.all_sections(&names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(store.all_sections(), 2);
  EXPECT_EQ(store.count(), 2);
  // With a name alone, count() answers whether the section exists, hence 1 for two entries; with a
  // vector it answers the number of entries.
  EXPECT_EQ(store.count("a"), 1);
  EXPECT_EQ(store.count("c"), 0);
  std::vector<IniEntry> entries{{"stale", ""}};
  EXPECT_EQ(store.count("b", entries), 2);
  EXPECT_EQ(entries, (std::vector<IniEntry>{{"30", "x"}, {"k", "z{\\r\\n}"}}));  // values as stored
  EXPECT_EQ(store.count("c", entries), 0);
  EXPECT_TRUE(entries.empty());

  std::vector<std::string> keys{"stale"};
  // An empty section name returns before the output is touched, unlike count() above, which
  // empties the vector for an unknown section.
  EXPECT_EQ(store.section_keys("", keys), 0);
  EXPECT_EQ(keys, (std::vector<std::string>{"stale"}));  // left alone
  EXPECT_EQ(store.section_keys("a", keys), 2);
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "2"}));
  std::vector<std::int32_t> numbers;
  EXPECT_EQ(store.section_key_numbers("b", numbers), 2);
  // The key "k" becomes 0, so the numbers alone can't tell a key that is no number from a key "0".
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{30, 0}));
  EXPECT_EQ(store.has_section("b"), 1);
  EXPECT_EQ(store.has_section("B"), 0);
  EXPECT_EQ(store.key_of_value("a", "y"), "2");
  EXPECT_EQ(store.key_of_value("b", "z{\\r\\n}"), "k");  // compared in stored form
  EXPECT_EQ(store.key_of_value("b", "z\r\n"), "");

  // Only the empty section name is refused here. A missing key or section still answers 1, so that
  // answer does not prove that something was removed.
  EXPECT_EQ(store.remove(""), 0);
  EXPECT_EQ(store.remove("a", "1"), 1);
  EXPECT_EQ(store.remove("a", "missing"), 1);
  EXPECT_EQ(store.remove("nowhere"), 1);
  EXPECT_EQ(text_of(store.serialise()), "[a]\r\n2=y\r\n[b]\r\n30=x\r\nk=z{\\r\\n}\r\n");
  EXPECT_EQ(store.remove("a"), 1);
  EXPECT_EQ(store.all_sections(&names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"b"}));
  store.clear();
  EXPECT_EQ(store.has_sections(), 0);
}

TEST(IniStoreFiles, LoadSaveAndRemember) {
  TempFile file("settings.ini");
  TempFile other("other.ini");
  IniStore store;
  store.write_text("s", "k", "v");
  EXPECT_EQ(store.load_file(file.path(), true), 0);  // missing: store kept
  EXPECT_EQ(store.read_text("s", "k"), "v");
  file.write("");
  EXPECT_EQ(store.load_file(file.path(), true), 0);  // empty: store kept
  EXPECT_EQ(store.read_text("s", "k"), "v");
  // The name is remembered although both loads answered 0, so a first save can create or fill a
  // file that had nothing to load.
  EXPECT_EQ(store.file_name(), file.path());

  EXPECT_EQ(store.save_file(), 1);
  EXPECT_EQ(file.contents(), "[s]\r\nk=v\r\n");
  store.write_text("s", "k", "w");
  EXPECT_EQ(store.save_file(other.path()), 1);  // written, not remembered
  EXPECT_EQ(store.file_name(), file.path());
  EXPECT_EQ(other.contents(), "[s]\r\nk=w\r\n");

  other.write("[n]\r\nx=1\r\n");
  EXPECT_EQ(store.load_file(other.path()), 1);  // not remembered: the file name is dropped
  EXPECT_EQ(store.file_name(), "");
  // Without a remembered name a save with no path has no target, and the store's release will not
  // overwrite either file.
  EXPECT_EQ(store.save_file(), 0);
  EXPECT_EQ(text_of(store.serialise()), "[n]\r\nx=1\r\n");
  // A missing folder is not created; the save just fails.
  EXPECT_EQ(store.save_file(::testing::TempDir() + "no/such/folder/x.ini"), 0);
}

TEST(IniStoreFiles, ReleaseSavesToTheRememberedFile) {
  // Declared outside the block, so the file outlives both stores and can be read after their
  // release.
  TempFile file("released.ini");
  {
    IniStore store;
    file.write("[a]\r\nk=1\r\n");
    ASSERT_EQ(store.load_file(file.path(), true), 1);
    store.write_text("a", "k", "2");
    // The copy takes over the file name too, so both stores save on release. Locals go in reverse
    // order: the copy writes k=copy first, then the original overwrites it with k=2.
    IniStore copy(store);
    EXPECT_EQ(copy.file_name(), file.path());
    EXPECT_EQ(copy.read_text("a", "k"), "2");
    copy.write_text("a", "k", "copy");
    EXPECT_EQ(store.read_text("a", "k"), "2");  // deep copy
  }
  EXPECT_EQ(file.contents(), "[a]\r\nk=2\r\n");  // the original was released last
}

TEST(IniStoreFiles, FileValues) {
  TempFile data("value.bin");
  IniStore store;
  // The zero byte in front and the 0xFF at the end would be lost or changed if the data were
  // handled as terminated text.
  const Bytes bytes{0, 1, 2, 0xFF};
  EXPECT_EQ(store.write_file_value("", "k", bytes, data.path()), 0);
  EXPECT_EQ(data.contents(), "");  // nothing written
  EXPECT_EQ(store.write_file_value("s", "k", bytes, data.path()), 1);
  // The entry holds just the path; the bytes live in the file, and read_file_value follows the
  // path to them.
  EXPECT_EQ(store.read_text("s", "k"), data.path());
  EXPECT_EQ(store.read_file_value("s", "k"), bytes);
  const Bytes fallback{9};
  EXPECT_EQ(store.read_file_value("s", "none", fallback), fallback);
  store.write_text("s", "gone", data.path() + ".missing");
  // The key exists but the file it names does not, which gives the fallback just as a missing key
  // does.
  EXPECT_EQ(store.read_file_value("s", "gone", fallback), fallback);
}

// Only a regular file within the limit is read; anything else gives nothing at once, without
// waiting for a FIFO's writer or reading a device that never ends.
TEST(ReadRegularFile, OnlyARegularFileWithinTheLimit) {
  TempFile small("small.bin");
  small.write("12345678");
  TempFile fifo("fifo");
  // The FIFO can be made because TempFile has already removed any leftover of that name; its
  // destructor removes the FIFO as well.
  ASSERT_EQ(::mkfifo(fifo.path().c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::uint64_t limit;
    // No value means that the read must be refused, which is different from reading an empty file.
    std::optional<std::string> read;
  };
  // The small file has 8 bytes: a limit of 8 still admits it, while a limit of 7 refuses it whole
  // instead of cutting it short.
  const Case cases[] = {
      {"a file within the limit", small.path(), 8, "12345678"},
      {"a file past the limit", small.path(), 7, std::nullopt},
      {"a FIFO with no writer", fifo.path(), 1024, std::nullopt},
      {"a device that never ends", "/dev/zero", 1024, std::nullopt},
      {"a folder", ::testing::TempDir(), 1024, std::nullopt},
      {"no file", small.path() + ".missing", 1024, std::nullopt},
      {"no name", "", 1024, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Bytes> got = read_regular_file(c.path, c.limit);
    EXPECT_EQ(got ? std::optional<std::string>(text_of(*got)) : std::nullopt, c.read) << c.what;
  }
}

// Paths held in the code page, with '\' between their pieces, name the files of those names on
// disk: the store writes and reads them, and so do the whole-file reads.
TEST(IniStoreFiles, PathsHeldInTheCodePageNameTheirFilesOnDisk) {
  const std::string base = ::testing::TempDir() + "ini_store_" + std::to_string(::getpid());
  // The folder is created under its UTF-8 name, but the store is given the same name in the code
  // page. Passing those bytes on unconverted would aim at a folder that does not exist.
  const std::string folder_utf8 = base + win::from_utf16(u"\u9891\u8C31", win::CP_UTF8);  // 频谱
  const std::string folder_ansi = base + win::from_utf16(u"\u9891\u8C31");
  ASSERT_EQ(::mkdir(folder_utf8.c_str(), 0700), 0);
  const std::string file_ansi = folder_ansi + "\\settings.ini";
  IniStore store;
  store.write_text("s", "k", "v");
  EXPECT_EQ(store.save_file(file_ansi), 1);
  // Read with a plain stream through the UTF-8 path, since a conversion wrong in the same way for
  // saving and loading would otherwise go unnoticed.
  std::ifstream in(folder_utf8 + "/settings.ini", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("k=v"), std::string::npos) << written;
  IniStore loaded;
  EXPECT_EQ(loaded.load_file(file_ansi), 1);
  EXPECT_EQ(loaded.read_text("s", "k"), "v");
  EXPECT_TRUE(read_whole_file(file_ansi).has_value());
  EXPECT_TRUE(read_regular_file(file_ansi, 1024).has_value());
  // The file goes first, because rmdir removes only an empty folder.
  std::remove((folder_utf8 + "/settings.ini").c_str());
  ::rmdir(folder_utf8.c_str());
}

}  // namespace
}  // namespace toolkit
