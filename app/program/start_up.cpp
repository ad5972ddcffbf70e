#include "app/program/start_up.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/program/app_state.h"
#include "app/program/main_window.h"
#include "app/program/program_constants.h"
#include "app/program/remote_config.h"
#include "app/program/secondary_windows.h"
#include "app/program/settings_apply.h"
#include "app/program/update_start.h"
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
  MainWindow& main = program().main;
  const bool was_shown = main.shown();
  main.set_shown(false);
  steps.run_online_update();
  // The updater came back without handing over: the program runs as it is.
  if (was_shown) main.set_shown(true);
}

std::optional<ProgramInstance>& process_program() {
  static std::optional<ProgramInstance> instance;
  return instance;
}

}  // namespace

bool update_is_offered(const RemoteConfig& remote, const std::string& own_version) {
  return remote.server_ok && remote.config_read && version_is_newer(remote.latest_version, own_version) &&
         is_https_address(remote.update_url);
}

StartUpSteps program_start_up_steps() {
  StartUpSteps steps;
  steps.init_constants = [] { init_program_constants(program().constants); };
  steps.config_thread = app_config_thread;
  steps.create_main_window = [] { program().main.create(); };
  steps.run_online_update = run_online_update;
  steps.apply_settings = apply_settings_and_start_capture;
  steps.run_message_loop = [] { return static_cast<int>(toolkit::run_message_loop(1)); };
  return steps;
}

void program_init_globals() {
  if (!process_program()) process_program().emplace([] { end_program_process(); });
}

void program_exit_handler() {
  if (!process_program()) return;
  // The settings changes that writes could not store yet are stored before the program goes (or
  // said lost, one line a setting).
  program().settings_store.store_at_end();
  process_program().reset();
}

void end_program_process() {
  program_exit_handler();
  std::exit(0);
}

int program_main() {
  program_init_globals();
  std::atexit(program_exit_handler);
  toolkit::ui_startup();
  // A display that goes away (the X server ended with the session) ends the program as its close
  // button does: the recording freed, the settings as they are, exit status 0.
  display::set_display_lost_handler([] { program().main.close_program(); });
  const int code = start_up();
  display::set_display_lost_handler(nullptr);
  // Released here, while the toolkit is whole; at exit the handler then finds nothing to do.
  program_exit_handler();
  return code;
}

int start_up() { return start_up(program_start_up_steps()); }

int start_up(const StartUpSteps& steps) {
  steps.init_constants();

  // The worker writes program().remote; it is read only after the wait has seen the thread end.
  // The wait has no limit of its own: the requests' time-outs bound it.
  RemoteConfigJob job{.constants = program().constants, .remote = program().remote};
  if (const win::HANDLE worker = support::start_thread(steps.config_thread, &job)) {
    support::wait_thread_pumping(worker);
    support::kill_thread(worker);
    win::CloseHandle(worker);
  } else {
    program().remote = RemoteConfig{};
  }

  steps.create_main_window();

  if (update_is_offered(program().remote, program().constants.app_version)) run_offered_update(steps);

  steps.apply_settings();
  // The main window is up: an updater that started this program can end (update_start.h), unless
  // this program has no display where the updater's had one.
  if (!confirm_update_start(display::backend().name())) {
    std::fprintf(stderr, "velmora: no display to show the updated program on; the previous program is put back\n");
    return UPDATE_NO_DISPLAY_EXIT;
  }
  steps.run_message_loop();
  return 0;
}

}  // namespace app
