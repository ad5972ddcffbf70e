// The "WinHttp.WinHttpRequest.5.1" automation object as a C++ class: one synchronous request at a
// time on the WinHTTP engine. A failed call leaves its error behind (last_error) and changes
// nothing else, so a request that cannot be sent ends with an empty body, status 0 and no headers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace com {

inline constexpr int HTTPREQUEST_PROXYSETTING_DEFAULT = 0;
inline constexpr int HTTPREQUEST_PROXYSETTING_DIRECT = 1;
inline constexpr int HTTPREQUEST_PROXYSETTING_PROXY = 2;
inline constexpr int HTTPREQUEST_SETCREDENTIALS_FOR_SERVER = 0;
inline constexpr int HTTPREQUEST_SETCREDENTIALS_FOR_PROXY = 1;
inline constexpr int WinHttpRequestOption_EnableRedirects = 6;
// This platform's own option: the most milliseconds a whole request takes, from resolving the
// host's name to the body's last byte (0, as made: no limit; each of SetTimeouts' time-outs bounds
// one step, and a server that trickles passes them all).
inline constexpr int WinHttpRequestOption_TotalTimeout = 0x10002;

class WinHttpRequest {
 public:
  bool SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms);
  bool SetProxy(int setting, const std::string& server = {}, const std::string& bypass = {});
  bool Open(const std::string& verb, const std::string& url, bool async = false);
  bool SetOption(int option, long value);
  long Option(int option) const;
  bool SetCredentials(const std::string& user, const std::string& password, int flags);
  bool SetRequestHeader(const std::string& name, const std::string& value);
  bool Send(const std::string& body = {});

  const std::string& ResponseBody() const { return m_body; }
  std::string GetAllResponseHeaders() const;  // header lines without the status line, each ending in CR LF
  long Status() const { return m_status; }
  std::string StatusText() const;
  // The error of the last failed call, 0 when the last call succeeded.
  std::int32_t last_error() const { return m_last_error; }

 private:
  bool fail(std::int32_t code);

  int m_timeouts[4] = {0, 60000, 30000, 30000};
  int m_proxy_setting = HTTPREQUEST_PROXYSETTING_DEFAULT;
  std::string m_proxy;
  bool m_follow_redirects = true;
  long m_total_timeout_ms = 0;
  bool m_open = false;
  std::string m_verb;
  std::string m_url;
  std::vector<std::pair<std::string, std::string>> m_headers;
  std::string m_user, m_password, m_proxy_user, m_proxy_password;
  std::string m_body;
  std::string m_raw_headers;
  long m_status = 0;
  std::int32_t m_last_error = 0;
};

}  // namespace com
