#include "platform/net/curl_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/http_exchange.h"
#include "platform/win/library_loader.h"
#include "tests/platform/net/test_http_server.h"

namespace {

using namespace win;

bool curl_is_mapped() { return dlopen(kCurlLibraryFile, RTLD_NOW | RTLD_NOLOAD) != nullptr; }

// The HTTP library is mapped by the first exchange, not at the start: a fresh process (the death
// test's child runs this test's body in a process of its own) has not loaded it, and its first
// exchange loads it and goes through.
TEST(CurlLibraryDeathTest, TheFirstExchangeLoadsTheLibraryAndNothingBeforeIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (curl_is_mapped()) std::_Exit(3);
        RawHttpServer server([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
        HttpExchangeRequest request;
        request.url = server.url("/first");
        const HttpExchangeResponse response = perform_http_exchange(request);
        if (response.failure != HttpExchangeFailure::None || response.status != 200) std::_Exit(4);
        std::exit(curl_is_mapped() ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

// A library that is missing, or that is not libcurl, is refused with its reason.
TEST(CurlLibrary, ALibraryThatCannotServeIsRefusedWithItsReason) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"libvelmora-no-such-library.so.4", "cannot load the HTTP library libvelmora-no-such-library.so.4"},
      {"libc.so.6", "no curl_global_init in the HTTP library"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(load_curl_library(c.file, error).has_value()) << c.file;
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.file << ": " << error;
  }
  std::string error;
  EXPECT_TRUE(load_curl_library(kCurlLibraryFile, error).has_value()) << error;
}

// A library is asked at its load for what an exchange's checks rest on: one whose global set-up
// fails is refused with its reason; one that does not take the options of https only and of the
// check before each request, or the quick exit, loads, saying which it lacks; the system's holds
// them all.
TEST(CurlLibrary, ItsSetUpAndTheChecksItHoldsAreAskedAtItsLoad) {
  std::string error;
  EXPECT_FALSE(load_curl_library(CURL_STANDIN_FAILING_SET_UP, error).has_value());
  EXPECT_EQ(error.rfind("the HTTP library's set-up failed", 0), 0u) << error;

  error.clear();
  const std::optional<CurlLibrary> without_checks = load_curl_library(CURL_STANDIN_WITHOUT_CHECKS, error);
  ASSERT_TRUE(without_checks.has_value()) << error;
  EXPECT_EQ(without_checks->checks_missing.rfind("the HTTP library does not take CURLOPT_PROTOCOLS_STR", 0), 0u)
      << without_checks->checks_missing;

  const std::optional<CurlLibrary> without_quick_exit = load_curl_library(CURL_STANDIN_WITHOUT_QUICK_EXIT, error);
  ASSERT_TRUE(without_quick_exit.has_value()) << error;
  EXPECT_EQ(without_quick_exit->checks_missing.rfind("the HTTP library does not take CURLOPT_QUICK_EXIT", 0), 0u)
      << without_quick_exit->checks_missing;

  const std::optional<CurlLibrary> system = load_curl_library(kCurlLibraryFile, error);
  ASSERT_TRUE(system.has_value()) << error;
  EXPECT_EQ(system->checks_missing, "");
}

// Without the HTTP library an exchange fails at sending with the reason, and the reason is said on
// stderr when the library is first asked for: the program does not just seem to have no network.
TEST(CurlLibraryDeathTest, AMissingLibraryIsSaidWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        load_library_file_in_place_of(kCurlLibraryFile, "libvelmora-no-such-curl.so.4");
        HttpExchangeRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(unused_port()) + "/";
        for (int attempt = 0; attempt < 2; ++attempt) {
          const HttpExchangeResponse response = perform_http_exchange(request);
          if (response.failure != HttpExchangeFailure::Send) std::_Exit(3);
          if (response.error.rfind("cannot load the HTTP library libvelmora-no-such-curl.so.4", 0) != 0) std::_Exit(4);
        }
        std::exit(0);
      },
      testing::ExitedWithCode(0), "velmora: no network: cannot load the HTTP library libvelmora-no-such-curl.so.4");
}

// With the program's library one that cannot hold the checks, an exchange that asks for https
// only or a check of its redirects is refused before anything goes out, with the reason on stderr
// when the library is loaded; an exchange that asks for neither still goes through.
TEST(CurlLibraryDeathTest, AnExchangeWhoseChecksTheLibraryCannotHoldSendsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        load_library_file_in_place_of(kCurlLibraryFile, CURL_STANDIN_WITHOUT_CHECKS);
        RawHttpServer server([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
        HttpExchangeRequest checked;
        checked.url = server.url("/checked");
        checked.redirect_allowed = [](const HttpAddress&) { return true; };
        HttpExchangeRequest https_only;
        https_only.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/secure";
        https_only.https_only = true;
        for (const HttpExchangeRequest& request : {checked, https_only}) {
          const HttpExchangeResponse response = perform_http_exchange(request);
          if (!response.checks_unavailable || response.failure != HttpExchangeFailure::Send) std::_Exit(3);
          if (response.error.find("CURLOPT_PROTOCOLS_STR") == std::string::npos) std::_Exit(4);
        }
        if (!server.requests().empty()) std::_Exit(5);
        HttpExchangeRequest plain;
        plain.url = server.url("/plain");
        const HttpExchangeResponse response = perform_http_exchange(plain);
        std::exit(response.status == 200 && !response.checks_unavailable ? 0 : 6);
      },
      testing::ExitedWithCode(0), "no update and no configuration from the service: the HTTP library does not take");
}

}  // namespace
