#include "app/program/start_up.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/main_window.h"
#include "app/program/program_constants.h"
#include "app/program/remote_config.h"
#include "app/program/secondary_windows.h"
#include "app/program/settings_apply.h"
#include "platform/display/backend.h"
#include "platform/win/kernel.h"
#include "support/threads.h"
#include "toolkit/core/message_loops.h"
#include "toolkit/window/toolkit_startup.h"

namespace app {
namespace {

// An offer from a source the program cannot trust is only said on stderr; any other is handed to
// the updater, with the main window hidden while it works.
void run_offered_update(const StartUpSteps& steps) {
  if (const std::optional<UpdateResult> untrusted =
          offer_source_refusal(announced_offer(program().remote, program().constants))) {
    std::fprintf(stderr, "velmora: the announced update %s is not taken: %s\n", program().remote.latest_version.c_str(),
                 *untrusted == UpdateResult::UntrustedOffer
                     ? "the configuration announcing it did not come over https"
                     : "its address is neither on the service's host nor on one of program.ini's update_hosts");
    return;
  }
  toolkit::SkinWindow& window = program().main.window;
  const bool was_visible = window.visible() != 0;
  window.set_visible(0);
  steps.run_online_update();
  // The updater came back without handing over: the program runs as it is.
  if (was_visible) window.set_visible(1);
}

std::optional<ProgramInstance>& process_program() {
  static std::optional<ProgramInstance> instance;
  return instance;
}

// The parts of a dotted version as digit texts without leading zeros ("0" is ""); nullopt for
// no version: an empty text, an empty part ("1..2", "1.") or anything but digits and dots.
std::optional<std::vector<std::string>> version_parts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string part = text.substr(start, dot - start);
    if (part.empty()) return std::nullopt;
    for (const char ch : part) {
      if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
    }
    parts.push_back(part.substr(std::min(part.find_first_not_of('0'), part.size())));
    if (dot == text.size()) return parts;
    start = dot + 1;
  }
}

// -1, 0 or 1 as the digit text a is below, equal to or above b (no leading zeros in either).
int compare_numbers(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool version_is_newer(const std::string& announced, const std::string& own) {
  const auto a = version_parts(announced);
  const auto b = version_parts(own);
  if (!a || !b) return false;
  const std::size_t n = std::max(a->size(), b->size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& x = i < a->size() ? (*a)[i] : std::string();
    const std::string& y = i < b->size() ? (*b)[i] : std::string();
    if (const int c = compare_numbers(x, y); c != 0) return c > 0;
  }
  return false;
}

bool is_https_address(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  for (const char ch : url) {
    if (static_cast<unsigned char>(ch) <= ' ') return false;
  }
  return url[scheme.size()] != '/';
}

bool update_is_offered(const RemoteConfig& remote, const std::string& own_version) {
  return remote.server_ok && remote.config_read && version_is_newer(remote.latest_version, own_version) &&
         is_https_address(remote.update_url);
}

StartUpSteps program_start_up_steps() {
  StartUpSteps steps;
  steps.init_constants = init_program_constants;
  steps.config_thread = app_config_thread;
  steps.create_main_window = [] { program().main.create(); };
  steps.run_online_update = run_online_update;
  steps.apply_settings = apply_settings_and_start_capture;
  steps.run_message_loop = [] { return static_cast<int>(toolkit::run_message_loop(1)); };
  return steps;
}

void program_init_globals() {
  if (!process_program()) process_program().emplace();
}

void program_exit_handler() { process_program().reset(); }

int program_main() {
  program_init_globals();
  std::atexit(program_exit_handler);
  toolkit::ui_startup();
  // A display that goes away (the X server ended with the session) ends the program as its close
  // button does: the recording freed, the settings as they are, exit status 0.
  display::set_display_lost_handler([] { program().main.close_program(); });
  start_up();
  display::set_display_lost_handler(nullptr);
  // Released here, while the toolkit is whole; at exit the handler then finds nothing to do.
  program_exit_handler();
  return 0;
}

int start_up() { return start_up(program_start_up_steps()); }

int start_up(const StartUpSteps& steps) {
  steps.init_constants();

  // The worker writes program().remote; it is read only after the wait has seen the thread end.
  // The wait has no limit of its own: the requests' time-outs bound it.
  if (const win::HANDLE worker = support::start_thread(steps.config_thread)) {
    support::wait_thread_pumping(worker);
    support::kill_thread(worker);
    win::CloseHandle(worker);
  } else {
    program().remote = RemoteConfig{};
  }

  steps.create_main_window();

  if (update_is_offered(program().remote, program().constants.app_version)) run_offered_update(steps);

  steps.apply_settings();
  steps.run_message_loop();
  return 0;
}

}  // namespace app
