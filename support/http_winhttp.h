// One complete HTTP or HTTPS request over the WinHTTP calls: body text back, with the response's
// headers, cookies, redirect target, status text and body bytes, and a numbered error text in the
// status when a step fails.
#pragma once

#include <cstddef>
#include <string>

namespace support {

struct WinHttpRequestArgs {
  std::string url;
  int method = 0;                 // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
  std::string post_text;          // the body as text, when post_bytes is empty
  std::string cookies;            // in/out: sent; replaced by the merged jar when merging
  std::string returned_cookies;   // in/out: the response's cookies are appended
  std::string extra_headers;      // request header lines separated by CR LF
  std::string returned_headers;   // out: the raw response headers, status line first
  bool no_redirect = false;
  std::string user;               // server Basic credentials
  std::string password;
  std::string proxy;              // host:port; empty: no proxy
  std::string proxy_user;
  std::string proxy_password;
  int timeout = 0;                // seconds; 0 or less: 30
  std::string returned_location;  // out
  std::string status;             // out: "200 OK", or the error text of a failed step
  std::string returned_body;      // out: the body bytes
  bool merge_cookies = true;
  bool complete_headers = true;
  std::string post_bytes;         // sent instead of post_text when non-empty
  bool normalize_names = true;
  std::size_t max_body_bytes = 0;  // the longest body taken (0: any); a longer one is refused:
                                   // status "714", no body, and no more of it is received
  bool body_too_long = false;      // out: the body was refused for its length
  int total_timeout = 0;           // seconds the whole request takes at most, name resolution and a
                                   // trickling or endless reply included (0: only `timeout`'s steps)
};

// The body as text (up to its first zero byte, or converted from the character set a meta tag
// declares); empty when the request failed.
std::string http_request_winhttp(WinHttpRequestArgs& args);

// The body as text, converted to code page 936 from the character set that an HTML meta tag in
// its first 1024 bytes declares (unless that is gbk or gb2312); `text` is returned as it is when
// there is none or the conversion cannot be made.
std::string convert_declared_charset(const std::string& text, const std::string& body);

}  // namespace support
