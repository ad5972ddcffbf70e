/*
 * Makes one blocking request with the WinHTTP functions and returns the body as text, converted to
 * GBK when the page declares another charset that the stream accepts. The order is fixed: open the
 * handles, set options, add headers, send, receive, read the body, read the headers. A failure
 * before the body is read puts its numbered text in a.status and ends the call with empty text; a
 * failed body read still lets headers and cookies be collected. The Handles object carries the
 * three handles between the steps and closes them on return.
 */
#include "support/http_winhttp.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com/adodb_stream.h"
#include "platform/net/winhttp.h"
#include "platform/win/codepage.h"
#include "support/com_apartment.h"
#include "support/http_headers.h"
#include "support/regex_matcher.h"
#include "support/threads.h"

namespace support {
namespace {

// The handles of one request, closed in the order request, connection, session.
struct Handles {
  win::HINTERNET session = 0;
  win::HINTERNET connection = 0;
  win::HINTERNET request = 0;
  // A handle of 0 was not opened and is skipped, so this suits a return after any step.
  ~Handles() {
    if (request) win::WinHttpCloseHandle(request);
    if (connection) win::WinHttpCloseHandle(connection);
    if (session) win::WinHttpCloseHandle(session);
  }
};

void add_default(std::string& block, const char* search, const std::string& line) {
  if (!contains_ignoring_case(block, search)) block += line + "\r\n";
}

}  // namespace

std::string convert_declared_charset(const std::string& text, const std::string& body) {
  RegexMatcher matcher;
  // The declaration is looked for in the first 1024 bytes; the optional [^\w] takes a quote, so
  // charset="utf-8" gives utf-8.
  if (!matcher.execute("<meta.+?charset=[^\\w]?([-\\w]+)", text.substr(0, 1024)) || matcher.match_count() < 1) return text;
  const std::string charset = matcher.submatch_text(1, 1);
  // The result is GBK, which includes GB2312, so such text needs no conversion. The comparison is
  // exact: an upper-case "GBK" goes through the stream.
  if (charset.empty() || charset == "gbk" || charset == "gb2312") return text;
  com::AdodbStream stream;
  stream.set_type(com::adTypeBinary);
  stream.set_mode(com::adModeReadWrite);
  stream.open();
  stream.write(body);
  // ADODB lets the type change only at position 0, so the rewind comes before the switch from
  // bytes to text.
  stream.set_position(0);
  stream.set_type(com::adTypeText);
  if (!stream.set_charset(charset)) return text;
  const std::string converted = win::from_utf16(stream.read_text(), win::CP_GBK);
  stream.close();
  return converted;
}

namespace {

// Opens the session, connection and request for `a.url` into `h`; false with the failed step's
// text in a.status.
bool open_request(WinHttpRequestArgs& a, Handles& h) {
  const std::u16string url = win::to_utf16(a.url, win::CP_ACP);
  win::URL_COMPONENTS parts;
  if (!win::WinHttpCrackUrl(url, 0, &parts)) {
    a.status = "701 解析URL地址失败!";
    return false;
  }
  const bool secure = parts.nScheme == win::INTERNET_SCHEME_HTTPS;
  std::u16string object_name = std::u16string(parts.lpszUrlPath) + std::u16string(parts.lpszExtraInfo);
  // A URL with "?x=1" right after the host has an empty path; its object name becomes "/?x=1".
  if (parts.lpszUrlPath.empty()) object_name = u"/" + object_name;

  if (a.proxy.empty()) {
    h.session = win::WinHttpOpen(u"", win::WINHTTP_ACCESS_TYPE_NO_PROXY, u"", u"", 0);
  } else {
    // The "http=" prefix enters the proxy for plain http alone; for an https URL the name stands
    // without a scheme.
    const std::string proxy_name = secure ? a.proxy : "http=" + a.proxy;
    h.session = win::WinHttpOpen(u"", win::WINHTTP_ACCESS_TYPE_NAMED_PROXY, win::to_utf16(proxy_name, win::CP_ACP), u"", 0);
  }
  if (!h.session) {
    a.status = "702 创建WinHttp会话失败!";
    return false;
  }
  // 0 or less gives 30000 ms; the one limit goes to resolving, connecting, sending and receiving.
  const int limit = a.timeout > 0 ? a.timeout * 1000 : 30000;
  if (!win::WinHttpSetTimeouts(h.session, limit, limit, limit, limit)) {
    a.status = "705 设置超时时间失败!";
    return false;
  }
  h.connection = win::WinHttpConnect(h.session, parts.lpszHostName, parts.nPort, 0);
  if (!h.connection) {
    a.status = "703 创建WinHttp连接失败!";
    return false;
  }
  h.request = win::WinHttpOpenRequest(h.connection, win::to_utf16(http_verb(a.method), win::CP_ACP), object_name, u"", u"",
                                      nullptr, secure ? win::WINHTTP_FLAG_SECURE : 0);
  if (!h.request) {
    a.status = "704 创建WinHttp请求失败!";
    return false;
  }
  return true;
}

// Sets the request's credentials, cookie handling, limits and redirects; false with the failed
// step's text in a.status.
bool set_request_options(WinHttpRequestArgs& a, const Handles& h) {
  auto utf16 = [](const std::string& s) { return win::to_utf16(s, win::CP_ACP); };
  if (!a.user.empty() && !a.password.empty() &&
      !win::WinHttpSetCredentials(h.request, win::WINHTTP_AUTH_TARGET_SERVER, win::WINHTTP_AUTH_SCHEME_BASIC, utf16(a.user),
                                  utf16(a.password), nullptr)) {
    a.status = "707 设置代理凭证失败!";
    return false;
  }
  if (!a.proxy_user.empty() && !a.proxy_password.empty() &&
      !win::WinHttpSetCredentials(h.request, win::WINHTTP_AUTH_TARGET_PROXY, win::WINHTTP_AUTH_SCHEME_BASIC,
                                  utf16(a.proxy_user), utf16(a.proxy_password), nullptr)) {
    a.status = "707 设置代理凭证失败!";
    return false;
  }
  // Without cookie text of its own the request keeps no cookies; with it, automatic cookie
  // handling stays on (so cookies set on a redirect's way are sent on).
  const win::DWORD cookies_off = win::WINHTTP_DISABLE_COOKIES;
  const win::DWORD enable = 1;
  const bool cookie_option_set =
      a.cookies.empty() ? win::WinHttpSetOption(h.request, win::WINHTTP_OPTION_DISABLE_FEATURE, &cookies_off, sizeof cookies_off)
                        : win::WinHttpSetOption(h.request, win::WINHTTP_OPTION_ENABLE_FEATURE, &enable, sizeof enable);
  if (!cookie_option_set) {
    a.status = "708 禁止自动设置Cookies失败!";
    return false;
  }
  // One byte past the limit shows that a body is longer; no more than that is received.
  const win::DWORD body_limit = static_cast<win::DWORD>(std::min<std::size_t>(a.max_body_bytes, UINT32_MAX - 1) + 1);
  // 0 means no limit. The min keeps the + 1 from wrapping to 0 in 32 bits: 1000 gives 1001, a huge
  // limit gives UINT32_MAX.
  if (a.max_body_bytes > 0 &&
      !win::WinHttpSetOption(h.request, win::WINHTTP_OPTION_BODY_LIMIT, &body_limit, sizeof body_limit)) {
    a.status = "704 创建WinHttp请求失败!";
    return false;
  }
  const win::DWORD total_limit = static_cast<win::DWORD>(a.total_timeout) * 1000;
  if (a.total_timeout > 0 &&
      !win::WinHttpSetOption(h.request, win::WINHTTP_OPTION_TOTAL_TIMEOUT, &total_limit, sizeof total_limit)) {
    a.status = "705 设置超时时间失败!";
    return false;
  }
  const win::DWORD redirects_off = win::WINHTTP_DISABLE_REDIRECTS;
  // With redirects off, a 3xx answer is itself the response, and its Location line ends up in
  // a.returned_location.
  if (a.no_redirect &&
      !win::WinHttpSetOption(h.request, win::WINHTTP_OPTION_DISABLE_FEATURE, &redirects_off, sizeof redirects_off)) {
    a.status = "709 重定向设置失败!";
    return false;
  }
  return true;
}

// The header block the request sends: the caller's lines, the defaults it lacks, and its cookies.
std::string request_header_block(const WinHttpRequestArgs& a) {
  std::string block;
  // The added line break lets add_default append its lines behind the caller's last one.
  if (!a.extra_headers.empty()) block = a.extra_headers + "\r\n";
  if (a.complete_headers) {
    add_default(block, "User-Agent: ", "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)");
    add_default(block, "Accept: ", "Accept: text/html, application/xhtml+xml, */*");
    add_default(block, "Accept-Encoding: ", "Accept-Encoding: gbk, GB2312");
    add_default(block, "Accept-Language: ", "Accept-Language: zh-cn");
    if (a.method == 1) add_default(block, "Content-Type:", "Content-Type: application/x-www-form-urlencoded");
    add_default(block, "Cache-Control: ", "Cache-Control: no-cache");
  }
  // Normalising drops lines without a colon and leaves no line break at the end, which is why the
  // cookie line below brings one in front.
  if (a.normalize_names) block = normalize_header_names(block);
  if (block.find("Connection") != std::string::npos && header_value(block, "Connection") == "keep-alive") {
    const std::size_t at = block.find("Connection: keep-alive");
    if (at != std::string::npos) {
      // "Connection: keep-alive" is 22 characters, 24 with its line break. As the last line it may
      // have none; the comparison then finds no match and 22 are cut.
      const std::size_t length = block.compare(at + 22, 2, "\r\n") == 0 ? 24 : 22;
      block.erase(at, length);
    }
  }
  if (!contains_ignoring_case(block, "Cookie:") && !a.cookies.empty()) {
    block += contains_ignoring_case(a.cookies, "Cookie:") ? "\r\n" + a.cookies + "\r\n" : "\r\nCookie: " + a.cookies + "\r\n";
  }
  return block;
}

// The body as it comes, up to the limit; `read_failed` when it could not be read whole (the
// failed step's text then in a.status).
std::string read_response_body(WinHttpRequestArgs& a, const Handles& h, bool& read_failed) {
  std::string received;
  read_failed = false;
  a.body_too_long = false;
  for (;;) {
    win::DWORD available = 0;
    if (!win::WinHttpQueryDataAvailable(h.request, &available) || available < 1) break;
    std::vector<char> chunk(available);
    win::DWORD read = 0;
    if (!win::WinHttpReadData(h.request, chunk.data(), available, &read)) {
      a.status = "713 读取数据失败!";
      read_failed = true;
      break;
    }
    // A read may deliver fewer bytes than asked for, so `read` counts here, not `available`.
    received.append(chunk.data(), read);
    // With a limit of 10, ten bytes pass and an eleventh refuses the body.
    if (a.max_body_bytes > 0 && received.size() > a.max_body_bytes) {
      // Read no further: the body is refused whole.
      a.status = "714 返回数据超出上限!";
      a.body_too_long = true;
      read_failed = true;
      received.clear();
      break;
    }
  }
  return received;
}

// The response's headers into a.returned_headers; false when it has none.
bool take_response_headers(WinHttpRequestArgs& a, const Handles& h) {
  win::DWORD size = 0;
  // A first call without a buffer fails but reports the size in bytes; 200 bytes make 100 UTF-16
  // units.
  win::WinHttpQueryHeaders(h.request, win::WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &size, nullptr);
  std::u16string raw(size / sizeof(win::WCHAR), u'\0');
  if (size == 0 || !win::WinHttpQueryHeaders(h.request, win::WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, raw.data(), &size, nullptr))
    return false;
  // On success `size` leaves out the closing zero, so this cuts it off the text.
  raw.resize(size / sizeof(win::WCHAR));
  a.returned_headers = win::from_utf16(raw, win::CP_GBK);
  return true;
}

}  // namespace

std::string http_request_winhttp(WinHttpRequestArgs& a) {
  // Declared first and so destroyed last: convert_declared_charset below works with a COM stream.
  ComScope com;
  if (!win::WinHttpCheckPlatform()) {
    a.status = "700 当前系统不支持WinHttp服务!";
    return {};
  }
  Handles h;
  if (!open_request(a, h) || !set_request_options(a, h)) return {};
  const std::string block = request_header_block(a);
  if (!win::WinHttpAddRequestHeaders(h.request, win::to_utf16(block, win::CP_ACP), win::WINHTTP_ADDREQ_FLAG_ADD)) {
    a.status = "710 设置协议头失败!";
    return {};
  }

  const std::string& body = a.post_bytes.empty() ? a.post_text : a.post_bytes;
  // Both lengths are the body's size, so the whole body goes with this call. `body` refers to a
  // field of `a` and stays valid until the response is in.
  if (!win::WinHttpSendRequest(h.request, u"", body.data(), static_cast<win::DWORD>(body.size()),
                               static_cast<win::DWORD>(body.size()), 0)) {
    a.status = "711 发送请求失败!";
    return {};
  }
  if (!win::WinHttpReceiveResponse(h.request, nullptr)) {
    a.status = "712 服务器未响应!";
    return {};
  }

  bool read_failed = false;
  const std::string received = read_response_body(a, h, read_failed);
  // Headers are read even after a failed body read. Without them the body is not handed on either.
  if (!take_response_headers(a, h)) return {};
  // A body that could not be read whole keeps its read error: it is no "200 OK".
  if (!read_failed) {
    // "HTTP/1.1 200 OK" loses its first nine characters and gives "200 OK"; a line of nine or
    // fewer gives empty text.
    const std::string status_line = a.returned_headers.substr(0, a.returned_headers.find("\r\n"));
    a.status = status_line.size() > 9 ? status_line.substr(9) : std::string();
  }

  collect_response_cookies(a.returned_headers, a.returned_cookies, &a.returned_location, &process_pending_messages);
  cut_final_separator(a.returned_cookies);
  // The merged jar goes to both a.cookies and a.returned_cookies; when the caller gave no cookies,
  // the collected ones stay as they are.
  if (a.merge_cookies && !a.cookies.empty()) a.returned_cookies = merge_cookies(a.cookies, a.returned_cookies);

  a.returned_body = received;
  // The charset search, and the result when nothing is converted, use the text up to its first
  // zero byte; the conversion gets all bytes.
  std::string result = convert_declared_charset(received.substr(0, received.find('\0')), received);
  process_pending_messages();
  return result;
}

}  // namespace support
