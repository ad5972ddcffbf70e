// A stand-in for the system's libcurl, loaded by the tests in its place: every call goes on to the
// real library, but for what the build makes it lack. With STANDIN_WITHOUT_CHECKS it answers
// CURLE_UNKNOWN_OPTION for the options an exchange's own checks rest on (the protocol lists, the
// call made before each request and the quick exit), as a libcurl older than those options does;
// with STANDIN_WITHOUT_QUICK_EXIT, for the quick exit alone; with STANDIN_FAILING_SET_UP its
// global set-up fails.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>

namespace {

void* real_library() {
  static void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) std::abort();
  return handle;
}

template <typename Function>
Function real(const char* name) {
  void* found = dlsym(real_library(), name);
  if (found == nullptr) std::abort();
  return reinterpret_cast<Function>(found);
}

#define REAL(name) real<decltype(&::name)>(#name)

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
#ifdef STANDIN_FAILING_SET_UP
  (void)flags;
  return CURLE_FAILED_INIT;
#else
  return REAL(curl_global_init)(flags);
#endif
}

CURL* curl_easy_init() { return REAL(curl_easy_init)(); }
CURL* curl_easy_duphandle(CURL* curl) { return REAL(curl_easy_duphandle)(curl); }
void curl_easy_cleanup(CURL* curl) { REAL(curl_easy_cleanup)(curl); }

// Every option takes one argument of a machine word (a long, a pointer or a curl_off_t).
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  va_list arguments;
  va_start(arguments, option);
  void* value = va_arg(arguments, void*);
  va_end(arguments);
#ifdef STANDIN_WITHOUT_CHECKS
  if (option == CURLOPT_PROTOCOLS_STR || option == CURLOPT_REDIR_PROTOCOLS_STR || option == CURLOPT_PREREQFUNCTION ||
      option == CURLOPT_PREREQDATA || option == CURLOPT_QUICK_EXIT)
    return CURLE_UNKNOWN_OPTION;
#endif
#ifdef STANDIN_WITHOUT_QUICK_EXIT
  if (option == CURLOPT_QUICK_EXIT) return CURLE_UNKNOWN_OPTION;
#endif
  return REAL(curl_easy_setopt)(curl, option, value);
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  va_list arguments;
  va_start(arguments, info);
  void* value = va_arg(arguments, void*);
  va_end(arguments);
  return REAL(curl_easy_getinfo)(curl, info, value);
}

CURLcode curl_easy_perform(CURL* curl) { return REAL(curl_easy_perform)(curl); }
const char* curl_easy_strerror(CURLcode code) { return REAL(curl_easy_strerror)(code); }
void curl_free(void* p) { REAL(curl_free)(p); }
curl_slist* curl_slist_append(curl_slist* list, const char* text) { return REAL(curl_slist_append)(list, text); }
void curl_slist_free_all(curl_slist* list) { REAL(curl_slist_free_all)(list); }
CURLSH* curl_share_init() { return REAL(curl_share_init)(); }
// Every share option takes one argument of a machine word too.
CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
  va_list arguments;
  va_start(arguments, option);
  void* value = va_arg(arguments, void*);
  va_end(arguments);
  return REAL(curl_share_setopt)(share, option, value);
}
CURLSHcode curl_share_cleanup(CURLSH* share) { return REAL(curl_share_cleanup)(share); }
CURLU* curl_url() { return REAL(curl_url)(); }
void curl_url_cleanup(CURLU* url) { REAL(curl_url_cleanup)(url); }
CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
  return REAL(curl_url_set)(url, part, content, flags);
}
CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
  return REAL(curl_url_get)(url, part, content, flags);
}
curl_version_info_data* curl_version_info(CURLversion version) { return REAL(curl_version_info)(version); }

}  // extern "C"
