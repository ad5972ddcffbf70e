// One synchronous HTTP or HTTPS request over the WinINet calls: the body bytes back, with the
// response headers and cookies; no credentials, no time-outs, no error texts. With the URL helpers
// that split a URL for the connect and open-request calls.
#pragma once

#include <optional>
#include <string>

namespace support {

struct WinInetRequestArgs {
  std::string url;
  int method = 0;                      // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
  std::string post_text;
  std::optional<std::string> cookies;  // in/out when given: sent, automatic cookies off, receives the merged jar
  std::string returned_cookies;        // out
  std::string headers;                 // in/out: normalised, completed and given the cookie line in place
  std::string returned_headers;        // out: the raw response headers
  bool no_redirect = false;
  std::string post_bytes;              // in/out: for a method other than GET, receives the body sent
  std::string proxy;                   // empty: a direct connection
  bool merge_cookies = true;
  bool complete_headers = true;
  bool normalize_names = true;
};

// The body bytes; empty when the session, connection or request cannot be opened.
std::string http_request_wininet(WinInetRequestArgs& args);

// The URL's host, lower-cased, without the port unless keep_port.
std::string url_host(const std::string& url, bool keep_port = false);
// The port the URL names, else 443 for https and 80 for anything else.
int url_port(const std::string& url);
// The path and query of the URL, "/" when it has none.
std::string url_path(const std::string& url);

}  // namespace support
