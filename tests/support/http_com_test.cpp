#include "support/http_com.h"

#include <gtest/gtest.h>

#include "tests/platform/net/test_http_server.h"

namespace {

using support::ComRequestArgs;
using support::http_request_com;

RawHttpServer::Reply echo_created(const std::string& request) {
  return echo_reply(request, "201 Created", "Set-Cookie: s=1; path=/\r\n");
}

TEST(HttpRequestCom, CompletesHeadersInTheCallersVariableAndSendsThem) {
  RawHttpServer echo(echo_created);
  ComRequestArgs a;
  a.url = echo.url("/form");
  a.method = 1;
  a.post_text = "k=v";
  const std::string sent = http_request_com(a);
  EXPECT_EQ(a.headers, "Accept: */*\r\nReferer: " + a.url +
                           "\r\nAccept-Language: zh-cn\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"
                           "\r\nContent-Type: application/x-www-form-urlencoded");
  EXPECT_EQ(sent.rfind("POST /form HTTP/1.1\r\n", 0), 0u);
  for (const char* line : {"\r\nAccept: */*\r\n", "\r\nAccept-Language: zh-cn\r\n", "\r\nContent-Type: application/x-www-form-urlencoded\r\n",
                           "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"}) {
    EXPECT_NE(sent.find(line), std::string::npos) << line;
  }
  EXPECT_NE(sent.find("\r\nReferer: " + a.url + "\r\n"), std::string::npos);
  EXPECT_EQ(sent.substr(sent.size() - 3), "k=v");
  EXPECT_EQ(a.returned_status, 201);
  EXPECT_EQ(a.returned_headers.rfind("Set-Cookie: s=1; path=/\r\n", 0), 0u) << a.returned_headers;
  EXPECT_EQ(a.returned_cookies, "s=1");

  ComRequestArgs get;
  get.url = echo.url();
  get.headers = "x-one: 1\r\nconnection: keep-alive";
  get.complete_headers = false;
  const std::string plain = http_request_com(get);
  EXPECT_EQ(get.headers, "X-One: 1\r\nConnection: keep-alive");
  EXPECT_NE(plain.find("\r\nX-One: 1\r\n"), std::string::npos);
  EXPECT_EQ(plain.find("Content-Type"), std::string::npos);
  EXPECT_EQ(plain.find("Connection: keep-alive"), std::string::npos);  // skipped among several lines

  ComRequestArgs single;
  single.url = echo.url();
  single.headers = "Connection: keep-alive";
  single.complete_headers = false;
  EXPECT_NE(http_request_com(single).find("Connection: keep-alive"), std::string::npos);  // the only header is sent
}

TEST(HttpRequestCom, SendsGivenCookiesAndMergesTheReturnedOnes) {
  RawHttpServer echo(echo_created);
  ComRequestArgs a;
  a.url = echo.url();
  a.cookies = "Cookie: a=1";
  a.returned_cookies = "stale";
  const std::string sent = http_request_com(a);
  EXPECT_NE(sent.find("\r\nCookie: a=1\r\n"), std::string::npos) << sent;
  EXPECT_EQ(a.returned_cookies, "s=1; a=1");
  EXPECT_EQ(*a.cookies, "s=1; a=1");

  ComRequestArgs none;
  none.url = echo.url();
  EXPECT_EQ(http_request_com(none).find("Cookie"), std::string::npos);
  EXPECT_FALSE(none.cookies.has_value());
}

TEST(HttpRequestCom, ProxyCredentialsGoToTheProxyOrTheServerByTheFlags) {
  RawHttpServer proxy(echo_created);
  ComRequestArgs a;
  a.url = "http://origin.invalid/x";
  a.proxy = "127.0.0.1:" + std::to_string(proxy.port());
  a.proxy_user = "user";
  a.proxy_password = "secret";
  const std::string sent = http_request_com(a);
  EXPECT_EQ(sent.rfind("GET http://origin.invalid/x HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("\r\nProxy-Authorization: Basic " + support::base64_encode("user:secret") + "\r\n"), std::string::npos);
  EXPECT_EQ(sent.find("\r\nAuthorization:"), std::string::npos);

  a.credential_flags = 0;
  a.headers.clear();
  const std::string to_server = http_request_com(a);
  EXPECT_EQ(to_server.find("Proxy-Authorization"), std::string::npos) << to_server;
  EXPECT_NE(to_server.find("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"), std::string::npos);
}

TEST(HttpRequestCom, FailedRequestGivesEmptyBytesStatusZeroAndNoHeaders) {
  ComRequestArgs refused;
  refused.url = "http://127.0.0.1:" + std::to_string(unused_port()) + "/";
  refused.returned_headers = "old";
  EXPECT_EQ(http_request_com(refused), "");
  EXPECT_EQ(refused.returned_status, 0);
  EXPECT_EQ(refused.returned_headers, "");

  RawHttpServer cut([](const std::string&) { return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", 0}; });
  ComRequestArgs short_body;
  short_body.url = cut.url();
  EXPECT_EQ(http_request_com(short_body), "");
  EXPECT_EQ(short_body.returned_status, 0);
}

TEST(HttpRequestCom, TimeOutsComeFromTheCallUnlessItSaysMinusOne) {
  RawHttpServer silent([](const std::string&) { return RawHttpServer::Reply{"", 6000}; });
  ComRequestArgs a;
  a.url = silent.url();
  a.timeout = 1;
  long long start = steady_ms();
  EXPECT_EQ(http_request_com(a), "");
  EXPECT_LT(steady_ms() - start, 4000);

  auto object = std::make_shared<com::WinHttpRequest>();
  object->SetTimeouts(1000, 1000, 1000, 1000);
  ComRequestArgs kept;
  kept.url = silent.url();
  kept.timeout = -1;
  kept.request_object = object;
  start = steady_ms();
  EXPECT_EQ(http_request_com(kept), "");
  EXPECT_LT(steady_ms() - start, 4000);
  EXPECT_NE(object->last_error(), 0);  // the caller's object keeps the failure
}

TEST(Base64Encode, EncodesWithPadding) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"user:pass", "dXNlcjpwYXNz"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(support::base64_encode(in), out);
  EXPECT_EQ(support::base64_encode(std::string("\xff\x00\x10", 3)), "/wAQ");
}

TEST(HttpRequestCom, ProxyCredentialsOfAnHttpsRequestGoToTheProxysTunnelOnly) {
  RawHttpServer proxy([](const std::string&) { return RawHttpServer::Reply{"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", 0}; });
  ComRequestArgs a;
  a.url = "https://origin.invalid/x";
  a.proxy = "127.0.0.1:" + std::to_string(proxy.port());
  a.proxy_user = "user";
  a.proxy_password = "secret";
  EXPECT_EQ(http_request_com(a), "");
  ASSERT_FALSE(proxy.requests().empty());
  const std::string tunnel = proxy.requests()[0];
  EXPECT_EQ(tunnel.rfind("CONNECT origin.invalid:443 HTTP/1.1\r\n", 0), 0u) << tunnel;
  EXPECT_NE(tunnel.find("\r\nProxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"), std::string::npos) << tunnel;
  EXPECT_EQ(tunnel.find("Referer"), std::string::npos);  // the request's own headers are not shown to the proxy
}

}  // namespace
