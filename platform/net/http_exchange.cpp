#include "platform/net/http_exchange.h"

#include "platform/net/curl_library.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace win {
namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

using Clock = std::chrono::steady_clock;

// The header block of the response being received; a new status line starts a new block, so
// after redirects (and after a proxy's tunnel reply) only the last response's block remains. The
// block is text for the callers that query it: no decision on a response reads it, nor any of
// its fields. The status, where a redirect leads and the codings are libcurl's own reading.
struct Receiver {
  const CurlLibrary* api = nullptr;
  CURL* curl = nullptr;  // the transfer under way
  const std::function<bool(const HttpBodyBlock&)>* on_body_block = nullptr;
  const std::function<bool()>* keep_going = nullptr;
  // The exchange's start and its total time limit (0: none), across all its hops.
  Clock::time_point started = Clock::now();
  std::uint32_t time_limit_ms = 0;
  bool past_time_limit = false;  // the progress call ended the transfer at the time limit
  const std::function<bool(const HttpAddress&)>* redirect_allowed = nullptr;  // null: libcurl follows
  std::size_t max_body_bytes = 0;
  std::string headers;
  std::string body;
  int status_lines = 0;
  bool headers_complete = false;
  std::size_t body_offered = 0;  // the body bytes libcurl handed over in this transfer
  std::string refused_redirect;

  // What is received from here on is `transfer`'s: a checked exchange's hop is a transfer of its
  // own, whose response alone is the exchange's once it has one.
  void begin(CURL* transfer) {
    curl = transfer;
    headers.clear();
    body.clear();
    status_lines = 0;
    headers_complete = false;
    body_offered = 0;
    past_time_limit = false;
  }

  long long spent_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  }
};

// libcurl takes every 3xx status that comes with a Location as a redirect, whatever the status's
// own meaning.
bool is_redirect_status(long status) { return status >= 300 && status <= 399; }

long response_status(const Receiver& r) {
  long status = 0;
  r.api->easy_getinfo(r.curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// `address` as libcurl's URL API reads it: resolved against `base` (when there is one) and
// percent-encoded as libcurl's own following encodes a Location, without its user and password
// when `without_user`; its host from the same reading. nullopt when libcurl cannot take it apart.
std::optional<HttpAddress> read_address(const CurlLibrary& api, const char* address, const char* base,
                                        bool without_user) {
  std::unique_ptr<CURLU, decltype(api.url_cleanup)> url(api.url(), api.url_cleanup);
  if (!url || address == nullptr) return std::nullopt;
  // A base libcurl cannot take apart leaves nothing to resolve against: only a whole address is read.
  if (base != nullptr) api.url_set(url.get(), CURLUPART_URL, base, 0);
  if (api.url_set(url.get(), CURLUPART_URL, address, CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK)
    return std::nullopt;
  if (without_user && (api.url_set(url.get(), CURLUPART_USER, nullptr, 0) != CURLUE_OK ||
                       api.url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0) != CURLUE_OK))
    return std::nullopt;
  char* whole = nullptr;
  char* host = nullptr;
  const bool read = api.url_get(url.get(), CURLUPART_URL, &whole, 0) == CURLUE_OK &&
                    api.url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
  std::optional<HttpAddress> result;
  if (read) result = HttpAddress{.url = whole, .host = host};
  api.free(whole);
  api.free(host);
  return result;
}

// The address a request goes to, as read_address reads `address` (as libcurl gave it), when the
// check allows it; nullopt when libcurl cannot take it apart or the check refuses it, and the
// refused address is kept for the response.
std::optional<HttpAddress> hop_allowed(Receiver& r, const char* address, const char* base = nullptr,
                                       bool without_user = false) {
  std::optional<HttpAddress> read = read_address(*r.api, address, base, without_user);
  if (read && (*r.redirect_allowed)(*read)) return read;
  r.refused_redirect = read ? read->url : std::string(address != nullptr ? address : "");
  return std::nullopt;
}

// Every request about to go out, first or redirected, connected already but not yet sent: its
// address passes the redirect check too, whatever led to it.
int on_request_ready(void* user, char*, char*, int, int) {
  auto* r = static_cast<Receiver*>(user);
  char* address = nullptr;
  r->api->easy_getinfo(r->curl, CURLINFO_EFFECTIVE_URL, &address);
  return hop_allowed(*r, address) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Receiver*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    r->headers.clear();
    r->headers_complete = false;
    ++r->status_lines;
  }
  r->headers.append(line);
  r->headers.append("\r\n");
  if (line.empty()) r->headers_complete = true;
  return size * count;
}

// Past the body limit the bytes that fit are kept and the transfer ends: a short count stops it.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Receiver*>(user);
  const std::size_t n = size * count;
  // The body has come: libcurl has ended the header block, whatever line ended it.
  r->headers_complete = true;
  r->body_offered += n;
  const long status = response_status(*r);
  // When the exchange checks its hops, libcurl hands over no redirect's body; a 3xx response it
  // does not follow ends here, before more of its body is read or decoded.
  if (r->redirect_allowed != nullptr && is_redirect_status(status)) return 0;
  if (r->on_body_block != nullptr && *r->on_body_block) {
    HttpBodyBlock block{.bytes = std::string_view(data, n)};
    block.status = static_cast<int>(status);
    curl_off_t length = -1;
    r->api->easy_getinfo(r->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    block.content_length = length;
    return (*r->on_body_block)(block) ? n : 0;
  }
  if (r->max_body_bytes > 0 && n > r->max_body_bytes - r->body.size()) {
    r->body.append(data, r->max_body_bytes - r->body.size());
    return 0;
  }
  r->body.append(data, n);
  return n;
}

// libcurl's progress call, made whether bytes move or not: a non-zero answer ends the transfer.
// It ends it at the exchange's time limit too, wherever libcurl stands: libcurl does not look at
// its own limit everywhere (7.88 reads a proxy's answer to the CONNECT a byte at a time, without
// end, calling only this).
int on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* r = static_cast<Receiver*>(user);
  if (r->time_limit_ms > 0 && r->spent_ms() >= r->time_limit_ms) {
    r->past_time_limit = true;
    return 1;
  }
  return r->keep_going == nullptr || (*r->keep_going)() ? 0 : 1;
}

