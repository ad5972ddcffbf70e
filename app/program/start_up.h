// The program's spine: the process entry and the order in which start-up brings the system up.
//
// start_up, in this order: the constants; the remote configuration on a worker thread, waited for
// while window messages keep being processed (bounded by its requests' own time-outs, see
// remote_config.h); the main window; the version check, which hands over to the updater only for
// a usable offer of a newer version (update_is_offered) from a source it can trust; otherwise, and whenever the updater
// returns, the settings, capture and timers; the confirmation of its start to an updater that
// started it (update_start.h); then the message loop in its main-window mode.
#pragma once

#include <functional>
#include <string>

#include "app/program/offer_checks.h"
#include "app/program/program_values.h"
#include "platform/win/types.h"

namespace app {

// The steps of start_up, in the order it takes them. The default ones are the program's; a test
// or a benchmark replaces or wraps some of them to watch the order or to stop before the loop.
struct StartUpSteps {
  std::function<void()> init_constants;
  win::THREADPROC config_thread;
  std::function<void()> create_main_window;
  std::function<void()> run_online_update;
  std::function<void()> apply_settings;
  std::function<int()> run_message_loop;
};
// The program's own steps.
StartUpSteps program_start_up_steps();

// The process entry: makes the program's objects, registers their release at exit, starts the
// toolkit, runs start_up and answers its answer, the exit code.
int program_main();
// Makes the program's one ProgramInstance (no window exists yet); nothing when one is alive.
void program_init_globals();
// Stores the settings changes that writes could not store yet (SettingsStore::store_at_end), then
// releases what program_init_globals made (the windows and the notification-area icon go with
// it); nothing when it is gone already. Every end of the program comes here: the end of the
// message loop (the menu's exit, the close button, a display that went away, a timed run's end),
// end_program_process and exit. Registered to run at exit as a last resort: by then the
// statics made after its registration (the toolkit's among them) are gone already, so a program
// that ends from within start-up ends through end_program_process.
void program_exit_handler();
// Ends the process from anywhere with exit code 0, as the ordinary end does: the program released
// first, while the toolkit is whole, then exit().
[[noreturn]] void end_program_process();

// The start-up sequence, ending in the message loop; answers 0 when the loop ends, and
// UPDATE_NO_DISPLAY_EXIT without running it when an updater started this program from one with a
// display and this one has none (update_start.h).
int start_up();
int start_up(const StartUpSteps& steps);

// Whether start-up hands over to the updater: the notice succeeded, the configuration reply was
// read whole, the announced version is later than the program's own and the download address is
// an https address. Start-up then also asks where the offer came from (offer_source_refusal,
// self_update.h): an offer carried by a configuration that did not come over https, or for a
// host that is neither the service's nor a listed update host, is not acted on, and a line on
// stderr says why.
bool update_is_offered(const RemoteConfig& remote, const std::string& own_version);

}  // namespace app
