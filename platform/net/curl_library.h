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
  decltype(&::curl_easy_duphandle) easy_duphandle = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_free) free = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_share_init) share_init = nullptr;
  decltype(&::curl_share_setopt) share_setopt = nullptr;
  decltype(&::curl_share_cleanup) share_cleanup = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_version_info) version_info = nullptr;
  // Why this library cannot hold an exchange's own checks: https only (its protocol lists, from
  // libcurl 7.85), the check of each request before it goes out (from 7.80) and a transfer that
  // ends during a name lookup without waiting for it (its quick exit, from 7.87). Empty when it
  // can: its version is recent enough and it takes each of those options.
  std::string checks_missing;
};

// The oldest libcurl that holds every check an exchange may ask for.
inline constexpr unsigned kCurlChecksVersion = 0x075700;  // 7.87.0

// The file the program loads: libcurl's name for the interface this code is built against.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// Loads `file` and finds every function in it, runs libcurl's global set-up and asks the library
// which checks it holds (checks_missing). Nothing when the file cannot be loaded, lacks a function
// or fails its set-up; `error` then says which and why.
std::optional<CurlLibrary> load_curl_library(const char* file, std::string& error);

// The program's libcurl (kCurlLibraryFile), loaded on the first call from any thread; every later
// call answers the same, null and the same reason included. A library that cannot be loaded, or
// cannot hold the checks, is said on stderr with its reason when it is first asked for.
const CurlLibrary* curl_library(std::string& error);

}  // namespace win
