/*
 * Runs the program's start-up fetch against local HTTP servers and checks what goes out, what
 * comes back and what is left in program().remote. A fetch makes three requests in order: a HEAD
 * for the service's time, a POST of the notice signed over that time, and, if the notice's code
 * reads as 200, a GET of the configuration. Each step depends on the one before, so the cases
 * break one step and look at which later requests were made. program() is shared state, so a test
 * must set its constants before it fetches, and loops clear the remote values between passes.
 */
#include "app/program/remote_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/shell/crypto_library.h"
#include "platform/win/library_loader.h"
#include "support/md5.h"
#include "tests/app/startup/notice_service.h"
#include "tests/app/startup/startup_fixture.h"

namespace app_test {
namespace {

using app::program;

class RemoteConfigTest : public ProgramTest {
 protected:
  // The program's configuration names the service with its keys.
  void configure(const NoticeService& service) {
    // The address and keys are copied at this moment, so a test that alters a key of the service
    // must do so before calling this. The service reads its reply, status, date and code at each
    // request, so those may still change afterwards.
    program().constants.service_base_url = service.base_url();
    program().constants.sign_key = service.sign_key;
    program().constants.data_key = service.data_key;
  }
};

// Without the library the signature is made with, the request that must be signed is never sent,
// and the reason is said.
TEST_F(RemoteConfigTest, WithoutTheDigestLibraryNoUnsignedRequestGoesOut) {
  // The threadsafe style starts the test program afresh for the child instead of carrying on from
  // a fork, which matters because the service runs a server thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process, so the replaced library and the changed program state do
  // not reach the other tests. The exit code names the failure: 3 for a notice sent, 4 for a
  // configuration asked, 5 for a service counted as there or a version filled in. The pattern is
  // matched against what the child writes to stderr.
  EXPECT_EXIT(
      {
        win::load_library_file_in_place_of(win::kCryptoLibraryFile, "libvelmora-no-such-crypto.so.3");
        NoticeService service;
        service.ini_reply = ini_reply("1.02", "https://dl.example/velmora.exe");
        configure(service);
        app::fetch_app_config();
        if (!service.notices().empty()) std::_Exit(3);
        if (!service.ini_targets().empty()) std::_Exit(4);
        std::exit(program().remote.server_ok || !program().remote.latest_version.empty() ? 5 : 0);
      },
      testing::ExitedWithCode(0), "cannot load the crypto library libvelmora-no-such-crypto.so.3.*cannot be signed");
}

TEST_F(RemoteConfigTest, SignedEncipheredNoticeThenTheConfigurationFillsTheRemoteValuesAndMissingLinksStayEmpty) {
  NoticeService service;
  service.ini_reply = ini_reply("1.02", "https://dl.example/velmora.exe");
  configure(service);
  app::fetch_app_config();

  EXPECT_EQ(service.time_requests(), 1);
  const std::vector<NoticeSeen> notices = service.notices();
  ASSERT_EQ(notices.size(), 1u);
  const NoticeSeen& n = notices[0];
  EXPECT_TRUE(NoticeService::is_call(n.target, "notice")) << n.target;
  EXPECT_TRUE(n.signature_ok) << n.plain;
  EXPECT_EQ(n.t, "1797192000");  // the Date header's time
  // The sign key is appended to the text that is hashed but is not among the parameters sent.
  EXPECT_EQ(n.plain, "t=1797192000&sign=" + support::md5_hex("t=1797192000&" + service.sign_key));
  EXPECT_EQ(n.body.rfind("data=", 0), 0u);
  // This search works on the whole body because "data=", "&sign=" and hexadecimal digits cannot
  // form "t=" between them; a match would mean readable parameters.
  EXPECT_EQ(n.body.find("t="), std::string::npos) << "the parameters travel enciphered";
  const std::vector<std::string> ini = service.ini_targets();
  // The whole target must match, for example /api.php?act=ini&app=21724&abcde12345.
  ASSERT_EQ(ini.size(), 1u);
  EXPECT_TRUE(NoticeService::is_call(ini[0], "ini")) << ini[0];

  // The values as read; a reply without the extensions (asked next) leaves the links empty.
  struct Expected {
    const char* version;
    const char* url;
    const char* help;
    const char* feedback;
  };
  const Expected expected[] = {
      {"1.02", "https://dl.example/velmora.exe", "https://help.example/帮助", "https://help.example/反馈"},
      {"1.01", "https://dl.example/v.exe", "", ""},
  };
  // The first pass checks the fetch made above; each pass then sets the second reply and fetches
  // again. The remote values are deliberately not cleared here, so the second pass shows that
  // links from the first fetch are emptied and not kept.
  for (const Expected& e : expected) {
    const app::RemoteConfig& r = program().remote;
    EXPECT_TRUE(r.server_ok);
    EXPECT_TRUE(r.config_read);
    EXPECT_EQ(r.latest_version, e.version);
    EXPECT_EQ(r.update_url, e.url);
    EXPECT_EQ(r.help_link, e.help);
    EXPECT_EQ(r.feedback_page_link, e.feedback);
    service.ini_reply = ini_reply("1.01", "https://dl.example/v.exe", false);
    app::fetch_app_config();
  }
}

TEST_F(RemoteConfigTest, NoticeMessageIsDecipheredWithTheDataKey) {
  NoticeService service;
  configure(service);
  std::string message;
  EXPECT_EQ(app::request_app_notice(message), 200);
  EXPECT_EQ(message, "notice ok");
}

TEST_F(RemoteConfigTest, NoticeCodeDecidesWhetherTheConfigurationIsAsked) {
  struct Case {
    const char* code_json;
    bool server_ok;
  };
  // The code may be a JSON number or a text, and spaces around the digits are allowed. Anything
  // that does not read as exactly 200 stops the fetch before the configuration, null and "200x"
  // included.
  const Case cases[] = {
      {"200", true}, {"\"200\"", true}, {"\" 200 \"", true}, {"500", false}, {"\"500\"", false},
      {"\"\"", false}, {"\"ok\"", false}, {"null", false}, {"\"200x\"", false},
  };
  for (const Case& c : cases) {
    NoticeService service;
    service.code_json = c.code_json;
    service.ini_reply = ini_reply("1.01", "https://dl.example/v.exe");
    configure(service);
    // Without this, the "1.01" of an accepted case could still be there when a refused one expects
    // an empty version.
    program().remote = {};
    app::fetch_app_config();
    EXPECT_EQ(program().remote.server_ok, c.server_ok) << c.code_json;
    EXPECT_EQ(service.ini_targets().size(), c.server_ok ? 1u : 0u) << c.code_json;
    EXPECT_EQ(program().remote.latest_version, c.server_ok ? "1.01" : "") << c.code_json;
  }
}

TEST_F(RemoteConfigTest, WithoutADataKeyTheSignedParametersArePlainAndWithoutSigningThereIsNoSign) {
  NoticeService service;
  // Must come before configure(), so that both sides have no data key; the service then reads the
  // body itself as the parameters.
  service.data_key.clear();
  configure(service);
  std::string message;
  // The service answers 200 whether or not the signature is right, so the signature is checked
  // separately below from what it recorded.
  EXPECT_EQ(app::request_app_notice(message), 200);
  EXPECT_EQ(message, "notice ok");
  program().constants.sign_enabled = false;
  EXPECT_EQ(app::request_app_notice(message), 200);

  const std::vector<NoticeSeen> notices = service.notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].body, "t=1797192000&sign=" + support::md5_hex("t=1797192000&" + service.sign_key));
  EXPECT_TRUE(notices[0].signature_ok);
  EXPECT_EQ(notices[1].body, "t=1797192000");
}

