/*
 * Fills the remote-configuration values on a worker thread, through requests that each depend on
 * the one before. app_config_thread unpacks its job and calls fetch_app_config, which first has
 * request_app_notice obtain a time, sign and optionally encrypt it, and post it. Only a code of
 * 200 from that step leads to the second call, whose JSON reply supplies the version and links.
 * Failures are not thrown or reported to the caller: they show as a code of 0, empty texts or
 * false flags in the RemoteConfig.
 */
#include "app/program/remote_config.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

#include "app/program/program_values.h"
#include "app/program/offer_checks.h"
#include "support/http_com.h"
#include "support/http_winhttp.h"
#include "support/json_object.h"
#include "support/md5.h"
#include "support/network_time.h"
#include "support/random_text.h"
#include "support/rc4.h"
#include "support/text_encoding.h"
#include "support/text_search.h"

namespace app {
namespace {

// The address of one of the service's calls, ending in ten fresh random characters that keep
// caches from answering.
std::string service_call_url(const ProgramConstants& c, const char* act) {
  return c.service_base_url + "/api.php?act=" + act + "&app=" + c.app_id + "&" + support::random_letters(5, 0) +
         support::random_text(5, 0);
}

// Ten digits span 1000000000 to 9999999999, so a sign, a blank or a shorter number fails:
// 946684800, the start of 2000, has nine digits and makes notice_time use the local clock.
bool is_unix_seconds(const std::string& text) {
  if (text.size() != 10) return false;
  for (const char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  }
  return true;
}

}  // namespace

std::string notice_time(const std::string& time_source_url) {
  support::ComRequestArgs head;
  head.url = time_source_url;
  head.method = 2;
  head.timeout = REMOTE_REQUEST_TIMEOUT_S;
  head.total_timeout = REMOTE_REQUEST_TIMEOUT_S;
  support::http_request_com(head);
  // Only a status of 0 counts as no answer; an error status will do, since just the Date header is
  // wanted.
  if (head.returned_status == 0) return {};
  const std::string date = support::text_between(head.returned_headers, "Date:", "\r\n", 1, true);
  if (!date.empty()) {
    // A date that cannot be read comes back as a time before 1970, never as ten digits.
    const std::string seconds = support::time_to_unix(support::parse_http_date(date), true);
    if (is_unix_seconds(seconds)) return seconds;
  }
  // The local clock, as true Unix seconds whatever the time zone.
  return std::to_string(static_cast<long long>(std::time(nullptr)));
}

// Reads the text in one pass: spaces, an optional sign, digits, spaces, then the end. " 200 "
// gives 200 and "-5" gives -5, while "200x", "+" and "2 0" give 0.
std::int32_t reply_code_value(const std::string& text) {
  std::size_t i = 0;
  const auto skip_spaces = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  skip_spaces();
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t first_digit = i;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value is at most 2147483647 before the next step and the long
    // long cannot overflow. 2147483648 gives 0, with a minus sign too.
    if (value > INT32_MAX) return 0;
  }
  if (i == first_digit) return 0;
  skip_spaces();
  if (i != text.size()) return 0;
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t request_app_notice(const ProgramConstants& c, std::string& message) {
  message.clear();
  if (c.service_base_url.empty()) return 0;

  const std::string t = notice_time(c.service_base_url + "/");
  if (t.empty()) return 0;
  std::string sign;
  std::string body = "t=" + t;
  if (c.sign_enabled) {
    // The digest covers the body before the sign is added, for example "t=1700000000&" followed by
    // the key, so it must be taken before line's end is extended below.
    sign = support::md5_hex(body + "&" + c.sign_key);
    // A request that must be signed never goes out unsigned.
    if (sign.empty()) {
      std::fprintf(stderr, "velmora: the service is not asked: its request cannot be signed\n");
      return 0;
    }
    body += "&sign=" + sign;
  }
  // The sign travels twice here, inside the encrypted text and in the clear after it. With signing
  // off, the outer "&sign=" is still sent, with nothing after it.
  if (!c.data_key.empty()) body = "data=" + support::rc4_encrypt_hex(body, c.data_key) + "&sign=" + sign;

  support::WinHttpRequestArgs request;
  request.url = service_call_url(c, "notice");
  request.method = 1;
  request.post_text = body;
  request.timeout = REMOTE_REQUEST_TIMEOUT_S;
  request.total_timeout = REMOTE_REQUEST_TIMEOUT_S;
  request.max_body_bytes = REMOTE_REPLY_LIMIT;
  const std::string reply = support::http_request_winhttp(request);

  support::JsonObject json;
  support::json_object_init(json);
  if (!json.parse(reply)) return 0;
  const std::int32_t code = reply_code_value(json.get_text("code"));
  message = json.get_text("msg");
  // The message is decoded whatever the code is, so a caller can also read the text of a refusal.
  if (!c.data_key.empty()) message = support::rc4_decrypt_hex(message, c.data_key);
  return code;
}

void fetch_app_config(const ProgramConstants& c, RemoteConfig& remote) {
  if (c.service_base_url.empty()) return;

  std::string message;
  if (request_app_notice(c, message) != 200) {
    // The other members keep what they held, unlike the over-long reply below, which resets them
    // all.
    remote.server_ok = false;
    return;
  }

  support::WinHttpRequestArgs request;
  request.url = service_call_url(c, "ini");
  request.timeout = REMOTE_REQUEST_TIMEOUT_S;
  request.total_timeout = REMOTE_REQUEST_TIMEOUT_S;
  request.max_body_bytes = REMOTE_REPLY_LIMIT;
  support::http_request_winhttp(request);
  if (request.body_too_long) {
    remote = {};
    return;
  }
  // The reply's bytes as they came: whole only with a 200 status and no zero byte cutting the text.
  const std::string& bytes = request.returned_body;
  // The status is compared by its first three characters, so "200 OK" passes as well as "200".
  const bool whole = request.status.rfind("200", 0) == 0 && !bytes.empty() && bytes.find('\0') == std::string::npos;

  support::JsonObject json;
  support::json_object_init(json);
  // The conversion and the parse are skipped unless the reply is whole. The texts taken below are
  // then in code page 936, like the program's others.
  const bool parsed = whole && json.parse(support::utf8_to_gbk(bytes));
  remote.latest_version = parsed ? json.get_text("msg['app_bb']") : std::string();
  remote.update_url = parsed ? json.get_text("msg['app_nurl']") : std::string();
  remote.help_link = parsed ? json.get_text("msg.exten['10030sp']") : std::string();
  remote.feedback_page_link = parsed ? json.get_text("msg.exten['10030ly']") : std::string();
  remote.config_read = parsed && json.type_of("msg") == 4;
  // The requests check certificates and never follow an https address to an http one.
  remote.secure_service_url = is_https_address(c.service_base_url) ? c.service_base_url : std::string();
  // Set even when the configuration could not be parsed: it records that the notice was accepted,
  // and config_read tells whether the values can be used.
  remote.server_ok = true;
}

win::DWORD app_config_thread(void* job) {
  // The job is read as const, yet its remote member is a reference, so the values it names can
  // still be written.
  const RemoteConfigJob& values = *static_cast<const RemoteConfigJob*>(job);
  fetch_app_config(values.constants, values.remote);
  return 0;
}

}  // namespace app
