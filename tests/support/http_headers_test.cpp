#include "support/http_headers.h"

#include <gtest/gtest.h>

namespace {

using namespace support;

TEST(HttpHeaders, NormalisesNamesWordByWord) {
  EXPECT_EQ(normalize_header_names("content-type: a\r\nx-forwarded-FOR: b:c\r\nno colon\r\nhost:d"),
            "Content-Type: a\r\nX-Forwarded-FOR: b:c\r\nHost:d");
  EXPECT_EQ(normalize_header_names("a: 1\r\n"), "A: 1");
  EXPECT_EQ(capitalize_header_word("cookie"), "Cookie");
  EXPECT_EQ(capitalize_header_word(""), "");
}

TEST(HttpHeaders, FindsValuesByCaseSensitiveName) {
  const std::string block = "Connection: keep-alive\r\nHost: h\r\nX: Host: inner";
  EXPECT_EQ(header_value(block, "Connection"), "keep-alive");
  EXPECT_EQ(header_value(block, "Host"), "h");
  EXPECT_EQ(header_value(block, "host"), "");
  EXPECT_EQ(header_value(block, "Absent"), "");
}

TEST(HttpHeaders, MergesCookieJars) {
  struct Case {
    const char* jar;
    const char* fresh;
    const char* merged;
  };
  const Case cases[] = {
      {"a=1; b=2", "b=3; c=deleted", "b=3; a=1"},
      {"", "x=1", "x=1"},
      {"x=1;", "", "x=1"},
      {" a=1 ", " a=2; a=2 ", "a=2"},
      {"a=1; flag", "b=2", "b=2; a=1; flag"},
  };
  for (const Case& c : cases) {
    std::string jar = c.jar;
    EXPECT_EQ(merge_cookies(jar, c.fresh), c.merged) << c.jar << " + " << c.fresh;
    EXPECT_EQ(jar, c.merged);
  }
  EXPECT_EQ(cookie_name(" sid = 1"), "sid");
  EXPECT_EQ(cookie_name(" flag "), "flag");
  EXPECT_TRUE(find_cookie({"a=1", " b=2"}, "b"));
  EXPECT_FALSE(find_cookie({"a=1"}, "A"));
}

TEST(HttpHeaders, CollectsSetCookieValuesAndTheLocation) {
  std::string cookies;
  std::string location;
  int lines = 0;
  static int* counter = nullptr;
  counter = &lines;
  collect_response_cookies(
      "HTTP/1.1 302 Found\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\nset-cookie: c=3\r\nlocation: /next\r\n\r\n",
      cookies, &location, [] { ++*counter; });
  EXPECT_EQ(cookies, "a=1; b=2; ");
  cut_final_separator(cookies);
  EXPECT_EQ(cookies, "a=1; b=2");
  EXPECT_EQ(location, "/next");
  EXPECT_EQ(lines, 7);
  EXPECT_EQ(http_verb(2), "HEAD");
  EXPECT_EQ(http_verb(7), "CONNECT");
  EXPECT_EQ(http_verb(9), "GET");
}

}  // namespace
