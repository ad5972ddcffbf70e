#include "app/program/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/remote_config.h"
#include "tests/app/startup/notice_service.h"
#include "tests/app/startup/startup_fixture.h"
#include "toolkit/core/skin_window.h"

namespace app_test {
namespace {

using app::program;

// Start-up with every step logged in the order taken. The main window step makes a plain skinned
// window in the main window's place, the loop step returns at once; the remote configuration is
// the real one.
class StartUpTest : public ProgramTest {
 protected:
  app::StartUpSteps logged_steps() {
    app::StartUpSteps steps;
    steps.init_constants = [this] { m_log.push_back("constants"); };
    steps.config_thread = [this](void* parameter) {
      const win::DWORD result = app::app_config_thread(parameter);
      m_worker_log.push_back("config");
      return result;
    };
    steps.create_main_window = [this] {
      m_log.push_back(m_worker_log.empty() ? "main window before config" : "main window");
      toolkit::SkinWindow::CreateOptions o;
      o.x = 100;
      o.y = 100;
      o.width = 650;
      o.height = 320;
      o.caption = "";
      program().main.window.create(o);
    };
    steps.run_online_update = [this] {
      m_log.push_back(program().main.window.visible() != 0 ? "update (window shown)" : "update");
    };
    steps.apply_settings = [this] {
      m_log.push_back(program().main.window.visible() != 0 ? "settings" : "settings (window hidden)");
    };
    steps.run_message_loop = [this] {
      m_log.push_back("loop");
      return 0;
    };
    return steps;
  }

