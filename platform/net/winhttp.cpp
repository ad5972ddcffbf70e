/*
 * Serves the WinHTTP calls from handles in the shared table and runs each request as one blocking
 * exchange. A session holds the proxy list and default time limits, a connection adds host and
 * port, and a request gathers verb, headers, credentials and options until it is sent. Sending
 * does the network work at once and stores the response; receiving, querying and reading then work
 * from that stored result. The calls must therefore come in that order, and the sent and received
 * flags turn away those that come out of turn.
 */
#include "platform/net/winhttp.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/net/http_exchange.h"
#include "platform/win/codepage.h"

namespace win {
namespace {

// Milliseconds. Zero and -1 both come to mean no limit when the request is sent.
struct Timeouts {
  int resolve = 0;
  int connect = 60000;
  int send = 30000;
  int receive = 30000;
};

struct Session : InternetObject {
  std::string proxy_list;  // empty: no proxy
  Timeouts timeouts;
};

struct Connection : InternetObject {
  // Keeps the session alive after its own handle is closed, since sending still reads the proxy
  // list through it.
  std::shared_ptr<Session> session;
  std::string host;
  INTERNET_PORT port = 0;
};

struct Request : InternetObject {
  std::shared_ptr<Connection> connection;
  HttpExchangeRequest exchange;
  bool secure = false;
  std::string object_name;
  Timeouts timeouts;
  // Stays set even after a failed exchange, so a request goes out at most once.
  bool sent = false;
  bool received = false;
  HttpExchangeResponse response;
  // Must not pass the body's size: WinHttpQueryDataAvailable subtracts it from that size without a
  // sign.
  std::size_t read_offset = 0;
};

std::string narrow(std::u16string_view text) { return from_utf16(text, CP_ACP); }

std::u16string_view trim_view(std::u16string_view v) {
  while (!v.empty() && v.front() == u' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == u' ') v.remove_suffix(1);
  return v;
}

}  // namespace

BOOL WinHttpCheckPlatform() { return TRUE; }

BOOL WinHttpCrackUrl(std::u16string_view url, DWORD /*flags*/, URL_COMPONENTS* components) {
  if (!components) return FALSE;
  const std::size_t scheme_end = url.find(u"://");
  if (scheme_end == std::u16string_view::npos) return FALSE;
  // Filled aside and copied out only at the end, so a refused URL leaves the caller's structure
  // untouched. Its text fields are views into `url` and last only as long as the text behind it.
  URL_COMPONENTS out;
  out.lpszScheme = url.substr(0, scheme_end);
  std::string scheme = narrow(out.lpszScheme);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (scheme == "http") {
    out.nScheme = INTERNET_SCHEME_HTTP;
    out.nPort = INTERNET_DEFAULT_HTTP_PORT;
  } else if (scheme == "https") {
    out.nScheme = INTERNET_SCHEME_HTTPS;
    out.nPort = INTERNET_DEFAULT_HTTPS_PORT;
  } else {
    return FALSE;
  }
  std::u16string_view rest = url.substr(scheme_end + 3);
  // The authority is cut off first, so an '@' or ':' in the path or query is never taken for
  // credentials or a port.
  const std::size_t authority_end = std::min(rest.find_first_of(u"/?#"), rest.size());
  std::u16string_view authority = rest.substr(0, authority_end);
  std::u16string_view tail = rest.substr(authority_end);
  // The last '@' ends the credentials while the first ':' splits them: "user:p@ss@host" gives user
  // "user", password "p@ss" and host "host".
  const std::size_t at = authority.rfind(u'@');
  if (at != std::u16string_view::npos) {
    std::u16string_view userinfo = authority.substr(0, at);
    const std::size_t colon = userinfo.find(u':');
    out.lpszUserName = userinfo.substr(0, colon);
    if (colon != std::u16string_view::npos) out.lpszPassword = userinfo.substr(colon + 1);
    authority = authority.substr(at + 1);
  }
  const std::size_t colon = authority.rfind(u':');
  // A ']' after the last colon means the colon belongs to a bracketed IPv6 address: "[::1]" has no
  // port, "[::1]:8080" has port 8080.
  if (colon != std::u16string_view::npos && authority.find(u']', colon) == std::u16string_view::npos) {
    std::u16string_view digits = authority.substr(colon + 1);
    // Five digits at most keep the sum at or below 99999, so it cannot overflow before the range
    // check. A colon with nothing after it is refused.
    if (digits.empty() || digits.size() > 5) return FALSE;
    unsigned port = 0;
    for (char16_t ch : digits) {
      if (ch < u'0' || ch > u'9') return FALSE;
      port = port * 10 + static_cast<unsigned>(ch - u'0');
    }
    if (port == 0 || port > 65535) return FALSE;
    out.nPort = static_cast<INTERNET_PORT>(port);
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return FALSE;
  out.lpszHostName = authority;
  // The fragment goes before the query is looked for, so a '?' inside it does not count:
  // "/a?b=1#c?d" gives path "/a" and extra info "?b=1".
  const std::size_t fragment = tail.find(u'#');
  if (fragment != std::u16string_view::npos) tail = tail.substr(0, fragment);
  const std::size_t query = tail.find(u'?');
  out.lpszUrlPath = tail.substr(0, query);
  if (query != std::u16string_view::npos) out.lpszExtraInfo = tail.substr(query);
  *components = out;
  return TRUE;
}

HINTERNET WinHttpOpen(std::u16string_view /*agent*/, DWORD access_type, std::u16string_view proxy_name,
                      std::u16string_view /*proxy_bypass*/, DWORD /*flags*/) {
  auto session = std::make_shared<Session>();
  if (access_type == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
    // A named proxy without a name fails here instead of quietly becoming a direct connection,
    // which is what an empty list stands for.
    if (trim_view(proxy_name).empty()) return 0;
    session->proxy_list = narrow(proxy_name);
  }
  return internet_insert(session);
}

BOOL WinHttpSetTimeouts(HINTERNET handle, int resolve_ms, int connect_ms, int send_ms, int receive_ms) {
  // All four values are checked before any is stored, so a refused call changes nothing.
  if (resolve_ms < -1 || connect_ms < -1 || send_ms < -1 || receive_ms < -1) return FALSE;
  const Timeouts t{resolve_ms, connect_ms, send_ms, receive_ms};
  if (auto session = internet_find<Session>(handle)) {
    session->timeouts = t;
    return TRUE;
  }
  if (auto request = internet_find<Request>(handle)) {
    request->timeouts = t;
    return TRUE;
  }
  return FALSE;
}

HINTERNET WinHttpConnect(HINTERNET session, std::u16string_view server, INTERNET_PORT port, DWORD /*reserved*/) {
  auto owner = internet_find<Session>(session);
  if (!owner || server.empty()) return 0;
  auto connection = std::make_shared<Connection>();
  connection->session = owner;
  connection->host = narrow(server);
  connection->port = port;
  return internet_insert(connection);
}

HINTERNET WinHttpOpenRequest(HINTERNET connection, std::u16string_view verb, std::u16string_view object_name,
                             std::u16string_view /*version*/, std::u16string_view /*referrer*/,
                             const WCHAR* const* /*accept_types*/, DWORD flags) {
  auto owner = internet_find<Connection>(connection);
  if (!owner) return 0;
  auto request = std::make_shared<Request>();
  request->connection = owner;
  request->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
  request->exchange.verb = verb.empty() ? std::string("GET") : narrow(verb);
  request->object_name = object_name.empty() ? std::string("/") : narrow(object_name);
  if (request->object_name.front() != '/') request->object_name.insert(0, "/");
  // A copy: later changes to the session's limits do not reach this request, and limits set on the
  // request leave the session alone.
  request->timeouts = owner->session->timeouts;
  request->exchange.cookie_engine = true;
  return internet_insert(request);
}

BOOL WinHttpSetCredentials(HINTERNET handle, DWORD target, DWORD scheme, std::u16string_view user,
                           std::u16string_view password, void* /*reserved*/) {
  auto request = internet_find<Request>(handle);
  // Credentials are read when the exchange runs, so they are refused once the request has been
  // sent.
  if (!request || request->sent || scheme != WINHTTP_AUTH_SCHEME_BASIC) return FALSE;
  if (target == WINHTTP_AUTH_TARGET_SERVER) {
    request->exchange.user = narrow(user);
    request->exchange.password = narrow(password);
  } else if (target == WINHTTP_AUTH_TARGET_PROXY) {
    request->exchange.proxy_user = narrow(user);
    request->exchange.proxy_password = narrow(password);
  } else {
    return FALSE;
  }
  return TRUE;
}

BOOL WinHttpSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto request = internet_find<Request>(handle);
  if (!request || !buffer || length < sizeof(DWORD)) return FALSE;
  DWORD value = 0;
  // Copied byte by byte because the caller's buffer need not be aligned for a DWORD.
  std::memcpy(&value, buffer, sizeof value);
  if (option == WINHTTP_OPTION_BODY_LIMIT || option == WINHTTP_OPTION_TOTAL_TIMEOUT) {
    if (request->sent) return FALSE;
    if (option == WINHTTP_OPTION_BODY_LIMIT) {
      request->exchange.max_body_bytes = value;
    } else {
      request->exchange.total_timeout_ms = value;
    }
    return TRUE;
  }
  if (option == WINHTTP_OPTION_DISABLE_FEATURE) {
    // The flags only switch features off; a bit left clear does not turn one back on.
    if (value & WINHTTP_DISABLE_COOKIES) request->exchange.cookie_engine = false;
    if (value & WINHTTP_DISABLE_REDIRECTS) request->exchange.follow_redirects = false;
    return TRUE;
  }
  // Enabled features (revocation checks and the like) need nothing more here.
  return option == WINHTTP_OPTION_ENABLE_FEATURE ? TRUE : FALSE;
}

BOOL WinHttpAddRequestHeaders(HINTERNET handle, std::u16string_view headers, DWORD /*modifiers*/) {
  auto request = internet_find<Request>(handle);
  if (!request || request->sent) return FALSE;
  // Collected aside first, so one malformed line rejects the whole block and none of its lines are
  // added.
  std::vector<std::string> lines;
  std::size_t i = 0;
  // The bound includes the size itself: a block ending in CR LF yields one last empty line there,
  // which is skipped, and `end + 2` then passes the bound and ends the loop.
  while (i <= headers.size()) {
    std::size_t end = headers.find(u"\r\n", i);
    if (end == std::u16string_view::npos) end = headers.size();
    std::u16string_view line = headers.substr(i, end - i);
    i = end + 2;
    if (trim_view(line).empty()) continue;
    const std::size_t colon = line.find(u':');
    if (colon == std::u16string_view::npos || trim_view(line.substr(0, colon)).empty()) return FALSE;
    lines.push_back(narrow(line));
  }
  request->exchange.headers.insert(request->exchange.headers.end(), lines.begin(), lines.end());
  return TRUE;
}

BOOL WinHttpSendRequest(HINTERNET handle, std::u16string_view headers, const void* optional,
                        DWORD optional_length, DWORD /*total_length*/, DWORD_PTR /*context*/) {
  auto request = internet_find<Request>(handle);
  if (!request || request->sent) return FALSE;
  // A bad header block fails before `sent` is set, so the caller can still correct it and send the
  // same request.
  if (!headers.empty() && !WinHttpAddRequestHeaders(handle, headers, WINHTTP_ADDREQ_FLAG_ADD)) return FALSE;
  HttpExchangeRequest& x = request->exchange;
  const Connection& connection = *request->connection;
  const bool default_port = connection.port == (request->secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  x.url = std::string(request->secure ? "https://" : "http://") + connection.host +
          (default_port || connection.port == 0 ? std::string() : ":" + std::to_string(connection.port)) +
          request->object_name;
  x.proxy = select_proxy(connection.session->proxy_list, request->secure);
  // The default redirect policy: a secure request is never led on to a plain http address.
  x.https_only = x.https_only || request->secure;
  if (optional && optional_length > 0) x.body.assign(static_cast<const char*>(optional), optional_length);
  const Timeouts& t = request->timeouts;
  auto limit = [](int ms) { return ms <= 0 ? 0u : static_cast<std::uint32_t>(ms); };
  x.connect_timeout_ms = limit(t.connect);
  // The exchange has a single silence limit for both directions, so the longer one is used: 30000
  // for sending and 60000 for receiving give 60000. If either is unlimited, the next line lifts
  // the limit altogether, since 0 would otherwise lose to the other value in the maximum.
  x.receive_timeout_ms = std::max(limit(t.send), limit(t.receive));
  if (limit(t.send) == 0 || limit(t.receive) == 0) x.receive_timeout_ms = 0;
  request->sent = true;
  request->response = perform_http_exchange(x);
  // Only a failure at the sending step shows here. A Receive failure is held back for
  // WinHttpReceiveResponse and a Read failure for WinHttpReadData, so callers meet each at the
  // step where they expect it.
  return request->response.failure == HttpExchangeFailure::Send ? FALSE : TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET handle, void* /*reserved*/) {
  auto request = internet_find<Request>(handle);
  if (!request || !request->sent) return FALSE;
  const HttpExchangeFailure f = request->response.failure;
  if (f == HttpExchangeFailure::Send || f == HttpExchangeFailure::Receive) return FALSE;
  // Opens the header and body calls, which refuse until this is set. A body cut short still gets
  // this far, so the bytes that did arrive can be read.
  request->received = true;
  return TRUE;
}

BOOL WinHttpQueryDataAvailable(HINTERNET handle, DWORD* available) {
  auto request = internet_find<Request>(handle);
  if (!request || !request->received) return FALSE;
  const std::size_t left = request->response.body.size() - request->read_offset;
  // Offered in pieces of at most 8192 bytes, which also keeps the cast to DWORD from losing
  // anything. With 10000 bytes unread it answers 8192, and 1808 once those are read.
  DWORD n = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
  // A body cut short still owes bytes: the next read is where that shows.
  if (n == 0 && request->response.failure == HttpExchangeFailure::Read) n = 1;
  if (available) *available = n;
  return TRUE;
}

BOOL WinHttpReadData(HINTERNET handle, void* buffer, DWORD to_read, DWORD* read) {
  auto request = internet_find<Request>(handle);
  // Cleared before any check, so a failed call never leaves an old count behind.
  if (read) *read = 0;
  if (!request || !request->received || (!buffer && to_read > 0)) return FALSE;
  std::size_t n = 0;
  // The end of a complete body is a success with 0 bytes read; a failure means the body was cut
  // short and its last bytes are already handed out.
  if (!read_exchange_body(request->response, request->read_offset, buffer, to_read, n)) return FALSE;
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WinHttpQueryHeaders(HINTERNET handle, DWORD info_level, const WCHAR* /*name*/, void* buffer,
                         DWORD* buffer_length, DWORD* /*index*/) {
  auto request = internet_find<Request>(handle);
  if (!request || !request->received || !buffer_length || info_level != WINHTTP_QUERY_RAW_HEADERS_CRLF) return FALSE;
  const std::u16string text = to_utf16(request->response.raw_headers, CP_ACP);
  // Counts the terminating null. A 10-character block asks for room for 11 characters, while a
  // successful call reports the bytes of the 10 alone.
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  if (!buffer || *buffer_length < needed) {
    *buffer_length = needed;
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), needed);
  *buffer_length = needed - static_cast<DWORD>(sizeof(WCHAR));
  return TRUE;
}

// Drops only the table's reference: a connection or request opened from this handle holds its
// parent and goes on working.
BOOL WinHttpCloseHandle(HINTERNET handle) { return internet_erase(handle) ? TRUE : FALSE; }

}  // namespace win