TEST_F(RemoteConfigTest, AConfigurationReplyNotReadWholeGivesNoValuesButTheServiceCounts) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // The 404 carries a complete configuration, so its status alone must rule it out. The zero byte
  // case gives its length, 24 characters of JSON plus the zero and "junk" making 29, because a
  // string built from the bare literal would end at the zero.
  const Case cases[] = {
      {"not found", 404, ini_reply("9.9", "https://dl.example/v.exe")},
      {"empty", 200, ""},
      {"not JSON", 200, "<html>busy</html>"},
      {"cut short by a zero byte", 200, std::string("{\"msg\":{\"app_bb\":\"9.9\"}}\0junk", 29)},
      {"msg is no object", 200, "{\"msg\":\"9.9\"}"},
  };
  for (const Case& c : cases) {
    NoticeService service;
    service.ini_status = c.status;
    service.ini_reply = c.body;
    configure(service);
    program().remote = {};
    app::fetch_app_config();
    const app::RemoteConfig& r = program().remote;
    // The notice was already answered with 200, and that is what counts here.
    EXPECT_TRUE(r.server_ok) << c.what;
    EXPECT_FALSE(r.config_read) << c.what;
    EXPECT_EQ(r.update_url, "") << c.what;
  }
}

// A configuration reply longer than any real one is refused as soon as it passes the limit, and
// start-up goes on as with no service; a reply of exactly the limit is read.
TEST_F(RemoteConfigTest, AConfigurationReplyPastTheLimitCountsAsNoService) {
  for (const bool past : {false, true}) {
    SCOPED_TRACE(past ? "one byte past the limit" : "exactly the limit");
    NoticeService service;
    service.ini_reply = ini_reply("1.01", "https://dl.example/v.exe");
    // Spaces after the closing brace leave the JSON valid, so the two passes differ in length
    // alone: REMOTE_REPLY_LIMIT bytes, then one more.
    service.ini_reply += std::string(app::REMOTE_REPLY_LIMIT - service.ini_reply.size() + (past ? 1 : 0), ' ');
    configure(service);
    program().remote = {};
    app::fetch_app_config();
    const app::RemoteConfig& r = program().remote;
    EXPECT_EQ(service.ini_targets().size(), 1u);
    EXPECT_EQ(r.server_ok, !past);
    EXPECT_EQ(r.config_read, !past);
    EXPECT_EQ(r.latest_version, past ? "" : "1.01");
    EXPECT_EQ(r.update_url, past ? "" : "https://dl.example/v.exe");
  }
}

