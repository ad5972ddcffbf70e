/*
 * Builds a chain of handle objects, session, connection and request, in which each child holds a
 * shared pointer to its parent, so the parent's data lives as long as a request needs it. Nothing
 * goes over the network until HttpSendRequestA, which joins the settings of all three into one
 * exchange and keeps the whole response in the request. InternetReadFile and HttpQueryInfoA then
 * serve from that stored response and fail before the send. The date parser at the end stands
 * apart from the handles.
 */
#include "platform/net/wininet.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/http_exchange.h"

namespace win {
namespace {

struct Internet : InternetObject {
  std::string agent;
  std::string proxy_list;
};

struct Connection : InternetObject {
  std::shared_ptr<Internet> internet;
  std::string host;
  // 0 means the scheme's usual port. It is settled only at the send, because the secure flag
  // belongs to the request.
  WORD port = 0;
};

struct Request : InternetObject {
  std::shared_ptr<Connection> connection;
  std::string verb;
  std::string object_name;
  DWORD flags = 0;
  // Set before the exchange and not cleared, so a request goes out at most once, even if it fails.
  bool sent = false;
  HttpExchangeResponse response;
  std::size_t read_offset = 0;
};

std::string text_of(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

HINTERNET InternetOpenA(const char* agent, DWORD access_type, const char* proxy, const char* /*proxy_bypass*/,
                        DWORD /*flags*/) {
  auto internet = std::make_shared<Internet>();
  internet->agent = text_of(agent);
  if (access_type == INTERNET_OPEN_TYPE_PROXY) {
    internet->proxy_list = text_of(proxy);
    // A named proxy without a name gives no session, rather than one that would connect directly.
    if (internet->proxy_list.empty()) return 0;
  }
  return internet_insert(internet);
}

HINTERNET InternetConnectA(HINTERNET internet, const char* server, WORD port, const char* /*user*/,
                           const char* /*password*/, DWORD service, DWORD /*flags*/, DWORD_PTR /*context*/) {
  auto owner = internet_find<Internet>(internet);
  if (!owner || !server || !*server || service != INTERNET_SERVICE_HTTP) return 0;
  auto connection = std::make_shared<Connection>();
  connection->internet = owner;
  connection->host = server;
  connection->port = port;
  return internet_insert(connection);
}

HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object_name, const char* /*version*/,
                           const char* /*referrer*/, const char* const* /*accept_types*/, DWORD flags,
                           DWORD_PTR /*context*/) {
  auto owner = internet_find<Connection>(connection);
  if (!owner) return 0;
  auto request = std::make_shared<Request>();
  request->connection = owner;
  request->verb = verb && *verb ? std::string(verb) : std::string("GET");
  request->object_name = object_name && *object_name ? std::string(object_name) : std::string("/");
  // The send joins host and object name directly, so "a.htm" has to become "/a.htm".
  if (request->object_name.front() != '/') request->object_name.insert(0, "/");
  request->flags = flags;
  return internet_insert(request);
}

BOOL HttpSendRequestA(HINTERNET handle, const char* headers, DWORD headers_length, const void* optional,
                      DWORD optional_length) {
  auto request = internet_find<Request>(handle);
  if (!request || request->sent) return FALSE;
  const Connection& connection = *request->connection;
  const bool secure = (request->flags & INTERNET_FLAG_SECURE) != 0;
  HttpExchangeRequest x;
  x.verb = request->verb;
  const bool default_port = connection.port == INTERNET_INVALID_PORT_NUMBER || connection.port == (secure ? 443 : 80);
  x.url = std::string(secure ? "https://" : "http://") + connection.host +
          (default_port ? std::string() : ":" + std::to_string(connection.port)) + request->object_name;
  x.proxy = select_proxy(connection.internet->proxy_list, secure);
  x.follow_redirects = (request->flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  x.cookie_engine = (request->flags & INTERNET_FLAG_NO_COOKIES) == 0;
  if (!connection.internet->agent.empty()) x.headers.push_back("User-Agent: " + connection.internet->agent);
  std::string block;
  // With an explicit length the text needs no terminator.
  if (headers) block = headers_length == static_cast<DWORD>(-1) ? std::string(headers) : std::string(headers, headers_length);
  std::size_t i = 0;
  while (i < block.size()) {
    std::size_t end = block.find("\r\n", i);
    if (end == std::string::npos) end = block.size();
    std::string line = block.substr(i, end - i);
    i = end + 2;
    // Empty lines, such as the one after a closing CR LF, are dropped here as well.
    if (line.find(':') == std::string::npos) continue;
    // A header the caller gives replaces the one made from the agent.
    if (line.size() >= 11 && std::equal(line.begin(), line.begin() + 11, "user-agent:", [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      // This also removes an earlier caller's line spelled the same way, so the later one wins.
      std::erase_if(x.headers, [](const std::string& h) { return h.rfind("User-Agent: ", 0) == 0; });
    }
    x.headers.push_back(line);
  }
  if (optional && optional_length > 0) x.body.assign(static_cast<const char*>(optional), optional_length);
  request->sent = true;
  request->response = perform_http_exchange(x);
  // A body cut short still returns TRUE; the failure stays in the response that InternetReadFile
  // passes on.
  return request->response.failure == HttpExchangeFailure::Send || request->response.failure == HttpExchangeFailure::Receive
             ? FALSE
             : TRUE;
}

BOOL InternetReadFile(HINTERNET handle, void* buffer, DWORD to_read, DWORD* read) {
  auto request = internet_find<Request>(handle);
  // Zeroed before the checks, so the caller finds 0 after a failed call too.
  if (read) *read = 0;
  if (!request || !request->sent || (!buffer && to_read > 0)) return FALSE;
  std::size_t n = 0;
  if (!read_exchange_body(request->response, request->read_offset, buffer, to_read, n)) return FALSE;
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET handle, DWORD info_level, void* buffer, DWORD* buffer_length, DWORD* /*index*/) {
  auto request = internet_find<Request>(handle);
  if (!request || !request->sent || !buffer_length || info_level != HTTP_QUERY_RAW_HEADERS_CRLF) return FALSE;
  const std::string& text = request->response.raw_headers;
  if (text.empty()) return FALSE;
  // The size needed counts the terminator, the length reported on success does not: a block of 40
  // characters asks for 41 bytes and reports 40.
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || *buffer_length < needed) {
    *buffer_length = needed;
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), needed);
  *buffer_length = needed - 1;
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) { return internet_erase(handle) ? TRUE : FALSE; }

BOOL InternetTimeToSystemTime(const char* time, SYSTEMTIME* system_time, DWORD /*reserved*/) {
  if (!time || !system_time) return FALSE;
  static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  std::vector<std::string> tokens;
  std::string token;
  // The terminator is handled as a separator, so the last token is stored before the loop ends.
  // Splitting at "-" breaks the RFC 850 form "06-Nov-94" into three tokens.
  for (const char* p = time;; ++p) {
    const char ch = *p;
    if (ch == '\0' || ch == ' ' || ch == ',' || ch == '-' || ch == '\t') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
      if (ch == '\0') break;
    } else {
      token += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
  auto number = [](const std::string& t) {
    // At most four digits, so stoi cannot overflow; other tokens give -1 and are skipped.
    if (t.empty() || t.size() > 4 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); })) return -1;
    return std::stoi(t);
  };
  for (const std::string& t : tokens) {
    if (t.find(':') != std::string::npos) {
      int h = 0, m = 0, s = 0;
      // Hour and minute are enough; the seconds then stay 0.
      if (std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &s) < 2) return FALSE;
      hour = h;
      minute = m;
      second = s;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(t[0]))) {
      for (int i = 0; i < 12; ++i) {
        // Three letters decide, so "nov" and "november" both give 11. Weekday names and "gmt"
        // match no month and fall through.
        if (t.compare(0, 3, months[i]) == 0 && month < 0 && t.size() <= 9) month = i + 1;
      }
      continue;
    }
    const int n = number(t);
    if (n < 0) continue;
    // The first number of one or two digits is the day, and the next number is the year.
    if (day < 0 && t.size() <= 2 && month < 0 && year < 0) {
      day = n;
    } else if (day < 0 && t.size() <= 2 && month > 0 && year < 0) {
      day = n;  // asctime: month before day
    } else if (year < 0) {
      // Two digits turn at 70: "94" is 1994, "69" is 2069.
      year = t.size() <= 2 ? (n < 70 ? 2000 + n : 1900 + n) : n;
    }
  }
  // Parts not found are still -1 and fail here, before the caller's structure is written.
  if (year < 1601 || month < 1 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return FALSE;
  }
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  // Day of the week (0 Sunday), Sakamoto's method.
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so a leap day shifts only the dates after it.
  int y = year - (month < 3 ? 1 : 0);
  // The weekday comes from the date, not from the text. For 6 November 1994: 1994 + 498 - 19 + 4 +
  // 2 + 6 = 2485, which 7 divides evenly, so 0, a Sunday.
  st.wDayOfWeek = static_cast<WORD>((y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + day) % 7);
  *system_time = st;
  return TRUE;
}

}  // namespace win
