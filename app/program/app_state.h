// The program's shared state, in one place: the constants set once at start-up, the values the
// remote configuration brings, the capture values, and the program's windows.
//
// One `Program` exists while the program runs (made by `ProgramInstance`, which the entry point and
// each test hold). Each window is an object of its own class (main_window.h says how they are
// written) that the Program owns and hands what it needs at construction; its handlers reach their
// own state through the object. `program()` reaches the Program from the code that runs without a
// window object: start-up and its steps, the remote configuration's worker, the settings store, the
// capture's recording callback, the styles, show_toast and the timed run. Texts are in the system's
// code page (936), as everywhere in the toolkit.
// User-interface thread only, except where a member says otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program/about_window.h"
#include "app/program/feedback_window.h"
#include "app/program/main_window.h"
#include "app/program/program_version.h"
#include "app/program/settings_window.h"
#include "app/program/toast.h"
#include "app/program/update_window.h"
#include "platform/audio/bass.h"
#include "toolkit/core/skin_window.h"

namespace app {

// Set once by init_program_constants, before any window exists.
struct ProgramConstants {
  // From the program's own configuration file (never written into the code); empty when absent.
  // With no service address, start-up makes no request.
  std::string service_base_url;  // scheme and host, no trailing slash
  std::string sign_key;
  std::string data_key;
  std::string home_page_host;
  std::string company_name;
  std::string contact_text;
  // The maker's second support line (the about window's second contact button); none: the button
  // opens nothing.
  std::string second_contact_text;
  // Hosts besides the service's that updates may be downloaded from (lower case); none by default.
  std::vector<std::string> update_hosts;

  std::string app_id = "21724";
  bool sign_enabled = true;
  std::string app_version = APP_VERSION;
  std::string product_title = "Velmora频谱";
  // The application-data folder + "tarnwell/" + the product title + "/", and the INI settings file
  // in it.
  std::string settings_folder;
  std::string settings_file;
  std::uint32_t theme_color = 0x5632E5;  // 0x00BBGGRR
  std::uint32_t light_color = 0xF3F3F3;
  std::string ui_font_name;
};

// Written by the remote-configuration thread; read only after that thread has ended.
struct RemoteConfig {
  bool server_ok = false;
  std::string latest_version;
  std::string update_url;
  std::string help_link;
  std::string feedback_page_link;
  // True when the configuration reply came whole and was a JSON object with a "msg" object; only
  // then may start-up act on the announced version.
  bool config_read = false;
  // The service's address when the configuration came from it over https with the certificate
  // checks; empty when it came over plain http: an offer it carries is then not acted on.
  std::string secure_service_url;
};

struct CaptureValues {
  // The running recording as its callback last reported it (0 before the first block). Written on
  // the recording library's thread, read by the spectrum tick.
  std::atomic<bass::HRECORD> recording_channel{0};
  // The sensitivity factor of the spectrum tick (1..50 from the settings window).
  std::int32_t spectrum_strength = 1;
};

// How the start-up picture fades in: every one of its 255 opacity steps drawn (the program), or
// only the last one, with the same waits between the steps (tests that do not look at the fade,
// where each drawn step would cost a full composition of the picture for nobody to see).
enum class StartupFade { EveryStep, LastStepOnly };

struct Program {
  Program();

  ProgramConstants constants;
  RemoteConfig remote;
  CaptureValues capture;
  // What the styles show on the settings window: that window while it is open (it sets and clears
  // this), none otherwise. Declared before the windows, so that it outlives them.
  StyleSettingsView* style_settings = nullptr;
  // The windows, each given the values above that it uses (declared first, they outlive them). The
  // main window shows its refusals on the toast, which therefore comes first.
  Toast toast;
  MainWindow main;
  UpdateWindow update;
  AboutWindow about;
  FeedbackWindow feedback;
  SettingsWindow settings;
  toolkit::SkinWindow startup_window;
  StartupFade startup_fade = StartupFade::EveryStep;
};

// The running program's state; only while a ProgramInstance lives.
Program& program();

// Makes the one Program and releases it (its windows and the tray icon with it) when it ends.
class ProgramInstance {
 public:
  ProgramInstance();
  ~ProgramInstance();
  ProgramInstance(const ProgramInstance&) = delete;
  ProgramInstance& operator=(const ProgramInstance&) = delete;
};

}  // namespace app