TEST_F(RemoteConfigTest, WithoutAUsableDateHeaderTheNoticeTakesTheLocalClock) {
  // The last date is well formed but lies ten seconds after the epoch. Taken as it stands it would
  // give t=10, so it has to be treated like a missing one.
  for (const char* date : {"", "not a date", "Thu, 01 Jan 1970 00:00:10 GMT"}) {
    NoticeService service;
    service.date = date;
    configure(service);
    std::string message;
    // The clock is read on both sides of the request, so t must fall between the two readings
    // however long the request takes.
    const long long before = std::time(nullptr);
    EXPECT_EQ(app::request_app_notice(message), 200) << date;
    const long long after = std::time(nullptr);
    const std::vector<NoticeSeen> notices = service.notices();
    ASSERT_EQ(notices.size(), 1u) << date;
    EXPECT_TRUE(notices[0].signature_ok) << date;
    ASSERT_EQ(notices[0].t.size(), 10u) << date << ": " << notices[0].t;
    const long long t = std::atoll(notices[0].t.c_str());
    EXPECT_GE(t, before) << date;
    EXPECT_LE(t, after) << date;
  }
}

TEST_F(RemoteConfigTest, UnreachableOrUnconfiguredServiceGivesNoServerAndNoValues) {
  // A closed port: nothing answers the time request, so no notice is sent.
  program().constants.service_base_url = "http://127.0.0.1:" + std::to_string(unused_port());
  program().constants.sign_key = "k";
  program().constants.data_key = "d";
  app::fetch_app_config();
  EXPECT_FALSE(program().remote.server_ok);
  EXPECT_EQ(program().remote.latest_version, "");
  std::string message;
  // 0 stands for no answer, and cannot be confused with the 200 that lets the fetch go on.
  EXPECT_EQ(app::request_app_notice(message), 0);

  // No address: nothing is asked of anyone, and the service is not there.
  NoticeService service;
  // The keys set above stay in place, so the empty address is the only thing missing.
  program().constants.service_base_url.clear();
  program().remote = {};
  app::fetch_app_config();
  EXPECT_EQ(app::request_app_notice(message), 0);
  EXPECT_FALSE(program().remote.server_ok);
  EXPECT_EQ(service.time_requests(), 0);
  EXPECT_TRUE(service.notices().empty());
}

