/*
 * Checks the WinHttp calls: splitting a URL, carrying one request from session to closed handles,
 * and refusing wrong handles or arguments. The flow tests share run(), which makes the calls in
 * their required order and reports the step that failed together with the body and headers read so
 * far. Local servers supply the replies, including silence, a body cut short and a proxy's own
 * answer. Each handle is opened from the one above it: session, connection, request.
 */
#include "platform/net/winhttp.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/codepage.h"
#include "tests/platform/net/test_http_server.h"

namespace {

using namespace win;

TEST(WinHttpCrackUrl, SplitsSchemeHostPortPathAndQuery) {
  struct Case {
    std::u16string url;
    bool ok;
    int scheme;
    std::u16string host;
    INTERNET_PORT port;
    std::u16string path;
    std::u16string extra;
  };
  // A URL without a port gets its scheme's default, 80 or 443. The host keeps its letter case,
  // user:pw@ is left out of it, and a fragment appears in neither path nor extra info. An empty
  // host and a port above 65535 are refused.
  const Case cases[] = {
      {u"http://example.test/a/b?x=1", true, INTERNET_SCHEME_HTTP, u"example.test", 80, u"/a/b", u"?x=1"},
      {u"HTTPS://Example.test:8443", true, INTERNET_SCHEME_HTTPS, u"Example.test", 8443, u"", u""},
      {u"https://h/p#frag", true, INTERNET_SCHEME_HTTPS, u"h", 443, u"/p", u""},
      {u"http://user:pw@h:81/", true, INTERNET_SCHEME_HTTP, u"h", 81, u"/", u""},
      {u"ftp://h/", false, 0, u"", 0, u"", u""},
      {u"no scheme", false, 0, u"", 0, u"", u""},
      {u"http://:80/", false, 0, u"", 0, u"", u""},
      {u"http://h:99999/", false, 0, u"", 0, u"", u""},
  };
  for (const Case& c : cases) {
    URL_COMPONENTS parts;
    EXPECT_EQ(WinHttpCrackUrl(c.url, 0, &parts) != 0, c.ok) << from_utf16(c.url);
    // A refused URL has no parts to compare.
    if (!c.ok) continue;
    EXPECT_EQ(parts.nScheme, c.scheme);
    EXPECT_EQ(parts.lpszHostName, c.host);
    EXPECT_EQ(parts.nPort, c.port);
    EXPECT_EQ(parts.lpszUrlPath, c.path);
    EXPECT_EQ(parts.lpszExtraInfo, c.extra);
  }
}

// One request through the calls, as far as they go; the step that failed, or 0.
struct Outcome {
  int failed_step = 0;  // 1 send, 2 receive, 3 read
  std::string body;
  std::string headers;
};

// Sends one GET and gathers the outcome. Setup and closing are checked with EXPECT, since gtest's
// ASSERT macros cannot be used in a function that returns a value. A failing send, receive or read
// is not a test failure here: it goes into failed_step for the caller to judge, and the handles
// are closed either way.
Outcome run(const std::string& url, DWORD access = WINHTTP_ACCESS_TYPE_NO_PROXY, const std::u16string& proxy = u"",
            int timeout_ms = 2000, bool follow = true) {
  Outcome out;
  URL_COMPONENTS parts;
  const std::u16string wide = to_utf16(url);
  EXPECT_TRUE(WinHttpCrackUrl(wide, 0, &parts));
  HINTERNET session = WinHttpOpen(u"", access, proxy, u"", 0);
  EXPECT_TRUE(WinHttpSetTimeouts(session, timeout_ms, timeout_ms, timeout_ms, timeout_ms));
  HINTERNET connection = WinHttpConnect(session, parts.lpszHostName, parts.nPort, 0);
  // Path and query come apart from WinHttpCrackUrl, so they are joined again to make the request
  // target.
  HINTERNET request = WinHttpOpenRequest(connection, u"GET", std::u16string(parts.lpszUrlPath) + std::u16string(parts.lpszExtraInfo),
                                         u"", u"", nullptr, 0);
  if (!follow) {
    const DWORD off = WINHTTP_DISABLE_REDIRECTS;
    EXPECT_TRUE(WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &off, sizeof off));
  }
  if (!WinHttpSendRequest(request, u"", nullptr, 0, 0, 0)) {
    out.failed_step = 1;
  } else if (!WinHttpReceiveResponse(request, nullptr)) {
    out.failed_step = 2;
  } else {
    DWORD available = 0;
    // Zero bytes available marks the end of the body.
    while (WinHttpQueryDataAvailable(request, &available) && available > 0) {
      std::vector<char> chunk(available);
      DWORD read = 0;
      if (!WinHttpReadData(request, chunk.data(), available, &read)) {
        out.failed_step = 3;
        break;
      }
      // Appends the count actually read, which may be less than was available. Pieces read before
      // a failure stay in the body.
      out.body.append(chunk.data(), read);
    }
    DWORD size = 0;
    // Asks for the size first: without a buffer the call fails but sets size, in bytes, so it is
    // halved for 16-bit characters. The second call sets size to the text without its terminator,
    // and the resize drops the extra character.
    EXPECT_FALSE(WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &size, nullptr));
    std::u16string raw(size / 2, u'\0');
    EXPECT_TRUE(WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, raw.data(), &size, nullptr));
    raw.resize(size / 2);
    out.headers = from_utf16(raw);
  }
  EXPECT_TRUE(WinHttpCloseHandle(request));
  EXPECT_TRUE(WinHttpCloseHandle(connection));
  EXPECT_TRUE(WinHttpCloseHandle(session));
  // A closed handle is no longer known, so closing it again fails.
  EXPECT_FALSE(WinHttpCloseHandle(request));
  return out;
}

