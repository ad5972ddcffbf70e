/*
 * Takes the WinInet calls through one POST, from opening to closing the handles, and checks the
 * parsing of HTTP dates. The server echoes the request as its reply's body, so what
 * InternetReadFile returns shows the request line, agent, headers and body as sent. Handles are
 * made from internet to connection to request and closed in reverse.
 */
#include "platform/net/wininet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/net/test_http_server.h"

namespace {

using namespace win;

TEST(WinInetCalls, SendTheHeaderTextAndAgentAndReadInPieces) {
  RawHttpServer echo([](const std::string& request) { return echo_reply(request, "200 OK", "Set-Cookie: k=v\r\n"); });
  HINTERNET internet = InternetOpenA("agent/1", INTERNET_OPEN_TYPE_DIRECT, "", "", 0);
  HINTERNET connection = InternetConnectA(internet, "127.0.0.1", static_cast<WORD>(echo.port()), "", "", INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "POST", "/x?y=1", "HTTP/1.1", nullptr, nullptr, INTERNET_FLAG_RELOAD, 0);
  ASSERT_NE(request, 0u);
  // The last header has no CR LF, yet must arrive with one. The length -1 passed below means the
  // text runs to its terminating zero.
  const char headers[] = "X-One: 1\r\nX-Two: 2";
  EXPECT_TRUE(HttpSendRequestA(request, headers, static_cast<DWORD>(-1), "body", 4));
  std::string body;
  // Far smaller than the echoed request, so the body takes several reads; a successful read of 0
  // bytes ends it.
  char piece[7];
  DWORD read = 0;
  while (InternetReadFile(request, piece, sizeof piece, &read) && read > 0) body.append(piece, read);
  EXPECT_EQ(body.rfind("POST /x?y=1 HTTP/1.1\r\n", 0), 0u) << body;
  EXPECT_NE(body.find("\r\nUser-Agent: agent/1\r\n"), std::string::npos);
  EXPECT_NE(body.find("\r\nX-Two: 2\r\n"), std::string::npos);
  EXPECT_EQ(body.substr(body.size() - 4), "body");
  DWORD size = 0;
  // The first call fails for want of a buffer but sets the size needed; the second sets it to the
  // length of the text.
  EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr));
  std::string raw(size, ' ');
  EXPECT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr));
  raw.resize(size);
  EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\nSet-Cookie: k=v\r\n", 0), 0u);
  EXPECT_TRUE(InternetCloseHandle(request));
  EXPECT_TRUE(InternetCloseHandle(connection));
  EXPECT_TRUE(InternetCloseHandle(internet));
  EXPECT_EQ(InternetConnectA(internet, "h", 80, "", "", INTERNET_SERVICE_HTTP, 0, 0), 0u);
}

TEST(InternetTimeToSystemTime, ReadsTheThreeHttpDateForms) {
  // The RFC 1123, RFC 850 and asctime forms of one moment, then the first again after a leading
  // space. The two-digit year 70 must give 1970.
  const char* const forms[] = {"Thu, 01 Jan 1970 00:00:10 GMT", "Thursday, 01-Jan-70 00:00:10 GMT", "Thu Jan  1 00:00:10 1970",
                               " Thu, 01 Jan 1970 00:00:10 GMT"};
  for (const char* form : forms) {
    SYSTEMTIME st;
    ASSERT_TRUE(InternetTimeToSystemTime(form, &st, 0)) << form;
    EXPECT_EQ(st.wYear, 1970);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wSecond, 10);
    // Days count from Sunday as 0, so Thursday is 4.
    EXPECT_EQ(st.wDayOfWeek, 4);
  }
  SYSTEMTIME st;
  EXPECT_FALSE(InternetTimeToSystemTime("", &st, 0));
  // Well formed but for the day, which no month has.
  EXPECT_FALSE(InternetTimeToSystemTime("Thu, 32 Jan 1970 00:00:10 GMT", &st, 0));
  EXPECT_FALSE(InternetTimeToSystemTime("yesterday", &st, 0));
}

}  // namespace
