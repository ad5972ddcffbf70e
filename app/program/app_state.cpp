/*
 * Puts the program's parts together and keeps the single Program behind one owning pointer.
 * ProgramInstance fills that pointer and empties it again, and program() hands out what it holds
 * in between. A new member must be declared after those its constructor uses, since declaration
 * order decides construction.
 */
#include "app/program/app_state.h"

#include <cassert>
#include <memory>
#include <utility>

#include "app/program/capture.h"

namespace app {

namespace {
std::unique_ptr<Program>& instance() {
  static std::unique_ptr<Program> the_program;
  return the_program;
}
}  // namespace

Program::Program(std::function<void()> end_process)
    : toast(constants),
      main(constants, remote, capture, settings_store, toast,
           {.settings = [this] { settings.build(); },
            .feedback = [this] { feedback.build(); },
            .about = [this] { about.build(); }}),
      update(constants, remote, main.window, std::move(end_process)),
      about(constants, main.window),
      feedback(constants, remote, main.window),
      settings(constants, capture, settings_store, main, toast) {
  settings_store.set_failure_notice([this] { toast.show_soon(SETTINGS_NOT_STORED_TEXT); });
  settings_store.set_unreadable_notice([this] { toast.show_soon(SETTINGS_NOT_READ_TEXT); });
}

Program& program() {
  assert(instance() && "no ProgramInstance is alive");
  return *instance();
}

ProgramInstance::ProgramInstance(std::function<void()> end_process) {
  assert(!instance() && "one ProgramInstance at a time");
  // The pointer is set after the constructor returns, so no member's constructor may call
  // program().
  instance() = std::make_unique<Program>(std::move(end_process));
}

ProgramInstance::~ProgramInstance() {
  // The recording's callback reaches the program's state from the library's thread: the recording
  // ends before that state goes, however the program ended.
  free_recording();
  // reset() empties the pointer before it deletes the Program, so destructors must not call
  // program() either.
  instance().reset();
}

}  // namespace app
