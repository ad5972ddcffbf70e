#include "platform/net/http_exchange.h"

#include <gtest/gtest.h>

#include "tests/platform/net/test_http_server.h"

namespace {

using namespace win;

// Line breaks in a header, the verb or the address would let the caller's text write header
// lines (or a second request) of its own: such a request never reaches the wire.
TEST(HttpExchange, RefusesLineBreaksInWhatGoesOnTheWire) {
  RawHttpServer server([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
  struct Case {
    const char* what;
    std::string verb;
    std::string path;
    std::vector<std::string> headers;
  };
  const Case cases[] = {
      {"bare LF in a header value", "GET", "/", {"X-Name: a\nInjected: 1"}},
      {"bare CR in a header value", "GET", "/", {"X-Name: a\rInjected: 1"}},
      {"CR LF in a header value", "GET", "/", {"X-Name: a\r\nInjected: 1"}},
      {"CR LF in the verb", "GET / HTTP/1.1\r\nInjected: 1\r\nX:", "/", {}},
      {"CR LF in the path", "GET", "/a\r\nInjected: 1", {}},
  };
  for (const Case& c : cases) {
    HttpExchangeRequest request;
    request.verb = c.verb;
    request.url = server.url(c.path);
    request.headers = c.headers;
    const HttpExchangeResponse response = perform_http_exchange(request);
    EXPECT_EQ(response.failure, HttpExchangeFailure::Send) << c.what;
    EXPECT_EQ(response.status, 0) << c.what;
  }
  for (const std::string& seen : server.requests()) EXPECT_EQ(seen.find("Injected"), std::string::npos) << seen;

  // An ordinary header still goes out as given.
  HttpExchangeRequest plain;
  plain.url = server.url("/");
  plain.headers = {"X-Name: a\tb"};
  const HttpExchangeResponse ok = perform_http_exchange(plain);
  EXPECT_EQ(ok.failure, HttpExchangeFailure::None);
  EXPECT_NE(ok.body.find("X-Name: a\tb\r\n"), std::string::npos) << ok.body;
}

}  // namespace
