#include "support/hex.h"

#include <gtest/gtest.h>

namespace support {
namespace {

TEST(Hex, BytesToHexText) {
  EXPECT_EQ(bytes_to_hex_text(std::string("\x0A\xFF", 2)), "0AFF");
  EXPECT_EQ(bytes_to_hex_text(std::string("\0\x01", 2)), "0001");
  EXPECT_EQ(bytes_to_hex_text(""), "");
  EXPECT_EQ(bytes_to_hex("关"), "B9D8");
}

TEST(Hex, HexToInt64) {
  struct Case {
    std::string text;
    std::int64_t value;
  };
  const Case cases[] = {
      {"ff", 255},
      {"FF", 255},
      {"1-2", 0x12},                              // the dash is skipped
      {"", 0},
      {"xyz", 0},
      {"123456789abcdef0", 0x123456789ABCDEF0},
      {"ABCD123456789abcdef0", 0x123456789ABCDEF0},  // only the last 16 digits count
      {"ffffffffffffffff", -1},
      {"80000000 00000001", static_cast<std::int64_t>(0x8000000000000001ull)},
  };
  for (const Case& c : cases) EXPECT_EQ(hex_to_int64(c.text), c.value) << c.text;
}

TEST(Hex, HexToBytes) {
  EXPECT_EQ(hex_to_bytes("0AFF"), std::string("\x0A\xFF", 2));
  EXPECT_EQ(hex_to_bytes("00ab7"), std::string("\x00\xAB\x07", 3));  // a last single digit
  EXPECT_EQ(hex_to_bytes(""), "");
}

TEST(Hex, HexValueAndHexTextToBytes) {
  std::string decimal;
  EXPECT_EQ(hex_value("fF", &decimal), 255);
  EXPECT_EQ(decimal, "255");
  EXPECT_EQ(hex_value("10"), 16);
  EXPECT_EQ(hex_value(""), 0);
  EXPECT_EQ(hex_value("g"), -2);  // no hex digit: a meaningless value, never a crash
  EXPECT_EQ(hex_text_to_bytes("0a ff 1"), std::string("\x0A\xFF\x01", 3));
  EXPECT_EQ(hex_text_to_bytes(" 4 1 4 2 "), "AB");
}

TEST(Hex, CopyMemoryAllowsOverlap) {
  char block[] = "abcdef";
  copy_memory(block + 1, block, 4);
  EXPECT_STREQ(block, "aabcdf");
  copy_memory(nullptr, nullptr, 0);
}

}  // namespace
}  // namespace support
