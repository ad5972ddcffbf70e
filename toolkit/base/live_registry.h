// LiveRegistry<T>: numbers for live objects of type T.
//
// Where the toolkit keeps an object in an integer (a window property, a record field, a message
// parameter), it keeps the object's number from here. find() of a number whose object has gone
// answers null, never a dangling object. Numbers are never issued twice.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace toolkit {

template <class T>
class LiveRegistry {
 public:
  // The entry of one object: a member of T made with the object's own address. A copied or
  // moved object makes its own entry with its own address and gets a number of its own.
  class Entry {
   public:
    explicit Entry(T* object) : m_id(add(object)) {}
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { remove(m_id); }
    std::int32_t id() const { return m_id; }

   private:
    std::int32_t m_id;
  };

  // The number of an object that is copied and assigned: a copy is an object of its own and gets
  // a number of its own the first time it is asked for it (its address is known only then); an
  // assignment keeps the number. An object made otherwise is numbered at once.
  class Number {
   public:
    explicit Number(T* object) : m_id(add(object)) {}
    Number(const Number&) {}
    Number& operator=(const Number&) { return *this; }
    ~Number() {
      if (const std::int32_t id = m_id.load(); id != 0) remove(id);
    }
    // The number, issued now for `object` (the object this is a member of) when it has none.
    std::int32_t id(T* object) const {
      if (const std::int32_t id = m_id.load(); id != 0) return id;
      Storage& s = storage();
      std::lock_guard lock(s.mutex);
      if (m_id.load() == 0) {
        const std::int32_t id = s.next++;
        s.objects.emplace(id, object);
        m_id.store(id);
      }
      return m_id.load();
    }
    // The object numbered, null while no number was issued.
    T* object() const { return find(m_id.load()); }

   private:
    mutable std::atomic<std::int32_t> m_id{0};
  };

  // The live object behind a number, or null (0, a stale number, a number never issued).
  static T* find(std::int64_t id) {
    if (id <= 0) return nullptr;
    Storage& s = storage();
    std::lock_guard lock(s.mutex);
    auto it = s.objects.find(static_cast<std::int32_t>(id));
    return it == s.objects.end() || it->first != id ? nullptr : it->second;
  }

 private:
  struct Storage {
    std::mutex mutex;
    std::unordered_map<std::int32_t, T*> objects;
    std::int32_t next = 1;
  };

  static Storage& storage() {
    static Storage s;
    return s;
  }

  static std::int32_t add(T* object) {
    Storage& s = storage();
    std::lock_guard lock(s.mutex);
    std::int32_t id = s.next++;
    s.objects.emplace(id, object);
    return id;
  }

  static void remove(std::int32_t id) {
    Storage& s = storage();
    std::lock_guard lock(s.mutex);
    s.objects.erase(id);
  }
};

}  // namespace toolkit
