#include "platform/net/curl_library.h"

#include "platform/win/library_loader.h"

namespace win {

std::optional<CurlLibrary> load_curl_library(const char* file, std::string& error) {
  LibraryLoader loader(file, "the HTTP library");
  CurlLibrary l;
  loader.find("curl_global_init", l.global_init)
      .find("curl_easy_init", l.easy_init)
      .find("curl_easy_cleanup", l.easy_cleanup)
      .find("curl_easy_setopt", l.easy_setopt)
      .find("curl_easy_getinfo", l.easy_getinfo)
      .find("curl_easy_perform", l.easy_perform)
      .find("curl_easy_strerror", l.easy_strerror)
      .find("curl_free", l.free)
      .find("curl_slist_append", l.slist_append)
      .find("curl_slist_free_all", l.slist_free_all)
      .find("curl_url", l.url)
      .find("curl_url_cleanup", l.url_cleanup)
      .find("curl_url_set", l.url_set)
      .find("curl_url_get", l.url_get);
  std::optional<CurlLibrary> loaded = loader.result(l, error);
  // libcurl's global state is never torn down: the library stays loaded.
  if (loaded) loaded->global_init(CURL_GLOBAL_DEFAULT);
  return loaded;
}

const CurlLibrary* curl_library(std::string& error) {
  return load_once(kCurlLibraryFile, &load_curl_library, error);
}

}  // namespace win