TEST(WinHttpRequestFlow, ReadsBodyAndRawHeadersOfTheLastResponseAfterRedirects) {
  LocalHttpServer server;
  server.on("GET", "/start", [](const TestRequest&, TestResponse& res) {
    res.status = 302;
    res.headers = {{"X-Hop", "first"}, {"Location", "/end"}};
  });
  server.on("GET", "/end", [](const TestRequest&, TestResponse& res) {
    res.headers = {{"X-Hop", "last"}};
    res.body = "done";
  });
  server.start();
  const Outcome followed = run(server.url("/start"));
  EXPECT_EQ(followed.failed_step, 0);
  EXPECT_EQ(followed.body, "done");
  EXPECT_EQ(followed.headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << followed.headers;
  EXPECT_NE(followed.headers.find("X-Hop: last\r\n"), std::string::npos);
  EXPECT_EQ(followed.headers.find("first"), std::string::npos);
  // The raw headers end with the blank line; a terminator left on by run() would fail this too.
  EXPECT_EQ(followed.headers.substr(followed.headers.size() - 4), "\r\n\r\n");

  // With redirects off the first response is the last one, so its own status and Location are what
  // run() reads.
  const Outcome stopped = run(server.url("/start"), WINHTTP_ACCESS_TYPE_NO_PROXY, u"", 2000, false);
  EXPECT_EQ(stopped.headers.rfind("HTTP/1.1 302", 0), 0u) << stopped.headers;
  EXPECT_NE(stopped.headers.find("Location: /end"), std::string::npos);
}

TEST(WinHttpRequestFlow, FailuresShowAtTheStepWhereWinHttpShowsThem) {
  EXPECT_EQ(run("http://127.0.0.1:" + std::to_string(unused_port()) + "/").failed_step, 1);

  // The server takes the request but waits 3000 ms, so sending succeeds and the 1000 ms timeout
  // strikes while receiving.
  RawHttpServer silent([](const std::string&) { return RawHttpServer::Reply{"", 3000}; });
  EXPECT_EQ(run(silent.url(), WINHTTP_ACCESS_TYPE_NO_PROXY, u"", 1000).failed_step, 2);

  // Announces 100 bytes, sends 10 and closes. The headers arrive whole, so only reading the body
  // can fail, after those 10 bytes were handed over.
  RawHttpServer cut_short([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b", 0};
  });
  const Outcome cut = run(cut_short.url());
  EXPECT_EQ(cut.failed_step, 3);
  EXPECT_EQ(cut.body, "only ten b");
}

TEST(WinHttpRequestFlow, NamedProxyListPicksTheEntryForTheScheme) {
  RawHttpServer proxy([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nproxy", 0};
  });
  const std::u16string list = to_utf16("http=127.0.0.1:" + std::to_string(proxy.port()));
  // The .invalid domain never resolves, so the answer can come only from the proxy. A proxy is
  // sent the whole URL in the request line, not just the path.
  const Outcome out = run("http://origin.invalid/p?q=1", WINHTTP_ACCESS_TYPE_NAMED_PROXY, list);
  EXPECT_EQ(out.body, "proxy");
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].rfind("GET http://origin.invalid/p?q=1 HTTP/1.1\r\n", 0), 0u) << proxy.requests()[0];
}

TEST(WinHttpRequestFlow, HandsOverTheBodyAsSentWithoutDecodingIt) {
  // The length is given because the data holds zero bytes; without it the string would end after 3
  // bytes. Declared before the server, whose handler refers to it, so it is destroyed after the
  // server has stopped.
  const std::string gzip_bytes("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x01\x00\x00\xff\xff", 15);
  RawHttpServer server([&](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 15\r\n\r\n" + gzip_bytes, 0};
  });
  const Outcome out = run(server.url());
  EXPECT_EQ(out.failed_step, 0);
  EXPECT_EQ(out.body, gzip_bytes);
  EXPECT_EQ(server.requests()[0].find("Accept-Encoding"), std::string::npos);  // nothing asked for that was not given
}

TEST(WinHttpCalls, RefuseForeignAndClosedHandles) {
  HINTERNET session = WinHttpOpen(u"", WINHTTP_ACCESS_TYPE_NO_PROXY, u"", u"", 0);
  EXPECT_EQ(WinHttpOpenRequest(session, u"GET", u"/", u"", u"", nullptr, 0), 0u);  // a session is no connection
  // A named proxy needs a proxy list; an empty one gives no session.
  EXPECT_EQ(WinHttpOpen(u"", WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"", u"", 0), 0u);
  EXPECT_FALSE(WinHttpSetTimeouts(session, -2, 0, 0, 0));
  EXPECT_TRUE(WinHttpCloseHandle(session));
  EXPECT_EQ(WinHttpConnect(session, u"h", 80, 0), 0u);
}

}  // namespace
