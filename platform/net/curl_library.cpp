#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace win {
namespace {

// Finds `name` in `handle` as the type of `slot`; false, with the reason, when it is missing.
template <typename Function>
bool find_function(void* handle, const char* name, Function& slot, std::string& error) {
  slot = reinterpret_cast<Function>(dlsym(handle, name));
  if (slot != nullptr) return true;
  error = std::string("no ") + name + " in the HTTP library";
  return false;
}

}  // namespace

std::optional<CurlLibrary> load_curl_library(const char* file, std::string& error) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot load the HTTP library ") + file + (why != nullptr ? std::string(": ") + why : "");
    return std::nullopt;
  }
  CurlLibrary l;
  if (!find_function(handle, "curl_global_init", l.global_init, error) || !find_function(handle, "curl_easy_init", l.easy_init, error) ||
      !find_function(handle, "curl_easy_cleanup", l.easy_cleanup, error) ||
      !find_function(handle, "curl_easy_setopt", l.easy_setopt, error) ||
      !find_function(handle, "curl_easy_getinfo", l.easy_getinfo, error) ||
      !find_function(handle, "curl_easy_perform", l.easy_perform, error) ||
      !find_function(handle, "curl_easy_strerror", l.easy_strerror, error) || !find_function(handle, "curl_free", l.free, error) ||
      !find_function(handle, "curl_slist_append", l.slist_append, error) ||
      !find_function(handle, "curl_slist_free_all", l.slist_free_all, error) || !find_function(handle, "curl_url", l.url, error) ||
      !find_function(handle, "curl_url_cleanup", l.url_cleanup, error) || !find_function(handle, "curl_url_set", l.url_set, error) ||
      !find_function(handle, "curl_url_get", l.url_get, error)) {
    dlclose(handle);
    return std::nullopt;
  }
  // The library stays loaded for the life of the process: libcurl's global state is never torn down.
  l.global_init(CURL_GLOBAL_DEFAULT);
  return l;
}

const CurlLibrary* curl_library(std::string& error) {
  static std::once_flag once;
  static std::optional<CurlLibrary> library;
  static std::string reason;
  std::call_once(once, [] { library = load_curl_library(kCurlLibraryFile, reason); });
  if (!library) {
    error = reason;
    return nullptr;
  }
  return &*library;
}

}  // namespace win
