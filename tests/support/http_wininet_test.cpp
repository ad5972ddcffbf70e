/*
 * Checks the URL splitting helpers and the WinINet request function against servers that run
 * inside the test process. A request test fills a WinInetRequestArgs, passes it to
 * http_request_wininet and then reads both the returned body and the fields the call wrote back
 * into the same struct. The echoing server answers with the request it received, so the returned
 * string shows what really went over the wire.
 */
#include "support/http_wininet.h"

#include <gtest/gtest.h>

#include "tests/platform/net/test_http_server.h"

namespace {

using namespace support;

TEST(UrlParts, SplitUrlsForConnectAndOpenRequest) {
  struct Case {
    const char* url;
    const char* host;
    const char* host_port;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"HTTPS://Host:81/a/b?x=1", "host", "host:81", 81, "/a/b?x=1"},
      {"host", "host", "host", 80, "/"},
      {"https://host", "host", "host", 443, "/"},
      {"http://host", "host", "host", 80, "/"},
      {"http://127.0.0.1:8080/p", "127.0.0.1", "127.0.0.1:8080", 8080, "/p"},
      {"Host/Path?Q=1", "host", "host", 80, "/Path?Q=1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(url_host(c.url), c.host) << c.url;
    EXPECT_EQ(url_host(c.url, true), c.host_port) << c.url;
    EXPECT_EQ(url_port(c.url), c.port) << c.url;
    EXPECT_EQ(url_path(c.url), c.path) << c.url;
  }
}

// The added Set-Cookie lets the callers check that n=1 is collected from the response headers.
RawHttpServer::Reply echo_with_cookie(const std::string& request) {
  return echo_reply(request, "200 OK", "Set-Cookie: n=1; path=/\r\n");
}

TEST(HttpRequestWinInet, GetSendsNoBodyAndTheDefaultHeaders) {
  RawHttpServer echo(echo_with_cookie);
  WinInetRequestArgs a;
  a.url = echo.url("/g?x=1");
  // The method is left at its default, so this text must reach neither the wire nor post_bytes.
  a.post_text = "never sent";
  const std::string sent = http_request_wininet(a);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  EXPECT_EQ(sent.rfind("GET /g?x=1 HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_EQ(sent.find("never sent"), std::string::npos);
  EXPECT_EQ(a.post_bytes, "");
  EXPECT_NE(sent.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"), std::string::npos);
  // The call writes the headers it settled on back into the struct. The Referer defaults to the
  // requested URL itself, and the agent is not part of this list.
  EXPECT_EQ(a.headers, "Accept: */*\r\nReferer: " + a.url + "\r\nAccept-Language: zh-cn");
  EXPECT_NE(sent.find("\r\nReferer: " + a.url + "\r\n"), std::string::npos);
  EXPECT_EQ(a.returned_headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(a.returned_cookies, "n=1");
}

TEST(HttpRequestWinInet, PostKeepsTheBodySentAndTakesTheAgentFromTheHeaders) {
  RawHttpServer echo(echo_with_cookie);
  WinInetRequestArgs a;
  a.url = echo.url("/p");
  a.method = 1;
  a.post_text = "a=1";
  // The lower-case name must still be recognised: it is written back as User-Agent at the front
  // and replaces the default agent.
  a.headers = "user-agent: probe/1";
  a.cookies = "Cookie: old=1";
  const std::string sent = http_request_wininet(a);
  EXPECT_EQ(a.post_bytes, "a=1");
  // If the request failed and sent were empty, size() - 3 would wrap round and substr would throw.
  EXPECT_EQ(sent.substr(sent.size() - 3), "a=1");
  EXPECT_EQ(a.headers.rfind("User-Agent: probe/1\r\n", 0), 0u) << a.headers;
  EXPECT_NE(sent.find("\r\nUser-Agent: probe/1\r\n"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("MSIE"), std::string::npos);
  EXPECT_NE(sent.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nCookie: old=1\r\n"), std::string::npos);
  // The new cookie is put before the caller's text, which is kept whole, prefix included, although
  // the wire carries that prefix once.
  EXPECT_EQ(*a.cookies, "n=1; Cookie: old=1");
  EXPECT_EQ(a.returned_cookies, *a.cookies);
}

TEST(HttpRequestWinInet, FollowsRedirectsUnlessAskedNotTo) {
  LocalHttpServer server;
  server.on("GET", "/from", [](const TestRequest&, TestResponse& res) {
    res.status = 301;
    res.headers = {{"Location", "/to"}};
  });
  server.on("GET", "/to", [](const TestRequest&, TestResponse& res) { res.body = "arrived"; });
  server.start();
  WinInetRequestArgs a;
  a.url = server.url("/from");
  EXPECT_EQ(http_request_wininet(a), "arrived");
  WinInetRequestArgs b;
  b.url = server.url("/from");
  b.no_redirect = true;
  // Without following, the 301 itself is the result: its empty body, and its own status line in
  // returned_headers.
  EXPECT_EQ(http_request_wininet(b), "");
  EXPECT_EQ(b.returned_headers.rfind("HTTP/1.1 301", 0), 0u);
}

TEST(HttpRequestWinInet, UsesTheProxyAndFailsQuietly) {
  RawHttpServer proxy(echo_with_cookie);
  WinInetRequestArgs a;
  // Names under .invalid never resolve, so an answer can only have come through the proxy. The
  // full URL in the request line is the form used towards a proxy.
  a.url = "http://origin.invalid/q";
  a.proxy = "127.0.0.1:" + std::to_string(proxy.port());
  EXPECT_EQ(http_request_wininet(a).rfind("GET http://origin.invalid/q HTTP/1.1\r\n", 0), 0u);

  // A refused connection shows up as empty strings, not as an exception.
  WinInetRequestArgs refused;
  refused.url = "http://127.0.0.1:" + std::to_string(unused_port()) + "/";
  EXPECT_EQ(http_request_wininet(refused), "");
  EXPECT_EQ(refused.returned_headers, "");
}

TEST(HttpRequestWinInet, ReadsHeaderBlocksOfAnyLength) {
  // The header block is longer than 6000 bytes and must come back uncut.
  const std::string big(6000, 'v');
  RawHttpServer server([&](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nX-Big: " + big + "\r\nContent-Length: 2\r\n\r\nok", 0};
  });
  WinInetRequestArgs a;
  a.url = server.url();
  EXPECT_EQ(http_request_wininet(a), "ok");
  EXPECT_NE(a.returned_headers.find("X-Big: " + big + "\r\n"), std::string::npos);
}

}  // namespace
