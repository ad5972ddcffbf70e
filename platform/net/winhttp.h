// The WinHTTP calls over libcurl: a session, a connection to a host and a request on it. The
// request goes out as a whole at WinHttpSendRequest; its failures show where WinHTTP shows them:
// no connection (DNS, refused, proxy, certificate) at WinHttpSendRequest, no answer in time at
// WinHttpReceiveResponse, a body cut short at WinHttpReadData after the bytes that came. Texts are
// UTF-16, as in the wide calls.
#pragma once

#include <string>
#include <string_view>

#include "platform/net/internet_object.h"
#include "platform/win/types.h"

namespace win {

using INTERNET_PORT = WORD;

inline constexpr DWORD WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0;
inline constexpr DWORD WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
inline constexpr DWORD WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_PORT = 0;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
inline constexpr int INTERNET_SCHEME_HTTP = 1;
inline constexpr int INTERNET_SCHEME_HTTPS = 2;
inline constexpr DWORD WINHTTP_FLAG_SECURE = 0x00800000;
inline constexpr DWORD WINHTTP_AUTH_TARGET_SERVER = 0;
inline constexpr DWORD WINHTTP_AUTH_TARGET_PROXY = 1;
inline constexpr DWORD WINHTTP_AUTH_SCHEME_BASIC = 1;
inline constexpr DWORD WINHTTP_OPTION_DISABLE_FEATURE = 63;
inline constexpr DWORD WINHTTP_OPTION_ENABLE_FEATURE = 79;
// This platform's own option, a DWORD: the most body bytes a request takes (0, as made: no limit).
// The request receives its body while it is sent, not as it is read; a caller that stops reading
// at a limit says so first, and a longer body then ends there: the read past it fails as a body
// cut short does, and no more of it is received.
inline constexpr DWORD WINHTTP_OPTION_BODY_LIMIT = 0x10001;
// This platform's own option, a DWORD: the most milliseconds the whole request takes, from
// resolving the host's name to the body's last byte (0, as made: no limit; the time-outs of
// WinHttpSetTimeouts each bound one step, and a server that trickles passes them all).
inline constexpr DWORD WINHTTP_OPTION_TOTAL_TIMEOUT = 0x10002;
inline constexpr DWORD WINHTTP_DISABLE_COOKIES = 0x00000001;
inline constexpr DWORD WINHTTP_DISABLE_REDIRECTS = 0x00000002;
inline constexpr DWORD WINHTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD WINHTTP_QUERY_RAW_HEADERS_CRLF = 22;

// The parts of a URL, as views into the URL text given to WinHttpCrackUrl.
struct URL_COMPONENTS {
  int nScheme = 0;
  std::u16string_view lpszScheme;
  std::u16string_view lpszHostName;
  INTERNET_PORT nPort = 0;
  std::u16string_view lpszUserName;
  std::u16string_view lpszPassword;
  std::u16string_view lpszUrlPath;
  std::u16string_view lpszExtraInfo;  // the query, "?" included
};

BOOL WinHttpCheckPlatform();
BOOL WinHttpCrackUrl(std::u16string_view url, DWORD flags, URL_COMPONENTS* components);
// access_type: no proxy, or a named proxy list ("host:port" for every scheme, or entries such as
// "http=host:port;https=host:port").
HINTERNET WinHttpOpen(std::u16string_view agent, DWORD access_type, std::u16string_view proxy_name,
                      std::u16string_view proxy_bypass, DWORD flags);
BOOL WinHttpSetTimeouts(HINTERNET handle, int resolve_ms, int connect_ms, int send_ms, int receive_ms);
HINTERNET WinHttpConnect(HINTERNET session, std::u16string_view server, INTERNET_PORT port, DWORD reserved);
HINTERNET WinHttpOpenRequest(HINTERNET connection, std::u16string_view verb, std::u16string_view object_name,
                             std::u16string_view version, std::u16string_view referrer,
                             const WCHAR* const* accept_types, DWORD flags);
BOOL WinHttpSetCredentials(HINTERNET request, DWORD target, DWORD scheme, std::u16string_view user,
                           std::u16string_view password, void* reserved);
// The feature options take one DWORD of flags, the body limit one DWORD of bytes, the total
// time-out one DWORD of milliseconds.
BOOL WinHttpSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length);
BOOL WinHttpAddRequestHeaders(HINTERNET request, std::u16string_view headers, DWORD modifiers);
BOOL WinHttpSendRequest(HINTERNET request, std::u16string_view headers, const void* optional,
                        DWORD optional_length, DWORD total_length, DWORD_PTR context);
BOOL WinHttpReceiveResponse(HINTERNET request, void* reserved);
BOOL WinHttpQueryDataAvailable(HINTERNET request, DWORD* available);
BOOL WinHttpReadData(HINTERNET request, void* buffer, DWORD to_read, DWORD* read);
// RAW_HEADERS_CRLF: the header block as UTF-16 with its terminator. buffer_length is in bytes;
// with no buffer or too small a one the call fails and writes the size needed.
BOOL WinHttpQueryHeaders(HINTERNET request, DWORD info_level, const WCHAR* name, void* buffer,
                         DWORD* buffer_length, DWORD* index);
BOOL WinHttpCloseHandle(HINTERNET handle);

}  // namespace win
