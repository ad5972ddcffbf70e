/*
 * Checks the RC4 helpers in their hex and raw forms. Known pairs of key and text must encipher to
 * fixed upper-case hex and decipher again, then longer and non-ASCII texts make the round trip.
 * The remaining tests pin down empty input, the empty key, a zero byte inside the text, and the
 * key schedule by itself.
 */
#include "support/rc4.h"

#include <gtest/gtest.h>

#include <cctype>

namespace support {
namespace {

TEST(Rc4, PublishedVectorsAndRoundTrips) {
  struct Case {
    std::string key, text, cipher_hex;
  };
  const Case cases[] = {
      {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
      {"Wiki", "pedia", "1021BF0420"},
      {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rc4_encrypt_hex(c.text, c.key), c.cipher_hex) << c.key;
    EXPECT_EQ(rc4_decrypt_hex(c.cipher_hex, c.key), c.text) << c.key;
    std::string lower_spaced;
    // Two hex digits make one byte, so "BBF3" turns into " BB F3" and then " bb f3": the decoder
    // has to skip blanks, a leading one included, and accept lower case.
    for (std::size_t i = 0; i < c.cipher_hex.size(); i += 2) {
      lower_spaced += " " + c.cipher_hex.substr(i, 2);
    }
    for (char& ch : lower_spaced) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(rc4_decrypt_hex(lower_spaced, c.key), c.text) << lower_spaced;
  }
}

TEST(Rc4, TextsOfTheSystemRoundTrip) {
  const std::string texts[] = {"app=1&ver=1.01&t=1700000000", "中文参数=值", std::string(300, 'x')};
  // The last key has 263 bytes, more than the 256 entries of the RC4 state, and must still work
  // both ways.
  const std::string keys[] = {"k", "密钥", std::string(256 + 7, 'q')};
  for (const std::string& key : keys) {
    for (const std::string& text : texts) {
      std::string hex = rc4_encrypt_hex(text, key);
      EXPECT_EQ(hex.size(), text.size() * 2);
      EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      EXPECT_EQ(rc4_decrypt_hex(hex, key), text);
    }
  }
  // RC4 is its own inverse, so applying it twice gives the text back. The raw form keeps the zero
  // byte, where the hex decoder would end the text.
  EXPECT_EQ(rc4_crypt(rc4_crypt(std::string("a\0b", 3), "k"), "k"), std::string("a\0b", 3));
}

TEST(Rc4, EmptyInputsAndKeys) {
  EXPECT_EQ(rc4_encrypt_hex("", "key"), "");
  EXPECT_EQ(rc4_decrypt_hex("", "key"), "");
  EXPECT_EQ(rc4_encrypt_hex("plain", ""), "plain");  // no key: not enciphered
  EXPECT_EQ(rc4_decrypt_hex("ABCD", ""), "ABCD");
  // The deciphered text ends at its first zero byte.
  std::string hex = rc4_encrypt_hex(std::string("ab\0cd", 5), "key");
  EXPECT_EQ(rc4_decrypt_hex(hex, "key"), "ab");
}

TEST(Rc4, KeyScheduleIsAPermutation) {
  for (const char* key : {"Key", "", "\xFF\xFE"}) {
    Rc4State s = rc4_key_schedule(key);
    // Counts how often each value occurs: the schedule only swaps entries, so every count must be
    // 1, even for the empty key.
    std::array<int, 256> seen{};
    for (std::uint8_t v : s) ++seen[v];
    for (int n : seen) EXPECT_EQ(n, 1) << key;
  }
}

}  // namespace
}  // namespace support
