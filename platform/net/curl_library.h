// libcurl, loaded when the first exchange needs it rather than at the program's start: a run that
// never goes online (the program headless from a file, or on the desktop before its first check)
// maps neither it nor the TLS, name and directory libraries it brings along, some 3.5 MB resident.
// Once loaded it stays for the life of the process; only its header is used at build time.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace win {

// The libcurl functions the exchange calls, found in the loaded library.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_free) free = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
};

// The file the program loads: libcurl's name for the interface this code is built against.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// Loads `file` and finds every function in it, then runs libcurl's global set-up. Nothing when the
// file cannot be loaded or lacks a function; `error` then says which and why.
std::optional<CurlLibrary> load_curl_library(const char* file, std::string& error);

// The program's libcurl (kCurlLibraryFile), loaded on the first call from any thread; every later
// call answers the same, null and the same reason included.
const CurlLibrary* curl_library(std::string& error);

}  // namespace win