bool has_header(const std::vector<std::string>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const std::string& h) {
    return starts_with_nocase(h, name) && h.size() > name.size() && h[name.size()] == ':';
  });
}

bool is_connect_failure(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SEND_ERROR:
      return true;
    default:
      return false;
  }
}

// A CR or LF (or another control byte but tab) in a text that goes onto the request line or a
// header line would end that line early and let the rest be read as lines of the caller's own.
bool safe_on_the_wire(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return (u < 0x20 && ch != '\t') || u == 0x7F;
  });
}

bool request_is_safe(const HttpExchangeRequest& request) {
  if (!safe_on_the_wire(request.url) || !safe_on_the_wire(request.verb)) return false;
  if (request.verb.find_first_of(" \t") != std::string::npos) return false;
  return std::all_of(request.headers.begin(), request.headers.end(),
                     [](const std::string& h) { return safe_on_the_wire(h); });
}

// The caller's cookies go into the cookie engine as cookies of the host the request names (that
// host only, every path), so that they go out with the kept ones in one Cookie header and a
// redirect to another host does not carry them along.
void keep_caller_cookies(const CurlLibrary& api, CURL* c, const std::string& url, std::string_view cookies) {
  std::unique_ptr<CURLU, decltype(api.url_cleanup)> parsed(api.url(), api.url_cleanup);
  char* host = nullptr;
  if (!parsed || api.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      api.url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
    return;
  const std::string host_name(host);
  api.free(host);
  while (!cookies.empty()) {
    std::size_t end = cookies.find(';');
    std::string_view item = cookies.substr(0, end);
    cookies = end == std::string_view::npos ? std::string_view() : cookies.substr(end + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.empty() || item.find('\t') != std::string_view::npos) continue;
    const std::size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
    // Netscape form: host, host only, path, not secure only, session cookie, name, value.
    const std::string line = host_name + "\tFALSE\t/\tFALSE\t0\t" + std::string(name) + "\t" + std::string(value);
    api.easy_setopt(c, CURLOPT_COOKIELIST, line.c_str());
  }
}

// What a transfer does with what comes: the address and protocols, the calls that take the
// headers, the body and the progress, certificate checks, redirects and the cookie engine. False
// when the library refused an option the request's checks rest on.
bool set_transfer_options(const CurlLibrary& api, CURL* c, const HttpExchangeRequest& request, Receiver& receiver,
                          char* error) {
  bool checks_set = true;
  const auto check = [&checks_set](CURLcode result) { checks_set = checks_set && result == CURLE_OK; };
  api.easy_setopt(c, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A transfer that ends during a name lookup leaves the lookup's thread to end on its own: libcurl
  // otherwise waits for it, as long as the system's resolver tries (10 s and more), with no
  // progress call meanwhile.
  check(api.easy_setopt(c, CURLOPT_QUICK_EXIT, 1L));
  const char* protocols = request.https_only ? "https" : "http,https";
  const CURLcode protocols_set = api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  const CURLcode redirect_protocols_set = api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  if (request.https_only) {
    check(protocols_set);
    check(redirect_protocols_set);
  }
  api.easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  check(api.easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header));
  check(api.easy_setopt(c, CURLOPT_HEADERDATA, &receiver));
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &receiver);
  if (receiver.keep_going != nullptr || receiver.time_limit_ms > 0) {
    api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_transfer_info);
    api.easy_setopt(c, CURLOPT_XFERINFODATA, &receiver);
    api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  if (request.decode_codings) {
    // Every coding libcurl knows (an empty list: all of them, whatever the request's own
    // Accept-Encoding says); a transfer coding but chunked is decoded only when asked for.
    check(api.easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""));
    check(api.easy_setopt(c, CURLOPT_TRANSFER_ENCODING, 1L));
    check(api.easy_setopt(c, CURLOPT_HTTP_CONTENT_DECODING, 1L));
    check(api.easy_setopt(c, CURLOPT_HTTP_TRANSFER_DECODING, 1L));
  } else {
    // The body is handed over as the server sent it: no transparent decoding.
    api.easy_setopt(c, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  }
  check(api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
  check(api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
  if (!request.ca_file.empty()) check(api.easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str()));
  // An exchange that checks its hops takes each itself (take_checked_hops): libcurl follows a
  // redirect only to its Location, where it ends the transfer as its own following ends a hop.
  const bool checked = receiver.redirect_allowed != nullptr;
  check(api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L));
  check(api.easy_setopt(c, CURLOPT_MAXREDIRS, checked ? 0L : request.max_redirects));
  if (checked) {
    check(api.easy_setopt(c, CURLOPT_PREREQFUNCTION, &on_request_ready));
    check(api.easy_setopt(c, CURLOPT_PREREQDATA, &receiver));
  }
  if (request.cookie_engine) api.easy_setopt(c, CURLOPT_COOKIEFILE, "");
  return checks_set;
}

