#include "platform/win/handles.h"

#include <mutex>
#include <unordered_map>

namespace win::detail {

namespace {

struct Slot {
  HandleKind kind;
  std::shared_ptr<void> object;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<HANDLE, Slot> slots;
  // Handles grow and are not reused while the process has fresh ones, so a stale handle does not
  // come back to life as another object. They stay small positive numbers, in 31 bits.
  HANDLE next = 0x100;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

HANDLE handle_insert(HandleKind kind, std::shared_ptr<void> object) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  for (;;) {
    HANDLE h = t.next;
    t.next = (t.next >= 0x7FFFFFFC) ? 0x100 : t.next + 4;
    if (!t.slots.contains(h)) {
      t.slots.emplace(h, Slot{kind, std::move(object)});
      return h;
    }
  }
}

std::shared_ptr<void> handle_find(HANDLE h, HandleKind kind) {
  if (h == 0) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.slots.find(h);
  if (it == t.slots.end() || it->second.kind != kind) return nullptr;
  return it->second.object;
}

HandleKind handle_kind(HANDLE h) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.slots.find(h);
  return it == t.slots.end() ? HandleKind{} : it->second.kind;
}

bool handle_erase(HANDLE h, HandleKind kind) {
  std::shared_ptr<void> doomed;  // released outside the lock: a destructor may close handles too
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.slots.find(h);
    if (it == t.slots.end() || it->second.kind != kind) return false;
    doomed = std::move(it->second.object);
    t.slots.erase(it);
  }
  return true;
}

std::vector<HANDLE> handles_of_kind(HandleKind kind) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<HANDLE> out;
  for (const auto& [h, slot] : t.slots) {
    if (slot.kind == kind) out.push_back(h);
  }
  return out;
}

}  // namespace win::detail
