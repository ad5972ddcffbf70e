#include "platform/net/http_exchange.h"

#include "platform/net/curl_library.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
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

// The header block of the response being received; a new status line starts a new block, so
// after redirects (and after a proxy's tunnel reply) only the last response's block remains. The
// block is text for the callers that query it; every decision on a response (its status, whether
// it redirects and where, its codings) is made on libcurl's own reading of it.
struct Receiver {
  const CurlLibrary* api = nullptr;
  CURL* curl = nullptr;
  const std::function<bool(const HttpBodyBlock&)>* on_body_block = nullptr;
  const std::function<bool()>* keep_going = nullptr;
  const std::function<bool(const std::string&)>* redirect_allowed = nullptr;  // null: every hop
  std::size_t max_body_bytes = 0;
  std::string headers;
  std::string body;
  int status_lines = 0;
  bool headers_complete = false;
  HttpCodings codings;  // those of the response whose headers ended last
  std::string refused_redirect;
};

// libcurl follows every 3xx status that comes with a Location, whatever the status's own meaning.
bool is_redirect_status(long status) { return status >= 300 && status <= 399; }

// An interim response (100 Continue and the like): the response itself follows it.
bool is_interim_status(long status) { return status >= 100 && status <= 199; }

// Whether libcurl's name of a field is `name`: in any case, and with the blanks libcurl keeps of
// a name sent with blanks before its colon.
bool is_field_name(std::string_view field, std::string_view name) {
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  return field.size() == name.size() && starts_with_nocase(field, name);
}

// Every value of the field `name` in the latest response, in their order, as libcurl read them.
std::vector<std::string> field_values(const Receiver& r, std::string_view name) {
  std::vector<std::string> values;
  if (r.api->easy_nextheader == nullptr) return values;
  for (curl_header* field = nullptr; (field = r.api->easy_nextheader(r.curl, CURLH_HEADER, -1, field)) != nullptr;) {
    if (is_field_name(field->name, name)) values.emplace_back(field->value);
  }
  return values;
}

// The address a Location value leads to from the current one, resolved as libcurl resolves it
// when it follows; the value as it is when it cannot be resolved (the check then sees it raw).
std::string redirect_address(const CurlLibrary& api, CURL* c, const std::string& location) {
  char* current = nullptr;
  api.easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &current);
  std::unique_ptr<CURLU, decltype(api.url_cleanup)> url(api.url(), api.url_cleanup);
  char* resolved = nullptr;
  if (!url || current == nullptr || api.url_set(url.get(), CURLUPART_URL, current, 0) != CURLUE_OK ||
      api.url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK ||
      api.url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK)
    return location;
  std::string address(resolved);
  api.free(resolved);
  return address;
}

// Whether the hop to `address` may be taken; a refused one is kept for the response.
bool hop_allowed(Receiver& r, const std::string& address) {
  if (r.redirect_allowed == nullptr || !*r.redirect_allowed || (*r.redirect_allowed)(address)) return true;
  r.refused_redirect = address;
  return false;
}

// A redirect the check refuses ends the exchange before the next hop is even connected; so does
// one with two Location fields, which the next hop's reader might take either of.
bool redirect_passes(Receiver& r, const std::vector<std::string>& locations) {
  const std::string address = redirect_address(*r.api, r.curl, locations.front());
  if (locations.size() == 1) return hop_allowed(r, address);
  r.refused_redirect = address;
  return false;
}

