/*
 * Computes a digest through the Windows CryptoAPI and writes it as hex text. A session object
 * holds the provider and the hash, so each early return releases whatever was opened; the provider
 * must be acquired before the hash is created. The MD5 function builds on the general one and only
 * changes letter case or cuts the text.
 */
#include "support/md5.h"

#include <algorithm>
#include <string>

#include "support/hex.h"

namespace support {

namespace {

// Releases the provider context and the hash at the end of a digest, whichever exist.
class HashSession {
 public:
  HashSession() = default;
  HashSession(const HashSession&) = delete;
  HashSession& operator=(const HashSession&) = delete;
  ~HashSession() {
    // The hash belongs to the provider context, so it goes first.
    if (m_hash) win::CryptDestroyHash(m_hash);
    if (m_provider) win::CryptReleaseContext(m_provider, 0);
  }

  bool acquire() {
    if (win::CryptAcquireContextA(&m_provider, nullptr, nullptr, win::PROV_RSA_FULL, win::CRYPT_VERIFYCONTEXT)) {
      return true;
    }
    m_provider = 0;
    // The second attempt opens the default key container instead of a temporary context.
    if (win::CryptAcquireContextA(&m_provider, nullptr, nullptr, win::PROV_RSA_FULL, 0)) return true;
    m_provider = 0;
    return false;
  }

  bool create(win::ALG_ID algorithm) {
    if (win::CryptCreateHash(m_provider, algorithm, 0, 0, &m_hash)) return true;
    // Zero marks the handle as absent for the destructor.
    m_hash = 0;
    return false;
  }

  win::HCRYPTHASH hash() const { return m_hash; }

 private:
  win::HCRYPTPROV m_provider = 0;
  win::HCRYPTHASH m_hash = 0;
};

}  // namespace

std::string crypto_hash(std::string_view bytes, win::ALG_ID algorithm, win::DWORD digest_length) {
  HashSession session;
  if (!session.acquire() || !session.create(algorithm)) return {};
  const auto* data = reinterpret_cast<const win::BYTE*>(bytes.data());
  if (!win::CryptHashData(session.hash(), data, static_cast<win::DWORD>(bytes.size()), 0)) return {};
  std::string digest(digest_length, '\0');
  win::DWORD length = digest_length;
  if (!win::CryptGetHashParam(session.hash(), win::HP_HASHVAL, reinterpret_cast<win::BYTE*>(digest.data()), &length, 0)) {
    return {};
  }
  // The call has set length to the bytes actually written.
  digest.resize(length);
  return bytes_to_hex_text(digest);
}

std::string md5_hex(std::string_view bytes, bool upper_case, bool middle16) {
  std::string digest = crypto_hash(bytes, win::CALG_MD5, 16);
  if (!upper_case) {
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
  }
  // A failed digest is empty, and substr from position 8 would throw on it.
  if (middle16) return digest.size() >= 24 ? digest.substr(8, 16) : std::string();
  return digest;
}

}  // namespace support
