/*
 * Keeps MD5 hash objects behind numeric handles and drives them through a libcrypto that is loaded
 * when the first hash is created. A caller acquires a provider, creates a hash with it, feeds data
 * and then reads the value, which closes the hash to more data. Each hash call looks its object up
 * under the registry's lock, lets that lock go and works under the hash's own, so digesting in one
 * hash does not hold up the others.
 */
#include "platform/shell/crypt.h"

#include "platform/shell/crypto_library.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace win {

namespace {

struct Hash {
  explicit Hash(const CryptoLibrary& library) : api(library), context(api.md_ctx_new(), api.md_ctx_free) {}
  // Must stay declared before context, whose initialiser already calls through it.
  const CryptoLibrary& api;
  std::unique_ptr<EVP_MD_CTX, decltype(CryptoLibrary::md_ctx_free)> context;
  bool finished = false;
  unsigned char value[EVP_MAX_MD_SIZE] = {};
  unsigned int value_size = 0;
  std::mutex lock;
};

// Live providers and hashes by handle. Handles count up and are never issued twice, so a stale
// handle finds nothing.
struct Registry {
  std::mutex lock;
  // Shared by providers and hashes, so a handle of one kind never matches one of the other;
  // starting at 1 keeps 0 from being issued.
  ULONG_PTR next = 1;
  std::set<ULONG_PTR> providers;
  std::map<ULONG_PTR, std::shared_ptr<Hash>> hashes;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool provider_live(HCRYPTPROV h) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.providers.count(h) != 0;
}

std::shared_ptr<Hash> find_hash(HCRYPTHASH h) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.hashes.find(h);
  return it == r.hashes.end() ? nullptr : it->second;
}

// Too small a buffer is left untouched: a 4-byte value with *length 2 fails and sets *length to 4.
BOOL write_param(const void* value, DWORD size, BYTE* data, DWORD* length) {
  if (!length) return FALSE;
  if (!data) {
    *length = size;
    return TRUE;
  }
  if (*length < size) {
    *length = size;
    return FALSE;
  }
  std::memcpy(data, value, size);
  *length = size;
  return TRUE;
}

}  // namespace

BOOL CryptAcquireContextA(HCRYPTPROV* provider, const char* /*container*/, const char* /*provider_name*/,
                          DWORD /*provider_type*/, DWORD /*flags*/) {
  if (!provider) return FALSE;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  *provider = r.next++;
  r.providers.insert(*provider);
  return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD /*flags*/) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.providers.erase(provider) != 0 ? TRUE : FALSE;
}

BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash) {
  // The provider check takes and releases the registry's lock itself, so it must not move under
  // the guard below: the mutex is not recursive.
  if (!hash || key != 0 || flags != 0 || algorithm != CALG_MD5 || !provider_live(provider)) return FALSE;
  std::string error;
  const CryptoLibrary* api = crypto_library(error);
  if (api == nullptr) return FALSE;
  auto object = std::make_shared<Hash>(*api);
  if (!object->context || api->digest_init(object->context.get(), api->md5(), nullptr) != 1) return FALSE;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  *hash = r.next++;
  r.hashes.emplace(*hash, std::move(object));
  return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD /*flags*/) {
  auto object = find_hash(hash);
  if (!object || (!data && length != 0)) return FALSE;
  std::lock_guard<std::mutex> guard(object->lock);
  if (object->finished) return FALSE;
  return length == 0 || object->api.digest_update(object->context.get(), data, length) == 1 ? TRUE : FALSE;
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD parameter, BYTE* data, DWORD* length, DWORD /*flags*/) {
  auto object = find_hash(hash);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> guard(object->lock);
  const CryptoLibrary& api = object->api;
  const DWORD size = static_cast<DWORD>(api.md_size(api.md_ctx_md(object->context.get())));
  switch (parameter) {
    case HP_ALGID: {
      DWORD algorithm = CALG_MD5;
      return write_param(&algorithm, sizeof algorithm, data, length);
    }
    case HP_HASHSIZE:
      return write_param(&size, sizeof size, data, length);
    case HP_HASHVAL:
      // The digest is finished only when the value can be delivered. For MD5's 16 bytes, a size
      // query or a *length of 8 leaves the hash open for more data; later reads return the stored
      // value.
      if (data && length && *length >= size && !object->finished) {
        if (api.digest_final(object->context.get(), object->value, &object->value_size) != 1) return FALSE;
        object->finished = true;
      }
      return write_param(object->value, size, data, length);
    default:
      return FALSE;
  }
}

BOOL CryptDestroyHash(HCRYPTHASH hash) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Drops only the registry's reference: a call that has already found the hash finishes on its
  // own.
  return r.hashes.erase(hash) != 0 ? TRUE : FALSE;
}

}  // namespace win
