// A local stand-in for the maker's web service that speaks the notice protocol: it answers the
// time request (with or without a Date header), checks the notice's signature and deciphers its
// data, answers with the code it is told to, and serves the configuration reply as UTF-8 JSON.
// Everything it was sent is kept for the test to look at.
#pragma once

#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/md5.h"
#include "support/rc4.h"
#include "support/text_encoding.h"
#include "support/text_search.h"
#include "tests/platform/net/test_http_server.h"

namespace app_test {

// What one notice request carried, as the service read it.
struct NoticeSeen {
  std::string target;
  std::string body;
  std::string t;           // the plain parameters' t
  std::string plain;       // the plain parameters (deciphered when there is a data key)
  bool signature_ok = false;
};

class NoticeService {
 public:
  // The keys the service shares with the program.
  std::string sign_key = "0123456789abcdef0123456789abcdef";
  std::string data_key = "K3y0fTheDataA1phaNum3r1c5678ABCD";
  // The time request's Date header; none when empty.
  std::string date = "Sun, 13 Dec 2026 20:00:00 GMT";
  // The notice reply's "code" member as JSON (a number or a text).
  std::string code_json = "200";
  // The configuration reply (UTF-8 JSON) and its status.
  std::string ini_reply;
  int ini_status = 200;

  NoticeService() {
    m_server.on("GET", "/", [this](const TestRequest&, TestResponse& res) {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_time_requests;
      if (!date.empty()) res.headers.push_back({"Date", date});
    });
    m_server.on("POST", "/api.php", [this](const TestRequest& req, TestResponse& res) { notice(req, res); });
    m_server.on("GET", "/api.php", [this](const TestRequest& req, TestResponse& res) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_ini_targets.push_back(req.target);
      res.status = ini_status;
      res.body = ini_reply;
      res.content_type = "application/json; charset=utf-8";
    });
    m_server.start();
  }

  // The service's address as the program's configuration holds it: scheme and host, no slash.
  std::string base_url() const {
    const std::string url = m_server.url("/");
    return url.substr(0, url.size() - 1);
  }
  int time_requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_time_requests;
  }
  std::vector<NoticeSeen> notices() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notices;
  }
  std::vector<std::string> ini_targets() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ini_targets;
  }

  // Whether a request's target is the call `act` of the program's app with the ten random
  // characters (five lower-case letters, five digits) at its end.
  static bool is_call(const std::string& target, const std::string& act) {
    return std::regex_match(target, std::regex("/api\\.php\\?act=" + act + "&app=21724&[a-z]{5}[0-9]{5}"));
  }

 private:
  void notice(const TestRequest& req, TestResponse& res) {
    NoticeSeen seen;
    seen.target = req.target;
    seen.body = req.body;
    std::string outer_sign;
    if (data_key.empty()) {
      seen.plain = req.body;
    } else {
      seen.plain = support::rc4_decrypt_hex(support::text_between(req.body, "data=", "&"), data_key);
      outer_sign = support::text_after_marker(req.body, "&sign=", -1);
    }
    seen.t = support::text_between(seen.plain + "&", "t=", "&");
    const std::string sign = support::text_after_marker(seen.plain, "&sign=", -1);
    seen.signature_ok = !seen.t.empty() && sign == support::md5_hex("t=" + seen.t + "&" + sign_key) &&
                        (data_key.empty() || outer_sign == sign);
    res.content_type = "application/json";
    res.body = "{\"code\":" + code_json + ",\"msg\":\"" + support::rc4_encrypt_hex("notice ok", data_key) + "\"}";
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.push_back(seen);
  }

  mutable std::mutex m_mutex;
  int m_time_requests = 0;
  std::vector<NoticeSeen> m_notices;
  std::vector<std::string> m_ini_targets;
  LocalHttpServer m_server;  // last: its thread stops before the rest goes
};

// The configuration reply announcing a version and download address, with or without the extension
// links.
inline std::string ini_reply(const std::string& version, const std::string& url, bool with_exten = true) {
  std::string json = "{\"code\":200,\"msg\":{\"app_bb\":\"" + version + "\",\"app_nurl\":\"" + url + "\"";
  if (with_exten) {
    // The help link comes as raw UTF-8, the feedback link with a JSON escape (反馈).
    json += ",\"exten\":{\"10030sp\":\"https://help.example/" + support::gbk_to_utf8("帮助") +
            "\",\"10030ly\":\"https://help.example/\\u53cd\\u9988\"}";
  }
  return json + "}}";
}

}  // namespace app_test
