// One HTTP exchange on libcurl: the engine under the WinHTTP and WinINet calls and the request
// object. A request runs to its end in one call; the result says at which step a failure showed,
// so that each client can fail where the Windows client of the same name fails: a refused
// connection, a DNS, proxy or certificate failure at sending, a time-out or a server that never
// answers at receiving, a body cut short at reading.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// One block of a response's body as it arrives, for a caller that takes the body block by block.
struct HttpBodyBlock {
  std::string_view bytes;
  int status = 0;                  // the status code of the response the block belongs to
  std::int64_t content_length = -1;  // the length the response announces (of its body as it is
                                     // sent, before any decoding); -1 when it announces none
};

// An address as libcurl's URL API reads it.
struct HttpAddress {
  std::string url;   // the whole address, as libcurl gives it back
  std::string host;  // its host, from the same reading
};

// `address` as libcurl's own following of a redirect would request it: resolved against `base`
// when it is relative (no base: as it is) and percent-encoded (CURLU_URLENCODE |
// CURLU_ALLOW_SPACE); nullopt when libcurl cannot take it apart, or cannot be loaded.
std::optional<HttpAddress> read_http_address(const std::string& address, const std::string& base = {});

struct HttpExchangeRequest {
  std::string verb = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value" lines, sent as given
  std::string body;                  // sent when non-empty (never for HEAD)
  std::string proxy;                 // "host:port"; empty: a direct connection, unless
                                     // proxy_from_environment
  bool proxy_from_environment = false;  // with no proxy named: the proxy the environment's proxy
                                        // variables name (http_proxy, https_proxy, no_proxy...)
  std::string proxy_user;
  std::string proxy_password;
  std::string user;                  // Basic credentials for the server
  std::string password;
  std::uint32_t connect_timeout_ms = 0;  // 0: no limit
  std::uint32_t receive_timeout_ms = 0;  // longest silence while sending or receiving; 0: no limit
  // The longest the whole exchange takes, name resolution, connection, redirects and a slow or
  // endless reply included (a proxy's too); 0: no limit. Past it the exchange fails where it
  // stands, timed out, whatever libcurl is doing: libcurl's progress call ends it there. No end
  // waits for a name lookup under way.
  std::uint32_t total_timeout_ms = 0;
  bool follow_redirects = true;
  long max_redirects = 10;           // the most redirects followed; past them the redirect is the response
  // When set, the exchange takes each hop itself, each request a transfer of its own (a copy of
  // the one configured, so that no transfer handle performs twice). libcurl follows a redirect no
  // further than to its Location (following on, at most 0 redirects): it ends the transfer there
  // as its own following ends a hop, having read the 3xx response's body no further than its
  // following does (not at all when the connection closes) and never decoding or handing it
  // over. The address it would follow (CURLINFO_REDIRECT_URL), resolved against the address that
  // answered and percent-encoded as its following does (read_http_address), is put to it, and
  // only that address is requested next, so no hop is connected before it is checked, however
  // the response's lines are spaced or end. It is put to it again just before each request goes
  // out. false refuses the hop, and so does an address libcurl cannot take apart: the exchange
  // ends there, with the refused address in the response's refused_redirect. The hops carry none
  // of the caller's credentials (user, password, Authorization and Cookie lines; cookies the
  // cookie engine keeps go where it sends them); each repeats the request's verb and body. A
  // 3xx response that libcurl does not follow (one without a Location) ends at its body's first
  // block: that body is never the response's either.
  std::function<bool(const HttpAddress& address)> redirect_allowed;
  bool cookie_engine = false;        // keep cookies set on one hop for the next hops
  std::size_t max_body_bytes = 0;    // the most body bytes taken; a longer body ends the transfer there
                                     // as a body cut short (failure Read); 0: no limit
  // libcurl decodes the body of every content and transfer coding it knows, whatever the request
  // asked for, and ends the transfer with an error (failure Read) on any other: the body handed
  // over, and counted against max_body_bytes, is the decoded one. false: its content codings are
  // left as they were sent.
  bool decode_codings = false;
  bool https_only = false;           // refuse any address, first or redirected, but an https one
  std::string ca_file;               // PEM file of the certificate authorities trusted for https in
                                     // place of the system's; empty: the system's (the product)
  // When set, each block of the body goes to it as it arrives and none is kept in the response's
  // body; answering false ends the transfer there as a body cut short (failure Read).
  std::function<bool(const HttpBodyBlock&)> on_body_block;
  // When set, asked all through the exchange whether to go on: often while bytes come, and about
  // once a second while they do not (connecting, or a server that holds the reply back), so that
  // a caller can answer its user while it waits. Answering false ends the transfer there, as
  // on_body_block's false does.
  std::function<bool()> keep_going;
};

enum class HttpExchangeFailure { None, Send, Receive, Read };

struct HttpExchangeResponse {
  HttpExchangeFailure failure = HttpExchangeFailure::None;
  int status = 0;            // status code of the last response, 0 when none came
  std::string raw_headers;   // the last response's header block, status line first, CR LF lines, ending in a blank line
  std::string body;          // the body bytes that arrived
  std::string error;         // libcurl's description of a failure
  bool timed_out = false;    // the failure was one of the time limits
  std::string refused_redirect;  // the address a redirect led to that redirect_allowed refused
  // The bytes of the last response's body as they came, before any decoding (libcurl's count):
  // what its announced length measures.
  std::int64_t body_received = 0;
  // libcurl decoded the body it handed over (a content or transfer coding): what it handed over
  // of a whole transfer is not body_received bytes long.
  bool body_decoded = false;
  // The exchange asked for https_only or redirect_allowed, and the loaded library cannot hold
  // them (too old, or it refused an option they rest on): nothing went out, `error` says why.
  bool checks_unavailable = false;
};

HttpExchangeResponse perform_http_exchange(const HttpExchangeRequest& request);

// Hands out the next bytes of a response's body: up to `to_read` from `offset` on, the count in
// `read`. False when the body was cut short and nothing of it is left to hand out.
bool read_exchange_body(const HttpExchangeResponse& response, std::size_t& offset, void* buffer,
                        std::size_t to_read, std::size_t& read);

// The proxy a named-proxy list gives for a URL: entries separated by ';' or spaces, each either
// "host:port" (every scheme) or "scheme=host:port"; the empty text when no entry applies.
std::string select_proxy(std::string_view list, bool secure);

}  // namespace win
