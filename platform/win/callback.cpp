#include "platform/win/callback.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace win::detail {

namespace {

struct Entry {
  std::weak_ptr<void> target;
  std::type_index type;
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::intptr_t, Entry> entries;
  // Procedure ids start high so that they never look like small numbers that callers also use
  // (timer ids, control indices).
  std::intptr_t next = 0x10000;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::intptr_t register_callback(const std::shared_ptr<void>& target, const std::type_info& type) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Drop entries whose procedures are gone, now and then, so the table stays small.
  if (r.entries.size() > 64 && (r.next & 63) == 0) {
    std::erase_if(r.entries, [](const auto& kv) { return kv.second.target.expired(); });
  }
  std::intptr_t id = r.next++;
  r.entries.emplace(id, Entry{target, std::type_index(type)});
  return id;
}

std::shared_ptr<void> lookup_callback(std::intptr_t id, const std::type_info& type) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end() || it->second.type != std::type_index(type)) return nullptr;
  return it->second.target.lock();
}

}  // namespace win::detail
