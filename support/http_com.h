// One synchronous HTTP or HTTPS request through the request object ("WinHttp.WinHttpRequest.5.1"):
// the body bytes back, with the numeric status, the response headers and cookies. It reports no
// error text: a request that cannot be made ends with empty bytes, status 0 and no headers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/winhttp_request.h"

namespace support {

struct ComRequestArgs {
  std::string url;
  int method = 0;                           // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
  std::string post_text;
  std::optional<std::string> cookies;       // in/out when given: sent as the Cookie header, receives the merged jar
  std::string returned_cookies;             // out
  std::string headers;                      // in/out: request header lines, completed and normalised in place
  std::string returned_headers;             // out
  int returned_status = 0;                  // out
  bool no_redirect = false;
  std::string post_bytes;                   // sent instead of post_text when non-empty
  std::string proxy;                        // empty: the object's own setting
  int timeout = 0;                          // seconds; -1 leaves the object's time-outs; below 1: 15
  std::string proxy_user;
  std::string proxy_password;
  int credential_flags = 1;                 // 1: the credentials are for the proxy (and a Basic header goes with them), 0: the server
  std::shared_ptr<com::WinHttpRequest> request_object;  // used instead of a new object when given
  bool merge_cookies = true;
  bool complete_headers = true;
  bool normalize_names = true;
  int total_timeout = 0;                    // seconds the whole request takes at most, name resolution and a
                                            // trickling or endless reply included (0: only `timeout`'s steps)
};

std::string http_request_com(ComRequestArgs& args);

// Standard Base64 with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);

}  // namespace support