// The way to the server: the proxy, the credentials, and the time limits.
void set_connection_options(const CurlLibrary& api, CURL* c, const HttpExchangeRequest& request) {
  // Only the proxy the caller names, or, when the caller asks for it, the environment's.
  if (!request.proxy.empty() || !request.proxy_from_environment) api.easy_setopt(c, CURLOPT_PROXY, request.proxy.c_str());
  if (!request.proxy.empty() && !request.proxy_user.empty()) {
    api.easy_setopt(c, CURLOPT_PROXYUSERNAME, request.proxy_user.c_str());
    api.easy_setopt(c, CURLOPT_PROXYPASSWORD, request.proxy_password.c_str());
    api.easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  }
  if (!request.user.empty()) {
    api.easy_setopt(c, CURLOPT_USERNAME, request.user.c_str());
    api.easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
    api.easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
  }

  if (request.connect_timeout_ms > 0)
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout_ms));
  if (request.receive_timeout_ms > 0) {
    // A stall of the whole receive limit (whole seconds, at least one) ends the transfer.
    api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<std::uint32_t>(1, (request.receive_timeout_ms + 999) / 1000)));
  }

  if (request.total_timeout_ms > 0) api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout_ms));
}

// The request's verb and body.
void set_verb_and_body(const CurlLibrary& api, CURL* c, const HttpExchangeRequest& request, const std::string& verb) {
  const bool head = verb == "HEAD";
  if (head) {
    api.easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (!request.body.empty() || verb == "POST") {
    api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    api.easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    if (verb != "POST") api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
  } else if (verb != "GET") {
    api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
  }
}

using HeaderList = std::unique_ptr<curl_slist, decltype(CurlLibrary::slist_free_all)>;

// The header lists a transfer sends, the server's and the proxy's; they live as long as it does.
struct HeaderLists {
  HeaderList server;
  HeaderList proxy;
};

// The request carries the caller's headers and none of libcurl's own defaults. With the cookie
// engine on, the caller's cookies and the kept ones go out in one Cookie header. Without
// `credentials`, the caller's Authorization and Cookie lines are left out.
HeaderLists set_request_headers(const CurlLibrary& api, CURL* c, const HttpExchangeRequest& request,
                                bool credentials = true) {
  curl_slist* list = nullptr;
  curl_slist* proxy_list = nullptr;
  std::string caller_cookies;
  for (const std::string& h : request.headers) {
    if (!credentials && (starts_with_nocase(h, "Authorization:") || starts_with_nocase(h, "Cookie:"))) continue;
    // Proxy credentials go to the proxy only (its tunnel request for https), never to the server.
    if (starts_with_nocase(h, "Proxy-Authorization:")) {
      if (!request.proxy.empty()) proxy_list = api.slist_append(proxy_list, h.c_str());
      continue;
    }
    if (request.cookie_engine && starts_with_nocase(h, "Cookie:")) {
      std::string_view value = std::string_view(h).substr(7);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      if (value.empty()) continue;
      if (!caller_cookies.empty()) caller_cookies += "; ";
      caller_cookies.append(value);
      continue;
    }
    list = api.slist_append(list, h.c_str());
  }
  if (credentials && !caller_cookies.empty()) keep_caller_cookies(api, c, request.url, caller_cookies);
  for (const char* name : {"Accept", "Expect", "Content-Type"}) {
    if (!has_header(request.headers, name)) list = api.slist_append(list, (std::string(name) + ":").c_str());
  }
  HeaderLists lists{HeaderList(list, api.slist_free_all), HeaderList(proxy_list, api.slist_free_all)};
  api.easy_setopt(c, CURLOPT_HTTPHEADER, list);
  api.easy_setopt(c, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
  if (proxy_list) api.easy_setopt(c, CURLOPT_PROXYHEADER, proxy_list);
  return lists;
}

// The transfer from now on without the caller's credentials: no user and password, and the
// header lists without its Authorization and Cookie lines (which live as long as the transfer).
HeaderLists without_credentials(const CurlLibrary& api, CURL* c, const HttpExchangeRequest& request) {
  api.easy_setopt(c, CURLOPT_USERNAME, static_cast<const char*>(nullptr));
  api.easy_setopt(c, CURLOPT_PASSWORD, static_cast<const char*>(nullptr));
  return set_request_headers(api, c, request, false);
}

// The code of a transfer that passed the exchange's time limit, with libcurl's own words for it.
CURLcode time_limit_passed(const Receiver& receiver, char* error) {
  std::snprintf(error, CURL_ERROR_SIZE, "Operation timed out after %lld milliseconds", receiver.spent_ms());
  return CURLE_OPERATION_TIMEDOUT;
}

// Runs the transfer `t`, whose response is received from here on: the code it ended with, the
// time limit's when the progress call ended it there.
CURLcode perform_transfer(const CurlLibrary& api, CURL* t, Receiver& receiver, char* error) {
  receiver.begin(t);
  error[0] = '\0';
  const CURLcode code = api.easy_perform(t);
  return code == CURLE_ABORTED_BY_CALLBACK && receiver.past_time_limit ? time_limit_passed(receiver, error) : code;
}

using Transfer = std::unique_ptr<CURL, decltype(CurlLibrary::easy_cleanup)>;

// How a checked exchange's hops ended: the transfer of the last request (none when not even the
// first could be made), the code it ended with, and the header lists its hops went with.
struct HopsTaken {
  Transfer last;
  CURLcode code = CURLE_OK;
  std::optional<HeaderLists> hop_headers;
};

// A checked exchange's hops, each request a transfer of its own: a copy of `configured`, which
// describes the next request and never performs itself, so that no transfer handle performs
// twice (libcurl keeps state of one transfer into the next on a handle; 7.88 unfolds a folded
// first line of the next response into a header it has freed). After each transfer that libcurl
// ended at a redirect's Location, the address it would follow, resolved against the address that
// answered and percent-encoded, is checked and only then requested, up to the request's limit of
// hops (past it, the exchange ends as libcurl's own following ends), all within the total time
// limit. The hops carry none of the caller's credentials; `cookies` (when not null) keeps the
// cookie engine's cookies from one hop for the next.
HopsTaken take_checked_hops(const CurlLibrary& api, CURL* configured, CURLSH* cookies,
                            const HttpExchangeRequest& request, Receiver& receiver, char* error) {
  HopsTaken taken{.last = Transfer(nullptr, api.easy_cleanup)};
  for (long hops = 0;; ++hops) {
    Transfer transfer(api.easy_duphandle(configured), api.easy_cleanup);
    // The previous transfer is done with: its connection goes with it.
    taken.last = std::move(transfer);
    if (!taken.last) {
      taken.code = CURLE_OUT_OF_MEMORY;
      return taken;
    }
    CURL* t = taken.last.get();
    if (cookies != nullptr) api.easy_setopt(t, CURLOPT_SHARE, cookies);
    taken.code = perform_transfer(api, t, receiver, error);
    char* next = nullptr;
    char* answered = nullptr;
    if (taken.code != CURLE_TOO_MANY_REDIRECTS || api.easy_getinfo(t, CURLINFO_REDIRECT_URL, &next) != CURLE_OK ||
        next == nullptr)
      return taken;
    if (hops == request.max_redirects) {
      std::snprintf(error, CURL_ERROR_SIZE, "Maximum (%ld) redirects followed", request.max_redirects);
      return taken;
    }
    api.easy_getinfo(t, CURLINFO_EFFECTIVE_URL, &answered);
    // What is checked is what is requested: the address as libcurl's following reads it, without
    // the user and password libcurl puts in one it resolves from the caller's.
    const std::optional<HttpAddress> address = hop_allowed(receiver, next, answered, !request.user.empty());
    if (!address) {
      taken.code = CURLE_OK;  // the redirect is the exchange's response
      return taken;
    }
    if (!taken.hop_headers) taken.hop_headers = without_credentials(api, configured, request);
    if (receiver.time_limit_ms > 0) {
      const long long spent = receiver.spent_ms();
      if (spent >= receiver.time_limit_ms) {
        taken.code = time_limit_passed(receiver, error);
        return taken;
      }
      api.easy_setopt(configured, CURLOPT_TIMEOUT_MS, static_cast<long>(receiver.time_limit_ms - spent));
    }
    api.easy_setopt(configured, CURLOPT_URL, address->url.c_str());
  }
}

// The response of a transfer that ended with `code`: what came, and at which step a failure showed.
void finish_response(const CurlLibrary& api, CURL* c, CURLcode code, Receiver& receiver, const char* error,
                     const HttpExchangeRequest& request, HttpExchangeResponse& response) {
  long status = 0;
  api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.status = receiver.status_lines > 0 ? static_cast<int>(status) : 0;
  response.raw_headers = std::move(receiver.headers);
  response.body = std::move(receiver.body);
  response.refused_redirect = std::move(receiver.refused_redirect);
  curl_off_t received = 0;
  api.easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &received);
  response.body_received = received;
  response.body_decoded = receiver.body_offered != static_cast<std::uint64_t>(received);
  if (code == CURLE_OK) return;

  response.error = error[0] ? std::string(error) : std::string(api.easy_strerror(code));
  response.timed_out = code == CURLE_OPERATION_TIMEDOUT;
  // A proxy that refuses the tunnel of an https request answers in its own name: that answer is
  // the response, as the Windows clients hand it over.
  long tunnel_status = 0;
  api.easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &tunnel_status);
  if (tunnel_status >= 300 && receiver.status_lines > 0 && receiver.headers_complete) {
    response.status = static_cast<int>(tunnel_status);
    response.body.clear();
    return;
  }
  curl_off_t connected_at = 0;
  api.easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &connected_at);
  const bool following = request.follow_redirects && is_redirect_status(status);
  if (receiver.status_lines > 0 && receiver.headers_complete && !following) {
    response.failure = HttpExchangeFailure::Read;
  } else if (receiver.status_lines == 0 && (is_connect_failure(code) || connected_at == 0)) {
    response.failure = HttpExchangeFailure::Send;
  } else {
    response.failure = HttpExchangeFailure::Receive;
  }
}

