#include "platform/win/library_loader.h"

namespace win {

LibraryLoader::LibraryLoader(const char* file, const char* what) : m_what(what) {
  m_handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (m_handle == nullptr) {
    const char* why = dlerror();
    m_error = "cannot load " + m_what + " " + file + (why != nullptr ? std::string(": ") + why : std::string());
  }
}

LibraryLoader::~LibraryLoader() {
  if (m_handle != nullptr && !ok()) dlclose(m_handle);
}

}  // namespace win
