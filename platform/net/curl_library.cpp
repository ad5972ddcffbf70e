#include "platform/net/curl_library.h"

#include "platform/win/library_loader.h"

#include <cstdio>
#include <memory>

namespace win {
namespace {

int no_check(void*, char*, char*, int, int) { return CURL_PREREQFUNC_OK; }

// Why the loaded library cannot hold the checks an exchange may ask for; empty when it can. Its
// version is read, and each option is set on a transfer of its own that never runs: a library
// that takes a version number it does not live up to still says which option it lacks.
std::string missing_checks(const CurlLibrary& l) {
  const curl_version_info_data* info = l.version_info(CURLVERSION_NOW);
  if (info == nullptr || info->version_num < kCurlChecksVersion)
    return std::string("the HTTP library (libcurl ") + (info != nullptr && info->version ? info->version : "?") +
           ") is older than 7.87";
  std::unique_ptr<CURL, decltype(l.easy_cleanup)> probe(l.easy_init(), l.easy_cleanup);
  if (!probe) return "the HTTP library gives no transfer handle";
  struct Option {
    const char* name;
    CURLcode result;
  };
  const Option options[] = {
      {"CURLOPT_PROTOCOLS_STR", l.easy_setopt(probe.get(), CURLOPT_PROTOCOLS_STR, "https")},
      {"CURLOPT_REDIR_PROTOCOLS_STR", l.easy_setopt(probe.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https")},
      {"CURLOPT_PREREQFUNCTION", l.easy_setopt(probe.get(), CURLOPT_PREREQFUNCTION, &no_check)},
      {"CURLOPT_QUICK_EXIT", l.easy_setopt(probe.get(), CURLOPT_QUICK_EXIT, 1L)},
  };
  for (const Option& o : options) {
    if (o.result != CURLE_OK) return std::string("the HTTP library does not take ") + o.name + ": " + l.easy_strerror(o.result);
  }
  return {};
}

// The program's load: its reasons go to stderr as well, where the user's log has them.
std::optional<CurlLibrary> load_program_curl_library(const char* file, std::string& error) {
  std::optional<CurlLibrary> loaded = load_curl_library(file, error);
  if (!loaded) {
    std::fprintf(stderr, "velmora: no network: %s\n", error.c_str());
  } else if (!loaded->checks_missing.empty()) {
    std::fprintf(stderr, "velmora: no update and no configuration from the service: %s\n",
                 loaded->checks_missing.c_str());
  }
  return loaded;
}

}  // namespace

std::optional<CurlLibrary> load_curl_library(const char* file, std::string& error) {
  LibraryLoader loader(file, "the HTTP library");
  CurlLibrary l;
  loader.find("curl_global_init", l.global_init)
      .find("curl_easy_init", l.easy_init)
      .find("curl_easy_duphandle", l.easy_duphandle)
      .find("curl_easy_cleanup", l.easy_cleanup)
      .find("curl_easy_setopt", l.easy_setopt)
      .find("curl_easy_getinfo", l.easy_getinfo)
      .find("curl_easy_perform", l.easy_perform)
      .find("curl_easy_strerror", l.easy_strerror)
      .find("curl_free", l.free)
      .find("curl_slist_append", l.slist_append)
      .find("curl_slist_free_all", l.slist_free_all)
      .find("curl_share_init", l.share_init)
      .find("curl_share_setopt", l.share_setopt)
      .find("curl_share_cleanup", l.share_cleanup)
      .find("curl_url", l.url)
      .find("curl_url_cleanup", l.url_cleanup)
      .find("curl_url_set", l.url_set)
      .find("curl_url_get", l.url_get)
      .find("curl_version_info", l.version_info);
  std::optional<CurlLibrary> loaded = loader.result(l, error);
  if (!loaded) return loaded;
  // libcurl's global state is never torn down: the library stays loaded.
  const CURLcode set_up = loaded->global_init(CURL_GLOBAL_DEFAULT);
  if (set_up != CURLE_OK) {
    error = std::string("the HTTP library's set-up failed: ") + loaded->easy_strerror(set_up);
    return std::nullopt;
  }
  loaded->checks_missing = missing_checks(*loaded);
  return loaded;
}

const CurlLibrary* curl_library(std::string& error) {
  return load_once(kCurlLibraryFile, &load_program_curl_library, error);
}

}  // namespace win