// The response of an exchange refused before it went out: the library cannot hold its checks.
HttpExchangeResponse without_checks(HttpExchangeResponse& response, const std::string& why) {
  response.failure = HttpExchangeFailure::Send;
  response.checks_unavailable = true;
  response.error = why;
  return response;
}

}  // namespace

HttpExchangeResponse perform_http_exchange(const HttpExchangeRequest& request) {
  HttpExchangeResponse response;
  if (!request_is_safe(request)) {
    response.failure = HttpExchangeFailure::Send;
    response.error = "line break or control character in the request";
    return response;
  }
  const CurlLibrary* library = curl_library(response.error);
  if (library == nullptr) {
    response.failure = HttpExchangeFailure::Send;
    return response;
  }
  const CurlLibrary& api = *library;
  Receiver receiver;
  receiver.api = &api;
  receiver.on_body_block = &request.on_body_block;
  receiver.max_body_bytes = request.max_body_bytes;
  if (request.keep_going) receiver.keep_going = &request.keep_going;
  receiver.time_limit_ms = request.total_timeout_ms;
  if (request.follow_redirects && request.redirect_allowed) receiver.redirect_allowed = &request.redirect_allowed;
  const bool checked = receiver.redirect_allowed != nullptr;
  // The cookie engine's jar, when a checked exchange's hops (transfers of their own) keep one:
  // made before the transfers, so that it outlives them all.
  std::unique_ptr<CURLSH, decltype(api.share_cleanup)> cookies(
      checked && request.cookie_engine ? api.share_init() : nullptr, api.share_cleanup);
  std::unique_ptr<CURL, decltype(api.easy_cleanup)> curl(api.easy_init(), api.easy_cleanup);
  if (!curl || (checked && request.cookie_engine && !cookies)) {
    response.failure = HttpExchangeFailure::Send;
    response.error = "no transfer handle";
    return response;
  }
  CURL* c = curl.get();
  receiver.curl = c;
  if (cookies) {
    api.share_setopt(cookies.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    api.easy_setopt(c, CURLOPT_SHARE, cookies.get());
  }
  char error[CURL_ERROR_SIZE] = {};

  // An exchange that asks for https only or a check of its redirects goes out only with a library
  // that holds them, every option they rest on taken.
  const bool needs_checks = request.https_only || receiver.redirect_allowed != nullptr;
  if (needs_checks && !api.checks_missing.empty()) return without_checks(response, api.checks_missing);
  if (!set_transfer_options(api, c, request, receiver, error) && needs_checks)
    return without_checks(response, "the HTTP library refused an option the exchange's checks rest on");
  set_connection_options(api, c, request);
  const std::string verb = request.verb.empty() ? std::string("GET") : request.verb;
  set_verb_and_body(api, c, request, verb);
  const HeaderLists header_lists = set_request_headers(api, c, request);

  if (!checked) {
    finish_response(api, c, perform_transfer(api, c, receiver, error), receiver, error, request, response);
    return response;
  }
  const HopsTaken hops = take_checked_hops(api, c, cookies.get(), request, receiver, error);
  finish_response(api, hops.last ? hops.last.get() : c, hops.code, receiver, error, request, response);
  return response;
}

std::optional<HttpAddress> read_http_address(const std::string& address, const std::string& base) {
  std::string error;
  const CurlLibrary* library = curl_library(error);
  if (library == nullptr) return std::nullopt;
  return read_address(*library, address.c_str(), base.empty() ? nullptr : base.c_str(), false);
}

bool read_exchange_body(const HttpExchangeResponse& response, std::size_t& offset, void* buffer,
                        std::size_t to_read, std::size_t& read) {
  read = std::min<std::size_t>(to_read, response.body.size() - offset);
  if (read == 0 && to_read > 0 && response.failure == HttpExchangeFailure::Read) return false;
  if (read > 0) std::memcpy(buffer, response.body.data() + offset, read);
  offset += read;
  return true;
}

std::string select_proxy(std::string_view list, bool secure) {
  std::string plain;
  std::size_t i = 0;
  while (i < list.size()) {
    std::size_t end = list.find_first_of("; ", i);
    if (end == std::string_view::npos) end = list.size();
    std::string_view entry = list.substr(i, end - i);
    i = end + 1;
    if (entry.empty()) continue;
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      if (plain.empty()) plain = std::string(entry);
    } else if (entry.substr(0, eq) == (secure ? "https" : "http")) {
      return std::string(entry.substr(eq + 1));
    }
  }
  return plain;
}

}  // namespace win
