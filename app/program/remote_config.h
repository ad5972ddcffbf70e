// The remote configuration: at every start the maker's service is asked, on a worker thread,
// whether it accepts the program (a signed notice request) and then for the latest version, its
// download address, the help link and the feedback page.
//
// The protocol:
// - The time: a HEAD request to the service's own address; its Date header gives the notice's t
//   (Unix seconds). A reply without a usable Date header gives the local clock's Unix seconds. No
//   reply at all means the service cannot be reached: no notice is sent.
// - The notice: POST service_base_url + "/api.php?act=notice&app=" + app_id + "&" + ten random
//   characters (five lower-case letters, five digits). Plain parameters P = "t=" + t, and with
//   signing "&sign=" + md5_hex("t=" + t + "&" + sign_key). With a data key the body is
//   "data=" + RC4(P, data_key) as upper-case hex + "&sign=" + sign; without one it is P. A notice
//   that must be signed and cannot be (no digest) is never sent: stderr says so, and the service
//   counts as not answering. The reply
//   is JSON {"code": 200 (a number or a numeric text), "msg": RC4 hex under the data key}.
// - After a code of 200, the configuration: GET service_base_url + "/api.php?act=ini&app=" +
//   app_id + "&" + ten new random characters; its UTF-8 JSON reply gives msg['app_bb'],
//   msg['app_nurl'], msg.exten['10030sp'] and msg.exten['10030ly'].
// Each request ends within REMOTE_REQUEST_TIMEOUT_S in all, whatever the service sends (nothing,
// a byte at a time, a reply that never ends) and however slowly its name resolves, so start-up,
// which waits for all this, waits a bounded time. A reply longer than
// REMOTE_REPLY_LIMIT is refused as soon as it passes the limit: start-up goes on as with no
// service (server_ok false, no values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/types.h"

namespace app {

struct ProgramConstants;
struct RemoteConfig;

// The time-outs of each request to the service, in seconds: of each step, and of the whole request.
inline constexpr int REMOTE_REQUEST_TIMEOUT_S = 5;
// The longest reply taken from the service, in bytes. A real one is a few hundred bytes (a version,
// two addresses and two links); a thousand times that is no configuration.
inline constexpr std::size_t REMOTE_REPLY_LIMIT = 256 * 1024;

// Runs both requests with the service, keys and identity of `constants` and fills `remote`. Makes
// no request when no service is configured (`remote` then keeps server_ok false and empty texts).
void fetch_app_config(const ProgramConstants& constants, RemoteConfig& remote);
// The notice request: the reply's code (0 when it failed or no service is configured) and its
// decoded message.
std::int32_t request_app_notice(const ProgramConstants& constants, std::string& message);
// What the worker thread is given: the constants it asks with and the values it fills, both
// outliving the thread.
struct RemoteConfigJob {
  const ProgramConstants& constants;
  RemoteConfig& remote;
};
// The worker thread's entry: `job` is a RemoteConfigJob.
win::DWORD app_config_thread(void* job);

// The notice's t: the Unix seconds of the time source's Date header, or of the local clock when
// its reply has no usable one. Empty when the source did not answer at all.
std::string notice_time(const std::string& time_source_url);
// The integer value of a reply's code text (a number or a numeric text, spaces around allowed);
// 0 for an empty or non-numeric text.
std::int32_t reply_code_value(const std::string& text);

}  // namespace app
