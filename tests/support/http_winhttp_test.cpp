#include "support/http_winhttp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/win/codepage.h"
#include "tests/platform/net/test_http_server.h"

namespace {

using support::WinHttpRequestArgs;
using support::http_request_winhttp;

// A server that answers every request with its method, target, headers and body.
class EchoServer {
 public:
  EchoServer()
      : m_raw([](const std::string& request) { return echo_reply("ECHO\n" + request); }) {}
  std::string url(const std::string& path = "/") const { return m_raw.url(path); }
  std::string last() const { return m_raw.requests().empty() ? std::string() : m_raw.requests().back(); }

 private:
  RawHttpServer m_raw;
};

TEST(HttpRequestWinHttp, SendsTheMethodOfEachNumberAndGetForOthers) {
  EchoServer echo;
  const std::pair<int, const char*> cases[] = {{0, "GET"}, {1, "POST"}, {3, "PUT"}, {4, "OPTIONS"}, {5, "DELETE"},
                                               {6, "TRACE"}, {8, "GET"}, {-1, "GET"}};
  for (const auto& [method, verb] : cases) {
    WinHttpRequestArgs a;
    a.url = echo.url("/m");
    a.method = method;
    http_request_winhttp(a);
    EXPECT_EQ(echo.last().rfind(std::string(verb) + " /m HTTP/1.1\r\n", 0), 0u) << method << "\n" << echo.last();
    EXPECT_EQ(a.status, "200 OK");
  }
}

TEST(HttpRequestWinHttp, CompletesDefaultHeadersOnlyWhereTheCallerGaveNone) {
  EchoServer echo;
  WinHttpRequestArgs post;
  post.url = echo.url();
  post.method = 1;
  post.post_text = "a=1&b=2";
  post.extra_headers = "user-agent: probe/1\r\nx-forwarded-FOR: 1.2.3.4";
  const std::string body = http_request_winhttp(post);
  const std::string sent = echo.last();
  EXPECT_NE(sent.find("\r\nUser-Agent: probe/1\r\n"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("MSIE"), std::string::npos);
  EXPECT_NE(sent.find("\r\nX-Forwarded-FOR: 1.2.3.4\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nAccept: text/html, application/xhtml+xml, */*\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nAccept-Encoding: gbk, GB2312\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nAccept-Language: zh-cn\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  EXPECT_EQ(sent.substr(sent.size() - 7), "a=1&b=2");
  EXPECT_EQ(body.substr(0, 5), "ECHO\n");

  WinHttpRequestArgs get;
  get.url = echo.url("/q?x=1");
  http_request_winhttp(get);
  EXPECT_EQ(echo.last().rfind("GET /q?x=1 HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(echo.last().find("\r\nUser-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"),
            std::string::npos);
  EXPECT_EQ(echo.last().find("Content-Type"), std::string::npos);

  WinHttpRequestArgs bare;
  bare.url = echo.url().substr(0, echo.url().size() - 1);  // no path: "/" is requested
  bare.complete_headers = false;
  bare.extra_headers = "Connection: keep-alive\r\nX-Kept: 1";
  http_request_winhttp(bare);
  EXPECT_EQ(echo.last().rfind("GET / HTTP/1.1\r\n", 0), 0u) << echo.last();
  EXPECT_EQ(echo.last().find("User-Agent"), std::string::npos);
  EXPECT_EQ(echo.last().find("Accept"), std::string::npos);
  EXPECT_EQ(echo.last().find("Connection: keep-alive"), std::string::npos);
  EXPECT_NE(echo.last().find("\r\nX-Kept: 1\r\n"), std::string::npos);
}

TEST(HttpRequestWinHttp, PostBytesGoInsteadOfTheTextAndBodyBytesComeBackWhole) {
  LocalHttpServer server;
  server.on("POST", "/bin", [](const TestRequest& req, TestResponse& res) {
    res.body = std::string("got:") + req.body + std::string("\0tail", 5);
  });
  server.start();
  WinHttpRequestArgs a;
  a.url = server.url("/bin");
  a.method = 1;
  a.post_text = "ignored";
  a.post_bytes = std::string("b\0y", 3);
  const std::string text = http_request_winhttp(a);
  EXPECT_EQ(text, std::string("got:b"));
  EXPECT_EQ(a.returned_body, std::string("got:b\0y\0tail", 12));
}

TEST(HttpRequestWinHttp, ReturnsHeadersCookiesAndLocation) {
  LocalHttpServer server;
  server.on("GET", "/set", [](const TestRequest& req, TestResponse& res) {
    res.headers = {{"Set-Cookie", "a=1; path=/"}, {"Set-Cookie", "b=2"}, {"X-Seen-Cookie", req.header("Cookie")}};
    res.body = "ok";
  });
  server.on("GET", "/moved", [](const TestRequest&, TestResponse& res) {
    res.status = 302;
    res.headers = {{"Location", "/set"}, {"Set-Cookie", "hop=1"}};
  });
  server.start();

  WinHttpRequestArgs a;
  a.url = server.url("/set");
  a.cookies = "b=old; c=3";
  EXPECT_EQ(http_request_winhttp(a), "ok");
  // The caller's cookies go out in one header (in the cookie engine's order).
  const std::string& seen = a.returned_headers;
  EXPECT_TRUE(seen.find("X-Seen-Cookie: b=old; c=3\r\n") != std::string::npos ||
              seen.find("X-Seen-Cookie: c=3; b=old\r\n") != std::string::npos)
      << seen;
  EXPECT_EQ(a.returned_cookies, "a=1; b=2; c=3");
  EXPECT_EQ(a.cookies, "a=1; b=2; c=3");

  WinHttpRequestArgs kept;
  kept.url = server.url("/set");
  kept.returned_cookies = "z=9; ";
  http_request_winhttp(kept);
  EXPECT_EQ(kept.returned_cookies, "z=9; a=1; b=2");
  EXPECT_EQ(kept.cookies, "");

  WinHttpRequestArgs stay;
  stay.url = server.url("/moved");
  stay.no_redirect = true;
  EXPECT_EQ(http_request_winhttp(stay), "");
  EXPECT_EQ(stay.status.substr(0, 3), "302");
  EXPECT_EQ(stay.returned_location, "/set");
  EXPECT_EQ(stay.returned_cookies, "hop=1");

  WinHttpRequestArgs follow;
  follow.url = server.url("/moved");
  EXPECT_EQ(http_request_winhttp(follow), "ok");
  EXPECT_EQ(follow.status, "200 OK");
  EXPECT_EQ(follow.returned_location, "");
  EXPECT_EQ(follow.returned_cookies, "a=1; b=2");  // the last response's cookies only
}

TEST(HttpRequestWinHttp, ReportsEachFailureWithItsNumberedText) {
  WinHttpRequestArgs bad_url;
  bad_url.url = "not a url";
  bad_url.returned_headers = "untouched";
  EXPECT_EQ(http_request_winhttp(bad_url), "");
  EXPECT_EQ(bad_url.status, "701 解析URL地址失败!");
  EXPECT_EQ(bad_url.returned_headers, "untouched");

  WinHttpRequestArgs refused;
  refused.url = "http://127.0.0.1:" + std::to_string(unused_port()) + "/";
  EXPECT_EQ(http_request_winhttp(refused), "");
  EXPECT_EQ(refused.status, "711 发送请求失败!");

  WinHttpRequestArgs bad_header;
  bad_header.url = "http://127.0.0.1:" + std::to_string(unused_port()) + "/";
  bad_header.cookies = "Cookie: a=1\r\nbroken line";
  http_request_winhttp(bad_header);
  EXPECT_EQ(bad_header.status, "710 设置协议头失败!");

  RawHttpServer silent([](const std::string&) { return RawHttpServer::Reply{"", 6000}; });
  WinHttpRequestArgs slow;
  slow.url = silent.url();
  slow.timeout = 1;
  const long long start = steady_ms();
  EXPECT_EQ(http_request_winhttp(slow), "");
  EXPECT_EQ(slow.status, "712 服务器未响应!");
  EXPECT_LT(steady_ms() - start, 4000);
}

TEST(HttpRequestWinHttp, BodyCutShortKeepsItsReadErrorInsteadOfTheStatusLine) {
  RawHttpServer cut([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\npartial", 0};
  });
  WinHttpRequestArgs a;
  a.url = cut.url();
  EXPECT_EQ(http_request_winhttp(a), "partial");
  EXPECT_EQ(a.status, "713 读取数据失败!");
  EXPECT_EQ(a.returned_headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

// A body longer than the caller's limit is refused as soon as it passes the limit: nothing of it
// comes back, and the call does not wait for the rest (here a body that promises a gigabyte and
// stalls after a few megabytes, where reading on would wait for the time-out). A body of exactly
// the limit comes whole.
TEST(HttpRequestWinHttp, ABodyPastTheCallersLimitIsRefusedWithoutReadingTheRest) {
  constexpr std::size_t kLimit = 64 * 1024;
  struct Case {
    const char* what;
    std::size_t length;     // what the headers promise
    std::size_t sent;       // what comes before the connection stalls or closes
    bool refused;
  };
  const Case cases[] = {
      {"exactly the limit", kLimit, kLimit, false},
      {"one byte more", kLimit + 1, kLimit + 1, true},
      {"a stalled gigabyte", std::size_t{1} << 30, std::size_t{4} << 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawHttpServer server([&](const std::string&) {
      return RawHttpServer::Reply{
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.length) + "\r\n\r\n" + std::string(c.sent, 'x'), 0,
          c.length > c.sent ? 20000 : 0};
    });
    WinHttpRequestArgs a;
    a.url = server.url();
    a.timeout = 10;
    a.max_body_bytes = kLimit;
    const long long start = steady_ms();
    const std::string body = http_request_winhttp(a);
    EXPECT_LT(steady_ms() - start, 4000);
    EXPECT_EQ(a.body_too_long, c.refused);
    EXPECT_EQ(a.status, c.refused ? "714 返回数据超出上限!" : "200 OK");
    EXPECT_EQ(body.size(), c.refused ? 0u : c.sent);
    EXPECT_EQ(a.returned_body.size(), c.refused ? 0u : c.sent);
  }
}

TEST(HttpRequestWinHttp, ConvertsABodyWhoseMetaTagDeclaresAnotherCharset) {
  const std::string utf8_page = "<html><head><meta charset=\"utf-8\"></head><body>" + win::ansi_to_utf8("中文") + "</body>";
  const std::string gbk_page = "<html><meta http-equiv=Content-Type content=\"text/html; charset=gb2312\">中文";
  const std::string late_page = std::string(1100, ' ') + "<meta charset=\"utf-8\">" + win::ansi_to_utf8("中文");
  LocalHttpServer server;
  server.on("GET", "/utf8", [&](const TestRequest&, TestResponse& res) { res.body = utf8_page; });
  server.on("GET", "/gbk", [&](const TestRequest&, TestResponse& res) { res.body = gbk_page; });
  server.on("GET", "/late", [&](const TestRequest&, TestResponse& res) { res.body = late_page; });
  server.start();
  WinHttpRequestArgs a;
  a.url = server.url("/utf8");
  EXPECT_EQ(http_request_winhttp(a), "<html><head><meta charset=\"utf-8\"></head><body>中文</body>");
  EXPECT_EQ(a.returned_body, utf8_page);
  WinHttpRequestArgs b;
  b.url = server.url("/gbk");
  EXPECT_EQ(http_request_winhttp(b), gbk_page);
  WinHttpRequestArgs c;
  c.url = server.url("/late");
  EXPECT_EQ(http_request_winhttp(c), late_page);
}

TEST(HttpRequestWinHttp, GoesThroughAProxyWithBasicCredentials) {
  RawHttpServer proxy([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nvia proxy", 0};
  });
  WinHttpRequestArgs a;
  a.url = "http://origin.invalid/page";
  a.proxy = "127.0.0.1:" + std::to_string(proxy.port());
  a.proxy_user = "pu";
  a.proxy_password = "pp";
  EXPECT_EQ(http_request_winhttp(a), "via proxy");
  ASSERT_EQ(proxy.requests().size(), 1u);
  const std::string sent = proxy.requests()[0];
  EXPECT_EQ(sent.rfind("GET http://origin.invalid/page HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("\r\nProxy-Authorization: Basic cHU6cHA=\r\n"), std::string::npos) << sent;
}

TEST(HttpRequestWinHttp, SendsServerCredentialsOnlyWhenBothAreGiven) {
  EchoServer echo;
  WinHttpRequestArgs both;
  both.url = echo.url();
  both.user = "u";
  both.password = "p";
  http_request_winhttp(both);
  EXPECT_NE(echo.last().find("\r\nAuthorization: Basic dTpw\r\n"), std::string::npos);
  WinHttpRequestArgs one;
  one.url = echo.url();
  one.user = "u";
  http_request_winhttp(one);
  EXPECT_EQ(echo.last().find("Authorization"), std::string::npos);
}

TEST(HttpRequestWinHttp, ChecksServerCertificates) {
  std::string certificate, key;
  if (!make_self_signed_certificate(certificate, key)) GTEST_SKIP() << "no openssl tool to make a certificate";
  LocalHttpServer server(certificate, key);
  server.on("GET", "/", [](const TestRequest&, TestResponse& res) { res.body = "secret"; });
  server.start();
  WinHttpRequestArgs a;
  a.url = server.url();
  EXPECT_EQ(a.url.rfind("https://", 0), 0u);
  EXPECT_EQ(http_request_winhttp(a), "");
  EXPECT_EQ(a.status, "711 发送请求失败!");
  EXPECT_EQ(a.returned_headers, "");
  std::remove(certificate.c_str());
  std::remove(key.c_str());
  rmdir(certificate.substr(0, certificate.rfind('/')).c_str());
}

TEST(HttpRequestWinHttp, CookiesSetOnARedirectsWayGoOnInOneHeaderWithTheCallers) {
  RawHttpServer raw([](const std::string& request) {
    if (request.rfind("GET /moved", 0) == 0)
      return RawHttpServer::Reply{"HTTP/1.1 302 Found\r\nLocation: /end\r\nSet-Cookie: hop=1\r\nContent-Length: 0\r\n\r\n", 0};
    return echo_reply(request);
  });
  WinHttpRequestArgs with;
  with.url = raw.url("/moved");
  with.cookies = "a=1";
  const std::string sent = http_request_winhttp(with);
  EXPECT_NE(sent.find("\r\nCookie: hop=1; a=1\r\n"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("Cookie", sent.find("Cookie") + 1), std::string::npos);

  WinHttpRequestArgs without;  // no cookie text: no cookies kept at all
  without.url = raw.url("/moved");
  EXPECT_EQ(http_request_winhttp(without).find("Cookie"), std::string::npos);
}

TEST(HttpRequestWinHttp, AProxyRefusingTheTunnelAnswersInItsOwnName) {
  RawHttpServer proxy([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\nContent-Length: 0\r\n\r\n", 0};
  });
  WinHttpRequestArgs a;
  a.url = "https://origin.invalid/";
  a.proxy = "127.0.0.1:" + std::to_string(proxy.port());
  EXPECT_EQ(http_request_winhttp(a), "");
  EXPECT_EQ(a.status, "407 Proxy Authentication Required");
  EXPECT_EQ(proxy.requests()[0].rfind("CONNECT origin.invalid:443 HTTP/1.1\r\n", 0), 0u);
}

}  // namespace
