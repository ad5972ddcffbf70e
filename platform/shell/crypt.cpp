#include "platform/shell/crypt.h"

#include <openssl/evp.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace win {

namespace {

struct MdContextDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

struct Hash {
  std::unique_ptr<EVP_MD_CTX, MdContextDeleter> context{EVP_MD_CTX_new()};
  bool finished = false;
  unsigned char value[EVP_MAX_MD_SIZE] = {};
  unsigned int value_size = 0;
  std::mutex lock;
};

// Live providers and hashes by handle. Handles count up and are never issued twice, so a stale
// handle finds nothing.
struct Registry {
  std::mutex lock;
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
  if (!hash || key != 0 || flags != 0 || algorithm != CALG_MD5 || !provider_live(provider)) return FALSE;
  auto object = std::make_shared<Hash>();
  if (!object->context || EVP_DigestInit_ex(object->context.get(), EVP_md5(), nullptr) != 1) return FALSE;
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
  return length == 0 || EVP_DigestUpdate(object->context.get(), data, length) == 1 ? TRUE : FALSE;
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD parameter, BYTE* data, DWORD* length, DWORD /*flags*/) {
  auto object = find_hash(hash);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> guard(object->lock);
  const DWORD size = static_cast<DWORD>(EVP_MD_CTX_get_size(object->context.get()));
  switch (parameter) {
    case HP_ALGID: {
      DWORD algorithm = CALG_MD5;
      return write_param(&algorithm, sizeof algorithm, data, length);
    }
    case HP_HASHSIZE:
      return write_param(&size, sizeof size, data, length);
    case HP_HASHVAL:
      if (data && length && *length >= size && !object->finished) {
        if (EVP_DigestFinal_ex(object->context.get(), object->value, &object->value_size) != 1) return FALSE;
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
  return r.hashes.erase(hash) != 0 ? TRUE : FALSE;
}

}  // namespace win
