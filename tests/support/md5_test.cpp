/*
 * Checks MD5 digests as hex text, in lower or upper case and full or shortened, and the empty text
 * that crypto_hash gives when it cannot produce a digest.
 */
#include "support/md5.h"

#include <gtest/gtest.h>

#include <cctype>

namespace support {
namespace {

TEST(Md5Hex, PublishedVectors) {
  struct Case {
    std::string message;
    std::string digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71"},  // a zero byte is hashed too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(md5_hex(c.message), c.digest) << c.message;
    std::string upper = c.digest;
    // toupper is defined only for values an unsigned char can hold, hence the cast; decimal digits
    // pass through unchanged.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(md5_hex(c.message, true), upper);
    // The short form is the middle 16 of the 32 digits: for "abc" it is 3cd24fb0d6963f7d, without
    // the first and last eight.
    EXPECT_EQ(md5_hex(c.message, false, true), c.digest.substr(8, 16));
    EXPECT_EQ(md5_hex(c.message, true, true), upper.substr(8, 16));
  }
}

TEST(CryptoHash, UpperCaseDigestOrEmptyOnFailure) {
  // The last argument counts digest bytes, not hex digits: 16 bytes give 32 characters.
  EXPECT_EQ(crypto_hash("abc", win::CALG_MD5, 16), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(crypto_hash("abc", 0x8004, 20), "");  // an algorithm the provider does not offer
  EXPECT_EQ(crypto_hash("abc", win::CALG_MD5, 8), "");  // a buffer too small for the digest
}

}  // namespace
}  // namespace support
