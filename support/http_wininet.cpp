/*
 * Carries out one blocking WinINet exchange and splits a URL into the host, port and path that the
 * connect and open calls take separately. The request function prepares the headers, opens a
 * session, a connection and a request handle in that order, sends, then reads the body to its end
 * before asking for the response headers. Its argument struct is both input and output: headers
 * and body are completed in place, and the response's headers and cookies are written back to it.
 * A failed open closes the handles made so far and returns an empty body.
 */
#include "support/http_wininet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/net/wininet.h"
#include "support/http_headers.h"
#include "support/text_search.h"

namespace support {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string url_host(const std::string& url, bool keep_port) {
  std::string u = lower(url);
  // The added slash guarantees that the search for the host's end finds one, even for a bare host
  // name.
  if (u.empty() || u.back() != '/') u += '/';
  if (u.rfind("https://", 0) != 0 && u.find("http://") == std::string::npos) u = "http://" + u;
  std::size_t start = 0;
  if (u.rfind("https://", 0) == 0) {
    start = 8;
  } else {
    start = u.find("http://") + 7;
  }
  std::string host = u.substr(start, u.find('/', start) - start);
  if (!keep_port) host = host.substr(0, host.find(':'));
  return host;
}

int url_port(const std::string& url) {
  const std::string host = url_host(url, true);
  const std::size_t colon = host.rfind(':');
  // The host text ends before the path, so a colon in the path or query is not taken for a port.
  if (colon != std::string::npos) return std::atoi(host.c_str() + colon + 1);
  return lower(url.substr(0, 5)) == "https" ? 443 : 80;
}

std::string url_path(const std::string& url) {
  const std::size_t at = find_ignoring_case(url, url_host(url));
  if (at == std::string::npos) return "/";
  const std::size_t slash = url.find('/', at);
  return slash == std::string::npos ? std::string("/") : url.substr(slash);
}

std::string http_request_wininet(WinInetRequestArgs& a) {
  if (a.normalize_names) a.headers = normalize_header_names(a.headers);
  // A method number outside 0 to 7 is sent as GET.
  const int method = a.method >= 0 && a.method <= 7 ? a.method : 0;
  const bool secure = lower(a.url.substr(0, 8)) == "https://";

  std::string agent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
  if (contains_ignoring_case(a.headers, "User-Agent:")) {
    // The extra line end lets the agent be found when its header is the last line.
    agent = trim_spaces(text_between(a.headers + "\r\n", "User-Agent:", "\r\n"));
    if (agent.empty()) agent = text_right_of_colon(a.headers);
  }
  // The "http=" prefix names the proxy for plain HTTP requests only; for https the proxy is passed
  // without a prefix.
  const std::string proxy = a.proxy.empty() ? std::string() : secure ? a.proxy : "http=" + a.proxy;
  const win::HINTERNET internet = win::InternetOpenA(
      agent.c_str(), a.proxy.empty() ? win::INTERNET_OPEN_TYPE_DIRECT : win::INTERNET_OPEN_TYPE_PROXY, proxy.c_str(), "", 0);
  if (!internet) return {};
  const win::HINTERNET connection = win::InternetConnectA(internet, url_host(a.url).c_str(), static_cast<win::WORD>(url_port(a.url)),
                                                          "", "", win::INTERNET_SERVICE_HTTP, 0, 0);
  if (!connection) {
    win::InternetCloseHandle(internet);
    return {};
  }
  win::DWORD flags = win::INTERNET_FLAG_RELOAD | win::INTERNET_FLAG_NEED_FILE;
  // With the caller's own cookies in use, WinINet must neither add cookies from its store nor save
  // the response's there.
  if (a.cookies) flags |= win::INTERNET_FLAG_NO_COOKIES;
  if (a.no_redirect) flags |= win::INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= secure ? win::INTERNET_FLAG_SECURE : win::INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  const win::HINTERNET request =
      win::HttpOpenRequestA(connection, http_verb(method).c_str(), url_path(a.url).c_str(), "HTTP/1.1", nullptr, nullptr, flags, 0);
  if (!request) {
    win::InternetCloseHandle(connection);
    win::InternetCloseHandle(internet);
    return {};
  }

  if (a.complete_headers) {
    // Each appended line starts with CR LF, so the text must already hold a line before the first
    // one is added.
    if (a.headers.empty()) a.headers = "Accept: */*";
    auto append = [&](const char* search, const std::string& line) {
      // A header the caller supplied wins; only missing ones are filled in.
      if (!contains_ignoring_case(a.headers, search)) a.headers += "\r\n" + line;
    };
    append("Accept:", "Accept: */*");
    append("Referer:", "Referer: " + a.url);
    append("Accept-Language:", "Accept-Language: zh-cn");
    if (method == 1) append("Content-Type:", "Content-Type: application/x-www-form-urlencoded");
  }
  if (a.cookies && !a.cookies->empty()) {
    a.headers += a.cookies->find("Cookie:") != std::string::npos ? "\r\n" + *a.cookies : "\r\nCookie: " + *a.cookies;
  }

  if (method == 0) {
    win::HttpSendRequestA(request, a.headers.c_str(), static_cast<win::DWORD>(a.headers.size()), nullptr, 0);
  } else {
    // The text stands in only when no bytes were given, and the body sent stays in post_bytes for
    // the caller.
    if (a.post_bytes.empty()) a.post_bytes = a.post_text;
    win::HttpSendRequestA(request, a.headers.c_str(), static_cast<win::DWORD>(a.headers.size()), a.post_bytes.data(),
                          static_cast<win::DWORD>(a.post_bytes.size()));
  }

  std::string body;
  char piece[1024];
  for (;;) {
    // Reset on each pass so that a failed read, like the end of the data, leaves 0 and ends the
    // loop.
    win::DWORD read = 0;
    win::InternetReadFile(request, piece, sizeof piece, &read);
    if (read == 0) break;
    body.append(piece, read);
  }

  // The whole header block, however long: its size first, then the text.
  win::DWORD size = 0;
  // Without a buffer this call only reports the size needed, terminator included; the second call
  // sets size to the length without it, hence the resize.
  win::HttpQueryInfoA(request, win::HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
  std::string raw(size, ' ');
  a.returned_headers.clear();
  if (size > 0 && win::HttpQueryInfoA(request, win::HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr)) {
    raw.resize(size);
    a.returned_headers = raw;
  }
  win::InternetCloseHandle(request);
  win::InternetCloseHandle(connection);
  win::InternetCloseHandle(internet);

  a.returned_cookies.clear();
  collect_response_cookies(a.returned_headers, a.returned_cookies, nullptr);
  cut_final_separator(a.returned_cookies);
  if (a.merge_cookies && a.cookies) a.returned_cookies = merge_cookies(*a.cookies, a.returned_cookies);
  return body;
}

}  // namespace support
