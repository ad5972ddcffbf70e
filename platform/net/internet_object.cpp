/*
 * Keeps the live objects in one process-wide map from handle to shared pointer, guarded by a
 * mutex. A lookup hands out its own reference, so an object erased meanwhile lives on until its
 * last user lets go.
 */
#include "platform/net/internet_object.h"

#include <mutex>
#include <unordered_map>

namespace win {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<HINTERNET, std::shared_ptr<InternetObject>> objects;
  HINTERNET next = 0x1000;  // ids are not reused
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

HINTERNET internet_insert(std::shared_ptr<InternetObject> object) {
  if (!object) return 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const HINTERNET id = ++t.next;
  t.objects.emplace(id, std::move(object));
  return id;
}

std::shared_ptr<InternetObject> internet_find_object(HINTERNET handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(handle);
  return it == t.objects.end() ? nullptr : it->second;
}

bool internet_erase(HINTERNET handle) {
  // Declared before the guard, so it is destroyed after the unlock: a destructor that called back
  // into this table would otherwise block on the mutex.
  std::shared_ptr<InternetObject> gone;  // released outside the lock
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(handle);
  if (it == t.objects.end()) return false;
  gone = std::move(it->second);
  t.objects.erase(it);
  return true;
}

}  // namespace win
