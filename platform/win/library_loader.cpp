/*
 * Opens a shared library through dlopen, after looking its name up in a process-wide table of
 * replacements kept behind a mutex. A replacement affects only loaders constructed after it was
 * named.
 */
#include "platform/win/library_loader.h"

#include <map>

namespace win {
namespace {

struct Replacements {
  std::mutex lock;
  std::map<std::string, std::string> files;
};

Replacements& replacements() {
  static Replacements r;
  return r;
}

// The file to open for `file`: its replacement, if one was named.
std::string file_to_open(const char* file) {
  Replacements& r = replacements();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.files.find(file);
  return it == r.files.end() ? std::string(file) : it->second;
}

}  // namespace

void load_library_file_in_place_of(const char* file, const char* replacement) {
  Replacements& r = replacements();
  std::lock_guard<std::mutex> guard(r.lock);
  r.files[file] = replacement;
}

LibraryLoader::LibraryLoader(const char* file, const char* what) : m_what(what) {
  const std::string opened = file_to_open(file);
  m_handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_handle == nullptr) {
    // dlerror() forgets its message once read, so it is called once and the result kept.
    const char* why = dlerror();
    m_error = "cannot load " + m_what + " " + opened + (why != nullptr ? std::string(": ") + why : std::string());
  }
}

LibraryLoader::~LibraryLoader() {
  // The function pointers found outlive this loader, so a library that served must stay mapped.
  if (m_handle != nullptr && !ok()) dlclose(m_handle);
}

}  // namespace win
