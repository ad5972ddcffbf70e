/*
 * Drives com::WinHttpRequest against servers on the loopback address and checks both what goes out
 * and what comes back. One server answers with the request it received as the body, so the bytes
 * sent can be read through ResponseBody; another gives a 302 and serves its target. A request goes
 * through Open, then headers, then Send, and only then do the response getters have something to
 * give; one test breaks that order and expects failure.
 */
#include "platform/net/winhttp_request.h"

#include <gtest/gtest.h>

#include "tests/platform/net/test_http_server.h"

namespace {

using com::WinHttpRequest;

TEST(WinHttpRequestObject, SendsHeadersAndBodyAndReadsTheResponse) {
  RawHttpServer echo([](const std::string& request) { return echo_reply(request, "202 Accepted", "X-A: 1\r\nX-B: 2\r\n"); });
  WinHttpRequest request;
  ASSERT_TRUE(request.Open("PUT", echo.url("/r?q=1")));
  EXPECT_TRUE(request.SetRequestHeader("X-Test", "one"));
  EXPECT_TRUE(request.SetRequestHeader("x-test", "two"));  // the same name replaces the value
  // A refused header leaves the opened request usable: the Send below still succeeds.
  EXPECT_FALSE(request.SetRequestHeader("Bad\r\nName", "v"));
  EXPECT_NE(request.last_error(), 0);
  ASSERT_TRUE(request.Send("payload"));
  const std::string sent = request.ResponseBody();
  EXPECT_EQ(sent.rfind("PUT /r?q=1 HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("\r\nX-Test: two\r\n"), std::string::npos) << sent;
  // Neither the URL nor the payload contains "one", so finding it would mean the replaced value
  // was still sent.
  EXPECT_EQ(sent.find("one"), std::string::npos);
  EXPECT_NE(sent.find("\r\nUser-Agent: Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)\r\n"), std::string::npos);
  EXPECT_EQ(sent.substr(sent.size() - 7), "payload");
  EXPECT_EQ(request.Status(), 202);
  EXPECT_EQ(request.StatusText(), "Accepted");
  // The text begins at the first header, with no status line, and has no blank line at its end.
  EXPECT_EQ(request.GetAllResponseHeaders(), "X-A: 1\r\nX-B: 2\r\nContent-Length: " + std::to_string(sent.size()) + "\r\n");
}

TEST(WinHttpRequestObject, CallsOutOfOrderFailAndLeaveNothing) {
  WinHttpRequest request;
  EXPECT_FALSE(request.Send());
  EXPECT_FALSE(request.SetRequestHeader("A", "b"));
  EXPECT_FALSE(request.Open("GET", "ftp://x/"));
  EXPECT_FALSE(request.Open("GET", "http://x/", true));  // only synchronous requests
  EXPECT_FALSE(request.SetOption(99, 1));
  EXPECT_FALSE(request.SetTimeouts(-5, 0, 0, 0));
  ASSERT_TRUE(request.Open("GET", "http://127.0.0.1:" + std::to_string(unused_port()) + "/"));
  EXPECT_FALSE(request.Send());
  EXPECT_EQ(request.Status(), 0);
  EXPECT_EQ(request.ResponseBody(), "");
  EXPECT_EQ(request.GetAllResponseHeaders(), "");
  EXPECT_FALSE(request.Send());  // a request is sent once per Open
}

TEST(WinHttpRequestObject, FollowsRedirectsUnlessTheOptionIsOff) {
  LocalHttpServer server;
  server.on("GET", "/a", [](const TestRequest&, TestResponse& res) {
    res.status = 302;
    res.headers = {{"Location", "/b"}};
  });
  server.on("GET", "/b", [](const TestRequest&, TestResponse& res) { res.body = "b"; });
  server.start();
  WinHttpRequest request;
  // -1 is COM's true (VARIANT_TRUE), so redirects are followed by default.
  EXPECT_EQ(request.Option(com::WinHttpRequestOption_EnableRedirects), -1);
  request.Open("GET", server.url("/a"));
  request.Send();
  EXPECT_EQ(request.ResponseBody(), "b");
  // Set before the next Open on the same object, so the option has to outlast Open for the 302
  // itself to be seen.
  EXPECT_TRUE(request.SetOption(com::WinHttpRequestOption_EnableRedirects, 0));
  request.Open("GET", server.url("/a"));
  request.Send();
  EXPECT_EQ(request.Status(), 302);
  EXPECT_NE(request.GetAllResponseHeaders().find("Location: /b\r\n"), std::string::npos);
}

}  // namespace