// A service that answers one of the three requests slowly: a byte a second (a minute and more for
// the whole reply), or a reply that comes on and on and never ends (its body; for the time
// request, which takes no body, a header line). The other requests get
// a quick code 200 with a date. Each request ends within REMOTE_REQUEST_TIMEOUT_S in all, so the
// fetch is over long before the slow reply would be; the bound checked, three times that, leaves
// a loaded machine room.
struct SlowServiceCase {
  const char* name;
  // Compared with the start of the raw request. The three requests use different methods, so one
  // prefix slows one of them.
  const char* slow_request;  // how the request line of the slow request starts
  enum class Reply { Trickles, BodyNeverEnds, HeaderNeverEnds } reply;
};

// ProgramTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SlowServiceTest : public ProgramTest, public testing::WithParamInterface<SlowServiceCase> {};

TEST_P(SlowServiceTest, EachRequestEndsWithinItsTimeOutInAll) {
  const SlowServiceCase& c = GetParam();
  const std::string json = R"({"code":200,"msg":""})";
  const std::string quick = "HTTP/1.1 200 OK\r\nDate: Sun, 13 Dec 2026 20:00:00 GMT\r\nContent-Length: " +
                            std::to_string(json.size()) + "\r\nConnection: close\r\n\r\n" + json;
  RawHttpServer server([&](const std::string& request) {
    if (request.rfind(c.slow_request, 0) != 0) return RawHttpServer::Reply{quick};
    switch (c.reply) {
      // The quick reply is 116 bytes long, so at a byte a second it would take nearly two minutes.
      case SlowServiceCase::Reply::Trickles: return RawHttpServer::Reply{quick, 0, 0, 1, 1000, 0};
      case SlowServiceCase::Reply::BodyNeverEnds:
        // The announced length is far beyond what arrives, so the client goes on waiting for body.
        return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n", 0, 0, 256, 100, 60000};
      // The header line has no line end, so the headers are never complete and no body can begin.
      case SlowServiceCase::Reply::HeaderNeverEnds: return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nX-More: ", 0, 0, 256, 100, 60000};
    }
    return RawHttpServer::Reply{quick};
  });
  const std::string url = server.url("/");
  program().constants.service_base_url = url.substr(0, url.size() - 1);
  program().constants.sign_key = "k";
  program().constants.data_key.clear();

  const long long started = steady_ms();
  app::fetch_app_config();
  EXPECT_LT(steady_ms() - started, 3 * app::REMOTE_REQUEST_TIMEOUT_S * 1000);
  const std::vector<std::string> requests = server.requests();
  // Without this, a fetch that gave up before reaching the slow request would pass the time check.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const std::string& r) { return r.rfind(c.slow_request, 0) == 0; }))
      << "the slow request was never made";
  // Only a configuration that does not come leaves the service counted as there.
  EXPECT_EQ(program().remote.server_ok, std::string(c.slow_request).starts_with("GET"));
  EXPECT_EQ(program().remote.latest_version, "");
}

// The last argument makes the case's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, SlowServiceTest,
    testing::Values(SlowServiceCase{"TimeTrickles", "HEAD /", SlowServiceCase::Reply::Trickles},
                    SlowServiceCase{"TimeHeaderNeverEnds", "HEAD /", SlowServiceCase::Reply::HeaderNeverEnds},
                    SlowServiceCase{"NoticeTrickles", "POST /api.php", SlowServiceCase::Reply::Trickles},
                    SlowServiceCase{"NoticeBodyNeverEnds", "POST /api.php", SlowServiceCase::Reply::BodyNeverEnds},
                    SlowServiceCase{"ConfigurationTrickles", "GET /api.php", SlowServiceCase::Reply::Trickles},
                    SlowServiceCase{"ConfigurationBodyNeverEnds", "GET /api.php", SlowServiceCase::Reply::BodyNeverEnds}),
    [](const testing::TestParamInfo<SlowServiceCase>& param_info) { return std::string(param_info.param.name); });

// Text that is not a number gives 0, the same as a real "0". Spaces are accepted around the number
// but not inside it, and 99999999999, too large for 32 bits, gives 0 and is not cut to the largest
// value.
TEST(ReplyCodeValue, ReadsNumbersAndNumericTextsOnly) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"200", 200}, {" 200 ", 200}, {"+200", 200}, {"-1", -1}, {"0", 0}, {"", 0},
      {"abc", 0},   {"200x", 0},    {"2 00", 0},   {"99999999999", 0}, {"-", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(app::reply_code_value(text), value) << text;
}

}  // namespace
}  // namespace app_test
