#include "platform/shell/crypto_library.h"

#include "platform/win/library_loader.h"

#include <cstdio>

namespace win {
namespace {

// The program's load: a library that cannot be loaded is said on stderr, where the user's log
// has it, since what needs it (a signed request) then cannot be made.
std::optional<CryptoLibrary> load_program_crypto_library(const char* file, std::string& error) {
  std::optional<CryptoLibrary> loaded = load_crypto_library(file, error);
  if (!loaded) std::fprintf(stderr, "velmora: no digests: %s\n", error.c_str());
  return loaded;
}

}  // namespace

std::optional<CryptoLibrary> load_crypto_library(const char* file, std::string& error) {
  LibraryLoader loader(file, "the crypto library");
  CryptoLibrary l;
  loader.find("EVP_MD_CTX_new", l.md_ctx_new)
      .find("EVP_MD_CTX_free", l.md_ctx_free)
      .find("EVP_MD_CTX_get0_md", l.md_ctx_md)
      .find("EVP_MD_get_size", l.md_size)
      .find("EVP_md5", l.md5)
      .find("EVP_DigestInit_ex", l.digest_init)
      .find("EVP_DigestUpdate", l.digest_update)
      .find("EVP_DigestFinal_ex", l.digest_final);
  return loader.result(l, error);
}

const CryptoLibrary* crypto_library(std::string& error) {
  return load_once(kCryptoLibraryFile, &load_program_crypto_library, error);
}

}  // namespace win
