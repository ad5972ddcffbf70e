// The program's values, apart from its windows: the constants set once at start-up, the values the
// remote configuration brings, the capture values, and the colours that more than one window
// shows. No window is declared here, so any file may include it; app_state.h puts these values
// together with the settings store and the windows into the running Program, which hands each of
// them to what uses it. Texts are in the system's code page (936).
// User-interface thread only, except where a member says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/program/program_version.h"
#include "app/spectrum/capture_values.h"

namespace app {

// The colours the program's windows share (0x00BBGGRR).
// The maker's theme: the bars' bottom colour as built, outlines, highlights and buttons.
inline constexpr std::uint32_t THEME_COLOUR = 0x5632E5;
// The theme's darker shade, for the lower end of its gradients.
inline constexpr std::uint32_t THEME_DARK_COLOUR = 0x301A8C;
// Light text and marks on the dark windows.
inline constexpr std::uint32_t LIGHT_COLOUR = 0xF3F3F3;
// The bars' top and overload colour as built.
inline constexpr std::uint32_t BAR_YELLOW = 0x00FFFF;
// The background of the main window as built, and of the settings and feedback windows.
inline constexpr std::int32_t DARK_BACKGROUND = 0x222222;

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
  std::uint32_t theme_color = THEME_COLOUR;
  std::uint32_t light_color = LIGHT_COLOUR;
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

// The three together, as the running Program holds them (it is one).
struct ProgramValues {
  ProgramConstants constants;
  RemoteConfig remote;
  CaptureValues capture;
};

}  // namespace app