  std::vector<std::string> m_log;
  std::vector<std::string> m_worker_log;  // written on the worker, read after start-up's wait
};

const std::vector<std::string> kNormalStart = {"constants", "main window", "settings", "loop"};
const std::vector<std::string> kUpdateThenNormal = {"constants", "main window", "update", "settings", "loop"};

TEST_F(StartUpTest, UnreachableOrUnconfiguredServiceStartsNormally) {
  // A closed port.
  program().constants.service_base_url = "http://127.0.0.1:" + std::to_string(unused_port());
  program().constants.sign_key = "0123456789abcdef0123456789abcdef";
  program().constants.data_key = "K3y";
  EXPECT_EQ(app::start_up(logged_steps()), 0);
  EXPECT_EQ(m_log, kNormalStart);
  EXPECT_EQ(m_worker_log, std::vector<std::string>{"config"});
  EXPECT_FALSE(program().remote.server_ok);

  // No address: no request, and the same start.
  NoticeService service;
  program().constants.service_base_url.clear();
  win::DestroyWindow(program().main.window.hwnd());
  m_log.clear();
  m_worker_log.clear();
  EXPECT_EQ(app::start_up(logged_steps()), 0);
  EXPECT_EQ(m_log, kNormalStart);
  EXPECT_FALSE(program().remote.server_ok);
  EXPECT_EQ(service.time_requests(), 0);
  EXPECT_TRUE(service.notices().empty());
}

TEST_F(StartUpTest, TheUpdaterIsEnteredOnlyForANewerVersionFromAWholeReplyWithAnHttpsAddress) {
  struct Case {
    const char* what;
    std::string code_json;
    int ini_status;
    std::string ini;
    bool update;
  };
  const Case cases[] = {
      {"newer, https", "200", 200, ini_reply("1.02", "https://dl.example/v.exe"), true},
      {"newer by a longer part", "200", 200, ini_reply("1.10", "HTTPS://dl.example/v.exe"), true},
      {"newer major", "\"200\"", 200, ini_reply("2", "https://dl.example/v.exe"), true},
      {"same version", "200", 200, ini_reply("1.01", "https://dl.example/v.exe"), false},
      {"same version written shorter", "200", 200, ini_reply("1.1", "https://dl.example/v.exe"), false},
      {"older", "200", 200, ini_reply("1.00", "https://dl.example/v.exe"), false},
      {"older major", "200", 200, ini_reply("0.99", "https://dl.example/v.exe"), false},
      {"newer, http", "200", 200, ini_reply("1.02", "http://dl.example/v.exe"), false},
      {"newer, no address", "200", 200, ini_reply("1.02", ""), false},
      {"newer, other scheme", "200", 200, ini_reply("1.02", "file:///tmp/v.exe"), false},
      {"no version", "200", 200, ini_reply("", "https://dl.example/v.exe"), false},
      {"version not a number", "200", 200, ini_reply("1.02beta", "https://dl.example/v.exe"), false},
      {"configuration failed", "200", 500, ini_reply("1.02", "https://dl.example/v.exe"), false},
      {"notice refused", "500", 200, ini_reply("1.02", "https://dl.example/v.exe"), false},
  };
  // The service here speaks plain http: its configuration is taken as if it had come over https
  // from the download addresses' host (the updater's tests show what an http one does).
  app::StartUpSteps steps = logged_steps();
  steps.config_thread = [fetch = steps.config_thread](void* parameter) {
    const win::DWORD result = fetch(parameter);
    program().remote.secure_service_url = "https://dl.example";
    return result;
  };
  for (const Case& c : cases) {
    NoticeService service;
    service.code_json = c.code_json;
    service.ini_status = c.ini_status;
    service.ini_reply = c.ini;
    program().constants.service_base_url = service.base_url();
    program().constants.sign_key = service.sign_key;
    program().constants.data_key = service.data_key;
    program().remote = {};
    m_log.clear();
    m_worker_log.clear();
    EXPECT_EQ(app::start_up(steps), 0) << c.what;
    // The updater finds the main window hidden; when it comes back start-up goes on as usual, with
    // the window shown again.
    EXPECT_EQ(m_log, c.update ? kUpdateThenNormal : kNormalStart) << c.what;
    ASSERT_EQ(service.notices().size(), 1u) << c.what;
    EXPECT_TRUE(service.notices()[0].signature_ok) << c.what;
    const win::HWND main = program().main.window.hwnd();
    if (main != 0) win::DestroyWindow(main);
  }
}

TEST(ProgramGlobals, AreMadeOnceAndReleasedOnceWhicheverWayTheProgramEnds) {
  app::program_init_globals();
  app::program().constants.app_version = "kept";
  app::program_init_globals();  // a second call keeps the program as it is
  EXPECT_EQ(app::program().constants.app_version, "kept");
  app::program_exit_handler();
  app::program_exit_handler();  // at exit, after program_main released it: nothing left to do
  // Gone: a new program can be made, with fresh values.
  app::ProgramInstance fresh;
  EXPECT_EQ(app::program().constants.app_version, "1.01");
}

TEST(VersionIsNewer, ComparesDottedNumbersPartByPart) {
  struct Case {
    const char* announced;
    const char* own;
    bool newer;
  };
  const Case cases[] = {
      {"1.02", "1.01", true},   {"1.10", "1.01", true},   {"1.10", "1.1", true},     {"1.10", "1.2", true},
      {"2", "1.99", true},      {"1.01.1", "1.01", true}, {"10.0", "9.9", true},     {"1.1", "1.01", false},
      {"1.01", "1.1", false},   {"1.01", "1.01", false},  {"1.0", "1", false},       {"1.00", "1.01", false},
      {"0.9", "1.01", false},   {"", "1.01", false},      {"1.02 ", "1.01", false},  {"v1.02", "1.01", false},
      {"1..2", "1.01", false},  {"1.", "1.01", false},    {".2", "1.01", false},     {"-2", "1.01", false},
      {"99999999999999999999.0", "1.01", true},           {"1.02", "", false},       {"1.02", "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(app::version_is_newer(c.announced, c.own), c.newer) << c.announced << " vs " << c.own;
}

TEST(UpdateIsOffered, NeedsTheNoticeAWholeReplyANewerVersionAndAnHttpsAddress) {
  app::RemoteConfig offer;
  offer.server_ok = true;
  offer.config_read = true;
  offer.latest_version = "1.02";
  offer.update_url = "https://dl.example/v.exe";
  EXPECT_TRUE(app::update_is_offered(offer, "1.01"));
  EXPECT_FALSE(app::update_is_offered(offer, "1.02"));
  EXPECT_FALSE(app::update_is_offered(offer, "1.03"));
  const std::pair<const char*, void (*)(app::RemoteConfig&)> spoilt[] = {
      {"no server", [](app::RemoteConfig& r) { r.server_ok = false; }},
      {"reply not whole", [](app::RemoteConfig& r) { r.config_read = false; }},
      {"http", [](app::RemoteConfig& r) { r.update_url = "http://dl.example/v.exe"; }},
      {"scheme only", [](app::RemoteConfig& r) { r.update_url = "https://"; }},
      {"no host", [](app::RemoteConfig& r) { r.update_url = "https:///v.exe"; }},
      {"space", [](app::RemoteConfig& r) { r.update_url = "https://dl.example/v.exe --run"; }},
  };
  for (const auto& [what, spoil] : spoilt) {
    app::RemoteConfig r = offer;
    spoil(r);
    EXPECT_FALSE(app::update_is_offered(r, "1.01")) << what;
  }
}

}  // namespace
}  // namespace app_test
