// A shared library the program loads when it first needs it, rather than linking it: a run that
// never uses it never maps it, nor the libraries it brings along. The library is opened with
// RTLD_LOCAL; the functions asked for are found one by one into typed slots, and the first that is
// missing is the reason the load fails. A library every function was found in stays loaded for
// the life of the process; one that failed is closed again.
#pragma once

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <string>

namespace win {

class LibraryLoader {
 public:
  // Opens `file`; `what` names it in the reasons ("the HTTP library").
  LibraryLoader(const char* file, const char* what);
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // Finds `name` into `slot`, typed as the slot is; after a failure it does nothing.
  template <typename Function>
  LibraryLoader& find(const char* name, Function& slot) {
    if (m_error.empty()) {
      slot = reinterpret_cast<Function>(dlsym(m_handle, name));
      if (slot == nullptr) m_error = std::string("no ") + name + " in " + m_what;
    }
    return *this;
  }

  bool ok() const { return m_error.empty(); }
  // Why the library cannot serve: it could not be opened, or the first function missing from it.
  const std::string& error() const { return m_error; }

  // `table`, the slots found, when every one was; else nothing, and the reason in `error`.
  template <typename Table>
  std::optional<Table> result(const Table& table, std::string& error) const {
    if (ok()) return table;
    error = m_error;
    return std::nullopt;
  }

 private:
  void* m_handle = nullptr;
  std::string m_what;
  std::string m_error;
};

// From now on, a library asked for as `file` is loaded from `replacement` instead: a test's own
// stand-in for a system library, named before the program's first use of it.
void load_library_file_in_place_of(const char* file, const char* replacement);

// The table of functions `load` makes of `file`, made by the first call from any thread (one
// table per table type); every later call answers the same, null and the reason included.
template <typename Table>
const Table* load_once(const char* file, std::optional<Table> (*load)(const char*, std::string&), std::string& error) {
  static std::once_flag once;
  static std::optional<Table> table;
  static std::string reason;
  std::call_once(once, [&] { table = load(file, reason); });
  if (!table) {
    error = reason;
    return nullptr;
  }
  return &*table;
}

}  // namespace win
