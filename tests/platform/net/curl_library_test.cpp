#include "platform/net/curl_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/http_exchange.h"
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

}  // namespace
