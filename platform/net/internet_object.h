// The handle table of the internet calls: sessions, connections and requests of the WinHTTP and
// WinINet calls are known by HINTERNET ids from this table, 0 meaning none. A closed or foreign id
// finds nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace win {

using HINTERNET = std::uint32_t;

class InternetObject {
 public:
  virtual ~InternetObject() = default;
};

HINTERNET internet_insert(std::shared_ptr<InternetObject> object);
std::shared_ptr<InternetObject> internet_find_object(HINTERNET handle);
bool internet_erase(HINTERNET handle);

// The object behind a live handle when it is a T, else null.
template <class T>
std::shared_ptr<T> internet_find(HINTERNET handle) {
  return std::dynamic_pointer_cast<T>(internet_find_object(handle));
}

}  // namespace win
