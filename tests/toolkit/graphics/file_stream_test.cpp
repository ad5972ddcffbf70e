#include "toolkit/graphics/file_stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>

namespace toolkit {
namespace {

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A stream opened on an empty file in memory.
FileStream open_stream() {
  FileStream stream;
  EXPECT_TRUE(stream.open_memory());
  return stream;
}

TEST(FileStream, AppendsGrowTheFileAndReadGivesThemBackInOrder) {
  FileStream stream = open_stream();
  EXPECT_EQ(stream.length(), 0);
  EXPECT_TRUE(stream.read().empty());
  EXPECT_TRUE(stream.append(bytes_of("ab")));
  EXPECT_TRUE(stream.append(bytes_of("中文")));
  EXPECT_TRUE(stream.append({}));  // empty bytes are written as no bytes
  EXPECT_TRUE(stream.append(bytes_of("\r\n")));
  EXPECT_EQ(stream.length(), 8);
  EXPECT_EQ(text_of(stream.read()), "ab中文\r\n");
  // Reading moves the position, but the next append still goes to the end.
  stream.read(1, 2);
  EXPECT_TRUE(stream.append(bytes_of("z")));
  EXPECT_EQ(text_of(stream.read()), "ab中文\r\nz");
}

TEST(FileStream, ReadSeeksToItsOffset) {
  FileStream stream = open_stream();
  stream.append(bytes_of("0123456789"));
  struct Case {
    std::optional<std::int32_t> offset, length;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "0123456789"},  // the whole file
      {3, std::nullopt, ""},                       // an offset alone reads no bytes
      {3, 4, "3456"},
      {0, 4, "0123"},  // an offset below 1 reads from the start
      {-5, 2, "01"},
      {8, 5, "89"},    // no further than the end
      {1, 0x7FFFFFFF, "123456789"},
      {10, 3, ""},
      {42, 3, ""},
      {2, 0, ""},
      {2, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_of(stream.read(c.offset, c.length)), c.expected)
        << c.offset.value_or(-99) << " " << c.length.value_or(-99);
  }
}

TEST(FileStream, ClearReplaceInsertAndRemove) {
  FileStream stream = open_stream();
  stream.append(bytes_of("old content"));
  stream.clear();
  EXPECT_EQ(stream.length(), 0);
  EXPECT_TRUE(stream.read().empty());

  stream.append(bytes_of("a much longer old content"));
  EXPECT_TRUE(stream.replace(bytes_of("new")));
  EXPECT_EQ(text_of(stream.read()), "new");  // exactly the new bytes, nothing of the old left

  struct Edit {
    bool insert;
    std::int32_t offset, count;
    std::string bytes, expected;
  };
  const Edit edits[] = {
      {true, 0, 0, "[", "[new"},  // at the start: before the old content
      {true, 4, 0, "]", "[new]"},  // at the end
      {true, 2, 0, "中", "[n中ew]"},
      {true, 99, 0, "!", "[n中ew]!"},  // past the end: at the end
      {true, -3, 0, "<", "<[n中ew]!"},  // before the start: at the start
      {true, 3, 0, "", "<[n中ew]!"},
      {false, 3, 2, "", "<[new]!"},  // removes the bytes of the double-byte character
      {false, 0, 1, "", "[new]!"},
      {false, 4, 99, "", "[new"},  // no further than the end
      {false, 9, 1, "", "[new"},
      {false, 1, 0, "", "[new"},
      {false, 1, -2, "", "[new"},
      {false, 0, 4, "", ""},
  };
  for (const Edit& e : edits) {
    EXPECT_TRUE(e.insert ? stream.insert(e.offset, bytes_of(e.bytes)) : stream.remove(e.offset, e.count));
    EXPECT_EQ(text_of(stream.read()), e.expected) << (e.insert ? "insert " : "remove ") << e.offset;
    EXPECT_EQ(stream.length(), static_cast<std::int32_t>(e.expected.size()));
  }
}

TEST(FileStream, GrowsWellPastItsFirstSize) {
  FileStream stream = open_stream();
  Bytes all;
  for (int i = 0; i < 2000; ++i) {
    const Bytes chunk(37, static_cast<std::uint8_t>(i));
    all.insert(all.end(), chunk.begin(), chunk.end());
    stream.append(chunk);
  }
  stream.insert(1000, bytes_of("mark"));
  all.insert(all.begin() + 1000, {'m', 'a', 'r', 'k'});
  EXPECT_EQ(stream.length(), static_cast<std::int32_t>(all.size()));
  EXPECT_EQ(stream.read(), all);
  EXPECT_EQ(text_of(stream.read(1000, 4)), "mark");
}

TEST(FileStream, ACloneSharesTheFileAndClosingEitherClosesItForBoth) {
  FileStream stream = open_stream();
  stream.append(bytes_of("shared"));
  {
    FileStream copy = stream.clone();
    copy.append(bytes_of("!"));
    EXPECT_EQ(text_of(stream.read()), "shared!");
  }  // the clone goes, and the file with it
  EXPECT_FALSE(stream.is_open());
  EXPECT_EQ(stream.length(), 0);

  FileStream first = open_stream();
  FileStream second = first.clone();
  second.append(bytes_of("x"));
  first.close_file();
  EXPECT_FALSE(second.is_open());
  EXPECT_TRUE(second.read().empty());
}

TEST(FileStream, WithoutAnOpenFileNothingHappens) {
  FileStream never;
  FileStream closed = open_stream();
  closed.append(bytes_of("gone"));
  closed.close_file();
  for (FileStream* stream : {&never, &closed}) {
    EXPECT_FALSE(stream->is_open());
    EXPECT_FALSE(stream->append(bytes_of("x")));
    EXPECT_FALSE(stream->insert(0, bytes_of("x")));
    EXPECT_FALSE(stream->replace(bytes_of("x")));
    EXPECT_FALSE(stream->remove(0, 1));
    stream->clear();
    EXPECT_EQ(stream->length(), 0);
    EXPECT_TRUE(stream->read().empty());
    EXPECT_TRUE(stream->read(0, 4).empty());
  }
  // Opening again gives a new, empty file.
  EXPECT_TRUE(closed.open_memory());
  EXPECT_EQ(closed.length(), 0);
  EXPECT_TRUE(closed.append(bytes_of("back")));
  EXPECT_EQ(text_of(closed.read()), "back");
}

TEST(FileStream, MovingHandsTheFileOver) {
  FileStream first = open_stream();
  first.append(bytes_of("moved"));
  FileStream second = std::move(first);
  EXPECT_EQ(text_of(second.read()), "moved");
  FileStream third = open_stream();
  third.append(bytes_of("replaced"));
  FileStream watcher = third.clone();
  third = std::move(second);  // the file third held is closed
  EXPECT_FALSE(watcher.is_open());
  EXPECT_EQ(text_of(third.read()), "moved");
}

}  // namespace
}  // namespace toolkit
