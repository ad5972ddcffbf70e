/*
 * Sends one blocking request through a WinHttpRequest object and copies the answer into the
 * argument struct. The header block is completed and normalised in place, split into lines and
 * handed over one by one before Send. Body, headers and status are read afterwards, and the
 * response cookies are gathered from the header block and merged with the caller's jar. The struct
 * is both input and output, so a second call with it starts from the changed headers and cookies.
 */
#include "support/http_com.h"

#include "support/com_apartment.h"
#include "support/http_headers.h"
#include "support/text_search.h"

namespace support {

std::string base64_encode(std::string_view bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  if (i < bytes.size()) {
    // One byte left: "M" (0x4D) gives the 6-bit values 19 and 16, so "TQ==". With two left, the
    // third character carries data and one "=" remains.
    const bool two = i + 1 < bytes.size();
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += two ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

namespace {

void append_default(std::string& headers, const char* search, const std::string& line) {
  // The line break comes first, so an empty block starts with an empty line; the send loop and
  // normalize_header_names both drop it.
  if (!contains_ignoring_case(headers, search)) headers += "\r\n" + line;
}

std::string without_cookie_markers(std::string text) {
  // The search restarts at the front after each cut, so a marker formed by the cut goes too; 7 is
  // the length of "Cookie:".
  for (std::size_t at = find_ignoring_case(text, "Cookie:"); at != std::string::npos; at = find_ignoring_case(text, "Cookie:"))
    text.erase(at, 7);
  return text;
}

}  // namespace

std::string http_request_com(ComRequestArgs& a) {
  com_initialize();
  const int method = a.method >= 0 && a.method <= 7 ? a.method : 0;
  std::shared_ptr<com::WinHttpRequest> request = a.request_object ? a.request_object : std::make_shared<com::WinHttpRequest>();

  if (a.timeout != -1) {
    // 0 gives 15000 ms and 5 gives 5000 ms, for resolving, connecting, sending and receiving
    // alike.
    const int limit = a.timeout >= 1 ? a.timeout * 1000 : 15000;
    request->SetTimeouts(limit, limit, limit, limit);
  }
  if (a.total_timeout > 0) request->SetOption(com::WinHttpRequestOption_TotalTimeout, a.total_timeout * 1000L);
  if (!a.proxy.empty()) request->SetProxy(com::HTTPREQUEST_PROXYSETTING_PROXY, a.proxy);
  request->Open(http_verb(method), a.url, false);
  if (a.no_redirect) request->SetOption(com::WinHttpRequestOption_EnableRedirects, 0);

  if (a.complete_headers) {
    append_default(a.headers, "Accept:", "Accept: */*");
    append_default(a.headers, "Referer:", "Referer: " + a.url);
    append_default(a.headers, "Accept-Language:", "Accept-Language: zh-cn");
    append_default(a.headers, "User-Agent:", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
    if (method == 1) append_default(a.headers, "Content-Type:", "Content-Type: application/x-www-form-urlencoded");
  }
  // Lines without a colon vanish here, and "connection" becomes "Connection", which the exact
  // comparison in the send loop relies on.
  if (a.normalize_names) a.headers = normalize_header_names(a.headers);

  if (!a.proxy.empty() && !a.proxy_user.empty()) {
    request->SetCredentials(a.proxy_user, a.proxy_password, a.credential_flags);
    if (a.credential_flags == 1)
      request->SetRequestHeader("Proxy-Authorization", "Basic " + base64_encode(a.proxy_user + ":" + a.proxy_password));
  }
  if (a.cookies) {
    if (!a.cookies->empty()) *a.cookies = without_cookie_markers(*a.cookies);
    request->SetRequestHeader("Cookie", *a.cookies);
  }
  if (a.headers.find("\r\n") == std::string::npos) {
    request->SetRequestHeader(text_left_of_colon(a.headers), text_right_of_colon(a.headers));
  } else {
    std::size_t i = 0;
    while (i < a.headers.size()) {
      std::size_t end = a.headers.find("\r\n", i);
      if (end == std::string::npos) end = a.headers.size();
      const std::string line = a.headers.substr(i, end - i);
      // After the last line this lies past the end, which stops the loop.
      i = end + 2;
      if (line.empty()) continue;
      const std::string name = text_left_of_colon(line);
      const std::string value = text_right_of_colon(line);
      if (name == "Connection" && value == "keep-alive") continue;
      request->SetRequestHeader(name, value);
    }
  }

  request->Send(a.post_bytes.empty() ? a.post_text : a.post_bytes);
  const std::string body = request->ResponseBody();
  a.returned_headers = request->GetAllResponseHeaders();
  a.returned_status = static_cast<int>(request->Status());

  // collect_response_cookies appends, so cookies from an earlier call must go first.
  a.returned_cookies.clear();
  collect_response_cookies(a.returned_headers, a.returned_cookies, nullptr);
  cut_final_separator(a.returned_cookies);
  // merge_cookies also writes the merged jar back into a.cookies.
  if (a.merge_cookies && a.cookies) a.returned_cookies = merge_cookies(*a.cookies, a.returned_cookies);

  // Lets go of this function's reference while COM is still initialised.
  request.reset();
  com_uninitialize();
  return body;
}

}  // namespace support
