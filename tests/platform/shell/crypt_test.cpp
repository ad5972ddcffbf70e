/*
 * Checks MD5 hashing through the Crypt calls: data fed in pieces, reads of the digest and its
 * parameters, refusal of bad handles, and late loading of the crypto library. The fixture gives
 * each CryptTest a provider and a hash of its own. Once the digest has been read, a hash takes no
 * more data but can be read again. The last test uses no fixture, because it must make the first
 * hash of its process itself.
 */
#include "platform/shell/crypt.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/shell/crypto_library.h"

namespace win {
namespace {

class CryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    ASSERT_TRUE(CryptCreateHash(m_provider, CALG_MD5, 0, 0, &m_hash));
  }
  // The hash goes first, while the provider it was made from still exists.
  void TearDown() override {
    CryptDestroyHash(m_hash);
    CryptReleaseContext(m_provider, 0);
  }
  // Passes size() bytes and so no closing zero: "a" then "bc" hashes the three bytes of "abc".
  BOOL hash(const std::string& s) {
    return CryptHashData(m_hash, reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()), 0);
  }

  HCRYPTPROV m_provider = 0;
  HCRYPTHASH m_hash = 0;
};

TEST_F(CryptTest, DigestInPartsAndParameterSizes) {
  DWORD length = 0;
  // Asking for the size must not finish the hash, as hash("a") below still has to succeed.
  ASSERT_TRUE(CryptGetHashParam(m_hash, HP_HASHVAL, nullptr, &length, 0));  // the size only
  EXPECT_EQ(length, 16u);
  DWORD size = 0, size_length = sizeof size;
  ASSERT_TRUE(CryptGetHashParam(m_hash, HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &size_length, 0));
  EXPECT_EQ(size, 16u);
  DWORD algorithm = 0, algorithm_length = sizeof algorithm;
  ASSERT_TRUE(CryptGetHashParam(m_hash, HP_ALGID, reinterpret_cast<BYTE*>(&algorithm), &algorithm_length, 0));
  EXPECT_EQ(algorithm, CALG_MD5);

  ASSERT_TRUE(hash("a"));
  ASSERT_TRUE(hash("bc"));
  BYTE small[8];
  length = sizeof small;
  // length goes in as the room, 8, and comes back as the need, 16. The refusal does not spoil the
  // hash: the next read, with 16 bytes, gets the digest.
  EXPECT_FALSE(CryptGetHashParam(m_hash, HP_HASHVAL, small, &length, 0));  // too small: size needed
  EXPECT_EQ(length, 16u);
  BYTE digest[16];
  length = sizeof digest;
  ASSERT_TRUE(CryptGetHashParam(m_hash, HP_HASHVAL, digest, &length, 0));
  const BYTE abc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                        0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(std::string(digest, digest + 16), std::string(abc, abc + 16));

  EXPECT_FALSE(hash("more"));  // the hash is finished
  BYTE again[16];
  length = sizeof again;
  ASSERT_TRUE(CryptGetHashParam(m_hash, HP_HASHVAL, again, &length, 0));  // and reads the same
  EXPECT_EQ(std::string(again, again + 16), std::string(abc, abc + 16));
  EXPECT_FALSE(CryptGetHashParam(m_hash, 99, digest, &length, 0));
}

TEST_F(CryptTest, RefusesBadHandlesAndUnknownAlgorithms) {
  HCRYPTHASH other = 0;
  EXPECT_FALSE(CryptCreateHash(m_provider, 0x8004, 0, 0, &other));  // only MD5 is offered
  EXPECT_FALSE(CryptCreateHash(m_provider + 1000, CALG_MD5, 0, 0, &other));
  EXPECT_FALSE(CryptHashData(0, nullptr, 0, 0));

  HCRYPTHASH stale = 0;
  ASSERT_TRUE(CryptCreateHash(m_provider, CALG_MD5, 0, 0, &stale));
  EXPECT_NE(stale, m_hash);
  EXPECT_TRUE(CryptDestroyHash(stale));
  EXPECT_FALSE(CryptDestroyHash(stale));
  EXPECT_FALSE(CryptHashData(stale, nullptr, 0, 0));
  // Room for 16 bytes, so that a short buffer cannot be the reason for the refusal.
  DWORD length = 16;
  BYTE digest[16];
  EXPECT_FALSE(CryptGetHashParam(stale, HP_HASHVAL, digest, &length, 0));

  HCRYPTPROV provider = 0;
  ASSERT_TRUE(CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, 0));
  EXPECT_TRUE(CryptReleaseContext(provider, 0));
  EXPECT_FALSE(CryptReleaseContext(provider, 0));
  EXPECT_FALSE(CryptCreateHash(provider, CALG_MD5, 0, 0, &other));
}

// The crypto library is mapped by the first hash, not at the start: a fresh process (the death
// test's child runs this test's body in a process of its own) has not loaded it, and its first
// hash loads it and digests.
TEST(CryptLibraryDeathTest, TheFirstHashLoadsTheLibraryAndNothingBeforeIt) {
  // The threadsafe style starts the test program anew for the child, so a library loaded by
  // earlier tests does not count.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // RTLD_NOLOAD finds only a library already in the process and does not load it, so asking does
  // not disturb what is tested.
  const auto mapped = [] { return dlopen(kCryptoLibraryFile, RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  static constexpr BYTE md5_of_abc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                          0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  // The exit code tells which step failed: 3 library mapped too early, 4 a call refused, 5 wrong
  // length or digest, 6 library still not mapped after the hash.
  EXPECT_EXIT(
      {
        if (mapped()) std::_Exit(3);
        HCRYPTPROV provider = 0;
        HCRYPTHASH hash = 0;
        BYTE value[16] = {};
        DWORD length = sizeof value;
        if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) ||
            !CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) || !CryptHashData(hash, reinterpret_cast<const BYTE*>("abc"), 3, 0) ||
            !CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0))
          std::_Exit(4);
        if (length != 16 || std::memcmp(value, md5_of_abc, 16) != 0) std::_Exit(5);
        std::exit(mapped() ? 0 : 6);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace win
