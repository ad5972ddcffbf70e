// The update window: start-up hands over to it when the service announces a later version. It
// shows a picture, a headline, the announced version, a close button and the download's progress
// while install_update (self_update.h) downloads, checks and puts the new program in place of the
// running one.
//
// run() builds the window and runs the update on the calling thread, handling window messages
// after every block of the download, about once a second while none comes, and all through the
// wait for the new program to confirm its start (it paints and answers then too). When the new
// program has been started, the process ends (the program does not go on). When the update is
// refused or fails, nothing is replaced: the window says why and stays open, and run() returns so
// that start-up goes on with the ordinary start.
// The close button during the download abandons it (the partial download is removed) and ends the
// program. While the new program starts it closes the window at once and the program ends when
// the wait is over, whichever way it ends: the new program takes over, or, when it does not
// start, the previous one is put back in place (for the next start) as after any failed start.
// After a refusal it closes only the window.
//
// Written as main_window.h describes. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/program/self_update.h"
#include "toolkit/controls/glow_progress_bar.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/core/skin_window.h"

namespace app {

struct ProgramConstants;
struct RemoteConfig;

inline constexpr std::int32_t UPDATE_WIDTH = 390;
inline constexpr std::int32_t UPDATE_HEIGHT = 270;
inline constexpr std::string_view UPDATE_CAPTION_SUFFIX = "升级中..";
inline constexpr std::string_view UPDATE_HEADLINE = "发现新版本";
inline constexpr std::string_view UPDATE_FAILED_HEADLINE = "未能升级";
inline constexpr std::string_view UPDATE_VERSION_PREFIX = "最新版本号：V";
// The progress bar's position before the first block with a known length.
inline constexpr std::int32_t UPDATE_PROGRESS_START = 5;

// What the window says when the update does not go ahead (empty for HandedOver).
std::string_view update_failure_text(UpdateResult result);

// The offer the remote configuration carries, with where it came from and the program's own list
// of update hosts.
UpdateOffer announced_offer(const RemoteConfig& remote, const ProgramConstants& constants);
// The running process as the updater sees it, remembering refused offers in the settings folder.
UpdateSystem program_update_system(const ProgramConstants& constants);

class UpdateWindow {
 public:
  // The references outlive the window: they are the Program's, as the window is. `owner` is the
  // main window, which the window stays above. `end_program` ends the program's process (its
  // windows and icon released, then exit(0)); none: nothing ends it.
  UpdateWindow(const ProgramConstants& constants, const RemoteConfig& remote,
               const toolkit::SkinWindow& owner, std::function<void()> end_program);
  ~UpdateWindow();
  UpdateWindow(const UpdateWindow&) = delete;
  UpdateWindow& operator=(const UpdateWindow&) = delete;

  // As above; answers how the update ended when the process goes on.
  UpdateResult run();

  // What run() touches of the process: its file, arguments and the new program's start, and how it
  // ends. Until set, the running process's (program_update_system) and the end given at
  // construction.
  void set_process(UpdateSystem system, std::function<void()> end_process);

  // The close button: during the download it asks to stop; while the new program starts it
  // closes the window and asks the program to end after the wait; otherwise it closes the window.
  void on_close();
  // All through the wait for the new program's start: handles the waiting window messages.
  void on_start_waiting();
  // After every block, and while the download waits for one: with a known length, puts the bar at
  // done * 100 / total (truncated; without one it stays where it is), handles the waiting window
  // messages; false once the close button asked to stop.
  bool on_progress(std::int64_t done, std::int64_t total);

  toolkit::SkinWindow window;
  toolkit::Label headline;
  toolkit::Label version_line;
  toolkit::Button close_button;
  toolkit::GlowProgressBar progress;  // the download in percent

 private:
  enum class Stage { Idle, Downloading, Starting, Refused };

  void build();
  void show_failure(UpdateResult result);
  void end_process();

  const ProgramConstants& m_constants;
  const RemoteConfig& m_remote;
  const toolkit::SkinWindow& m_owner;
  std::optional<UpdateSystem> m_system;
  std::function<void()> m_end_process;
  Stage m_stage = Stage::Idle;
  bool m_stop_asked = false;
  bool m_end_asked = false;  // the close button while the new program started
};

}  // namespace app
