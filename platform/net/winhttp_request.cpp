/*
 * Gathers the parts of one HTTP request in member fields and runs it as a single blocking exchange
 * in Send. Open must come first: it stores verb and URL and clears the previous headers,
 * credentials and response, and only then are SetCredentials, SetRequestHeader and Send accepted.
 * Send ends that state, so the next request starts with Open again. Time-outs, proxy and options
 * need no Open and carry over to later requests.
 */
#include "platform/net/winhttp_request.h"

#include <algorithm>
#include <cctype>

#include "platform/net/http_exchange.h"

namespace com {
namespace {

// Error numbers of the request object: a call out of order, an invalid argument, and the
// engine's failures (cannot connect, time-out).
constexpr std::int32_t E_UNEXPECTED_CALL = static_cast<std::int32_t>(0x8000FFFF);
constexpr std::int32_t E_BAD_ARGUMENT = static_cast<std::int32_t>(0x80070057);
// The low 16 bits are the WinHTTP error number: 0x2EFD is 12029, and below 0x2EE2 is 12002 and
// 0x2EFE is 12030.
constexpr std::int32_t E_CANNOT_CONNECT = static_cast<std::int32_t>(0x80072EFD);
constexpr std::int32_t E_TIMEOUT = static_cast<std::int32_t>(0x80072EE2);
constexpr std::int32_t E_CONNECTION_ERROR = static_cast<std::int32_t>(0x80072EFE);

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool WinHttpRequest::fail(std::int32_t code) {
  m_last_error = code;
  return false;
}

bool WinHttpRequest::SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms) {
  // All four are checked before one is stored, so a refused call leaves the old set whole. Send
  // treats -1 like 0.
  if (resolve_ms < -1 || connect_ms < -1 || send_ms < -1 || receive_ms < -1) return fail(E_BAD_ARGUMENT);
  m_timeouts[0] = resolve_ms;
  m_timeouts[1] = connect_ms;
  m_timeouts[2] = send_ms;
  m_timeouts[3] = receive_ms;
  m_last_error = 0;
  return true;
}

bool WinHttpRequest::SetProxy(int setting, const std::string& server, const std::string& /*bypass*/) {
  if (setting < HTTPREQUEST_PROXYSETTING_DEFAULT || setting > HTTPREQUEST_PROXYSETTING_PROXY) return fail(E_BAD_ARGUMENT);
  m_proxy_setting = setting;
  // A list left from an earlier named proxy is dropped when the setting changes to another kind.
  m_proxy = setting == HTTPREQUEST_PROXYSETTING_PROXY ? server : std::string();
  m_last_error = 0;
  return true;
}

bool WinHttpRequest::Open(const std::string& verb, const std::string& url, bool async) {
  const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ||
                    url.rfind("HTTP://", 0) == 0 || url.rfind("HTTPS://", 0) == 0;
  // Refused before a field changes, so a failed Open leaves the previous request and its response
  // in place.
  if (async || verb.empty() || !http) return fail(E_BAD_ARGUMENT);
  m_verb = verb;
  m_url = url;
  m_open = true;
  m_headers.clear();
  m_user.clear();
  m_password.clear();
  m_proxy_user.clear();
  m_proxy_password.clear();
  m_body.clear();
  m_raw_headers.clear();
  m_status = 0;
  m_last_error = 0;
  return true;
}

bool WinHttpRequest::SetOption(int option, long value) {
  if (option == WinHttpRequestOption_EnableRedirects) {
    m_follow_redirects = value != 0;
  } else if (option == WinHttpRequestOption_TotalTimeout && value >= 0) {
    m_total_timeout_ms = value;
  } else {
    // A negative total time-out ends here too; Send casts the stored value to an unsigned number.
    return fail(E_BAD_ARGUMENT);
  }
  m_last_error = 0;
  return true;
}

long WinHttpRequest::Option(int option) const {
  if (option == WinHttpRequestOption_TotalTimeout) return m_total_timeout_ms;
  // On reads as -1, the automation value for true; an option not known here reads as 0 without an
  // error.
  return option == WinHttpRequestOption_EnableRedirects ? (m_follow_redirects ? -1 : 0) : 0;
}

bool WinHttpRequest::SetCredentials(const std::string& user, const std::string& password, int flags) {
  if (!m_open) return fail(E_UNEXPECTED_CALL);
  if (flags == HTTPREQUEST_SETCREDENTIALS_FOR_SERVER) {
    m_user = user;
    m_password = password;
  } else if (flags == HTTPREQUEST_SETCREDENTIALS_FOR_PROXY) {
    m_proxy_user = user;
    m_proxy_password = password;
  } else {
    return fail(E_BAD_ARGUMENT);
  }
  m_last_error = 0;
  return true;
}

bool WinHttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (!m_open) return fail(E_UNEXPECTED_CALL);
  // A colon would end the name early, and a CR or LF would start another header line.
  if (name.empty() || name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
    return fail(E_BAD_ARGUMENT);
  auto it = std::find_if(m_headers.begin(), m_headers.end(), [&](const auto& h) { return same_name(h.first, name); });
  if (it != m_headers.end()) {
    // The first spelling and position stay: "accept" set after "Accept" only changes the value.
    it->second = value;
  } else {
    m_headers.emplace_back(name, value);
  }
  m_last_error = 0;
  return true;
}

bool WinHttpRequest::Send(const std::string& body) {
  if (!m_open) return fail(E_UNEXPECTED_CALL);
  win::HttpExchangeRequest x;
  x.verb = m_verb;
  x.url = m_url;
  for (const auto& [name, value] : m_headers) x.headers.push_back(name + ": " + value);
  const bool has_agent = std::any_of(m_headers.begin(), m_headers.end(), [](const auto& h) { return same_name(h.first, "User-Agent"); });
  if (!has_agent) x.headers.push_back("User-Agent: Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)");
  if (m_verb != "GET" && m_verb != "HEAD") x.body = body;
  const bool secure = m_url.size() > 5 && (m_url[4] == 's' || m_url[4] == 'S');
  if (m_proxy_setting == HTTPREQUEST_PROXYSETTING_PROXY) x.proxy = win::select_proxy(m_proxy, secure);
  x.proxy_user = m_proxy_user;
  x.proxy_password = m_proxy_password;
  x.user = m_user;
  x.password = m_password;
  auto limit = [](int ms) { return ms <= 0 ? 0u : static_cast<std::uint32_t>(ms); };
  x.connect_timeout_ms = limit(m_timeouts[1]);
  // One limit covers both steps, so the longer is taken. Zero has to be tested apart, as max would
  // drop it: 5000 and 30000 give 30000, but 5000 and 0 give 0.
  x.receive_timeout_ms = (limit(m_timeouts[2]) == 0 || limit(m_timeouts[3]) == 0) ? 0 : std::max(limit(m_timeouts[2]), limit(m_timeouts[3]));
  x.total_timeout_ms = static_cast<std::uint32_t>(m_total_timeout_ms);
  x.follow_redirects = m_follow_redirects;
  x.cookie_engine = true;
  win::HttpExchangeResponse r = win::perform_http_exchange(x);
  // Cleared before the result is looked at, so a failed exchange also needs a new Open before
  // another Send.
  m_open = false;
  switch (r.failure) {
    case win::HttpExchangeFailure::Send:
      return fail(E_CANNOT_CONNECT);
    case win::HttpExchangeFailure::Receive:
      return fail(E_TIMEOUT);
    case win::HttpExchangeFailure::Read:
      // A body cut short is no response: nothing of it is offered as if it were whole.
      return fail(E_CONNECTION_ERROR);
    case win::HttpExchangeFailure::None:
      break;
  }
  m_body = std::move(r.body);
  m_raw_headers = std::move(r.raw_headers);
  m_status = r.status;
  m_last_error = 0;
  return true;
}

// Cuts the status line, then the closing empty line: "HTTP/1.1 200 OK", "A: b" and the empty line
// come out as "A: b" with its CR LF. Without a response the result is empty.
std::string WinHttpRequest::GetAllResponseHeaders() const {
  const std::size_t first = m_raw_headers.find("\r\n");
  if (first == std::string::npos) return {};
  std::string rest = m_raw_headers.substr(first + 2);
  // The block ends with an empty line; the lines keep their CR LF.
  if (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "\r\n") == 0 && (rest.size() == 2 || rest.compare(rest.size() - 4, 4, "\r\n\r\n") == 0))
    rest.erase(rest.size() - 2);
  return rest;
}

// Takes what follows the second space of the status line, so a reason keeps its own spaces:
// "HTTP/1.1 404 Not Found" gives "Not Found", and "HTTP/1.1 200" gives an empty text.
std::string WinHttpRequest::StatusText() const {
  const std::size_t end = m_raw_headers.find("\r\n");
  const std::string line = m_raw_headers.substr(0, end);
  const std::size_t first = line.find(' ');
  if (first == std::string::npos) return {};
  const std::size_t second = line.find(' ', first + 1);
  return second == std::string::npos ? std::string() : line.substr(second + 1);
}

}  // namespace com
