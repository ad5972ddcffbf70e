// OpenSSL's libcrypto, loaded by the first hash rather than at the program's start: a run that
// hashes nothing never maps it (some 1.4 MB resident). Only its header is used at build time.
#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string>

namespace win {

// The libcrypto functions the hashes call, found in the loaded library.
struct CryptoLibrary {
  decltype(&::EVP_MD_CTX_new) md_ctx_new = nullptr;
  decltype(&::EVP_MD_CTX_free) md_ctx_free = nullptr;
  decltype(&::EVP_MD_CTX_get0_md) md_ctx_md = nullptr;
  decltype(&::EVP_MD_get_size) md_size = nullptr;
  decltype(&::EVP_md5) md5 = nullptr;
  decltype(&::EVP_DigestInit_ex) digest_init = nullptr;
  decltype(&::EVP_DigestUpdate) digest_update = nullptr;
  decltype(&::EVP_DigestFinal_ex) digest_final = nullptr;
};

// The file the program loads: libcrypto's name for the interface this code is built against.
inline constexpr const char* kCryptoLibraryFile = "libcrypto.so.3";

// Loads `file` and finds every function in it; nothing, with the reason in `error`, when it
// cannot be loaded or lacks one.
std::optional<CryptoLibrary> load_crypto_library(const char* file, std::string& error);

// The program's libcrypto (kCryptoLibraryFile), loaded on the first call from any thread; one
// that cannot be loaded is said on stderr with its reason when it is first asked for.
const CryptoLibrary* crypto_library(std::string& error);

}  // namespace win
