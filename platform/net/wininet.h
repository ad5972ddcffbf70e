// The WinINet calls over libcurl: an internet session, a connection, a request sent with its
// header text and read in pieces, the raw response headers; and the HTTP date parser. Texts are
// code-page-936 text, as in the A calls.
#pragma once

#include <string_view>

#include "platform/net/internet_object.h"
#include "platform/win/types.h"

namespace win {

inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
inline constexpr DWORD INTERNET_SERVICE_HTTP = 3;
inline constexpr WORD INTERNET_INVALID_PORT_NUMBER = 0;
inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
inline constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;
inline constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;
inline constexpr DWORD INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS = 0x00004000;
inline constexpr DWORD INTERNET_FLAG_NEED_FILE = 0x00000010;
inline constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;

// proxy: a named-proxy list as for WinHttpOpen, used with INTERNET_OPEN_TYPE_PROXY.
HINTERNET InternetOpenA(const char* agent, DWORD access_type, const char* proxy, const char* proxy_bypass, DWORD flags);
HINTERNET InternetConnectA(HINTERNET internet, const char* server, WORD port, const char* user, const char* password,
                           DWORD service, DWORD flags, DWORD_PTR context);
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object_name, const char* version,
                           const char* referrer, const char* const* accept_types, DWORD flags, DWORD_PTR context);
// headers_length: the length of the header text, or -1 (as DWORD) for up to its terminator.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headers_length, const void* optional,
                      DWORD optional_length);
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD to_read, DWORD* read);
// RAW_HEADERS_CRLF: the header block with a terminator; with too small a buffer the call fails and
// writes the size needed.
BOOL HttpQueryInfoA(HINTERNET request, DWORD info_level, void* buffer, DWORD* buffer_length, DWORD* index);
BOOL InternetCloseHandle(HINTERNET handle);

// An HTTP date (RFC 1123, RFC 850 or asctime form) as a calendar time, always read as GMT.
BOOL InternetTimeToSystemTime(const char* time, SYSTEMTIME* system_time, DWORD reserved);

}  // namespace win