// Every request about to go out, first or redirected, connected already but not yet sent: its
// address passes the redirect check too, whatever resolved it.
int on_request_ready(void* user, char*, char*, int, int) {
  auto* r = static_cast<Receiver*>(user);
  char* address = nullptr;
  r->api->easy_getinfo(r->curl, CURLINFO_EFFECTIVE_URL, &address);
  return hop_allowed(*r, address != nullptr ? address : "") ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

// A response's header block has ended: libcurl has read its status and its fields, and the
// response is taken as libcurl took it, however its lines were spaced. A redirect it would follow
// is checked here, before its host is connected; false ends the exchange.
bool on_headers_end(Receiver& r) {
  long status = 0;
  r.api->easy_getinfo(r.curl, CURLINFO_RESPONSE_CODE, &status);
  if (is_interim_status(status)) return true;
  r.codings = HttpCodings{.content = field_values(r, "Content-Encoding"), .transfer = field_values(r, "Transfer-Encoding")};
  if (r.redirect_allowed == nullptr || !is_redirect_status(status)) return true;
  const std::vector<std::string> locations = field_values(r, "Location");
  return locations.empty() || redirect_passes(r, locations);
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
  if (!line.empty()) return size * count;
  r->headers_complete = true;
  return on_headers_end(*r) ? size * count : 0;
}

// Past the body limit the bytes that fit are kept and the transfer ends: a short count stops it.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Receiver*>(user);
  const std::size_t n = size * count;
  if (r->on_body_block != nullptr && *r->on_body_block) {
    HttpBodyBlock block{.bytes = std::string_view(data, n), .codings = r->codings};
    long status = 0;
    r->api->easy_getinfo(r->curl, CURLINFO_RESPONSE_CODE, &status);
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
int on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* r = static_cast<const Receiver*>(user);
  return (*r->keep_going)() ? 0 : 1;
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
  if (receiver.keep_going != nullptr) {
    api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_transfer_info);
    api.easy_setopt(c, CURLOPT_XFERINFODATA, &receiver);
    api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  // The body is handed over as the server sent it: no transparent decoding.
  api.easy_setopt(c, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  check(api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
  check(api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
  if (!request.ca_file.empty()) check(api.easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str()));
  check(api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L));
  check(api.easy_setopt(c, CURLOPT_MAXREDIRS, request.max_redirects));
  if (receiver.redirect_allowed != nullptr) {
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
// engine on, the caller's cookies and the kept ones go out in one Cookie header.
HeaderLists set_request_headers(const CurlLibrary& api, CURL* c, const HttpExchangeRequest& request) {
  curl_slist* list = nullptr;
  curl_slist* proxy_list = nullptr;
  std::string caller_cookies;
  for (const std::string& h : request.headers) {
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
  if (!caller_cookies.empty()) keep_caller_cookies(api, c, request.url, caller_cookies);
  for (const char* name : {"Accept", "Expect", "Content-Type"}) {
    if (!has_header(request.headers, name)) list = api.slist_append(list, (std::string(name) + ":").c_str());
  }
  HeaderLists lists{HeaderList(list, api.slist_free_all), HeaderList(proxy_list, api.slist_free_all)};
  api.easy_setopt(c, CURLOPT_HTTPHEADER, list);
  api.easy_setopt(c, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
  if (proxy_list) api.easy_setopt(c, CURLOPT_PROXYHEADER, proxy_list);
  return lists;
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
  response.codings = std::move(receiver.codings);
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
  const bool following = request.follow_redirects && status >= 300 && status < 400;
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
  std::unique_ptr<CURL, decltype(api.easy_cleanup)> curl(api.easy_init(), api.easy_cleanup);
  if (!curl) {
    response.failure = HttpExchangeFailure::Send;
    response.error = "no transfer handle";
    return response;
  }
  CURL* c = curl.get();
  Receiver receiver;
  receiver.api = &api;
  receiver.curl = c;
  receiver.on_body_block = &request.on_body_block;
  receiver.max_body_bytes = request.max_body_bytes;
  if (request.keep_going) receiver.keep_going = &request.keep_going;
  if (request.follow_redirects && request.redirect_allowed) receiver.redirect_allowed = &request.redirect_allowed;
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

  const CURLcode code = api.easy_perform(c);
  finish_response(api, c, code, receiver, error, request, response);
  return response;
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
