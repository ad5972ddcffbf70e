// The running program, put together: its values (program_values.h), its settings store and its
// windows.
//
// One `Program` exists while the program runs (made by `ProgramInstance`, which the entry point and
// each test hold). Each window is an object of its own class (main_window.h says how they are
// written) that the Program owns and hands what it needs at construction, the main window its
// openers of the others among them; its handlers reach their own state through the object. The
// settings store, the remote configuration's worker and the recording's callback are given the
// values they use too, so none of them needs the Program. This header is included only where the
// program is put together: start-up, the timed run and the program's entries
// (secondary_windows.cpp), whose `program()` reaches the windows. Texts are in the system's code
// page (936), as everywhere in the toolkit.
// User-interface thread only, except where a member says otherwise.
#pragma once

#include <functional>

#include "app/program/about_window.h"
#include "app/program/feedback_window.h"
#include "app/program/main_window.h"
#include "app/program/program_values.h"
#include "app/program/settings_apply.h"
#include "app/program/settings_store.h"
#include "app/program/settings_window.h"
#include "app/program/toast.h"
#include "app/program/update_window.h"
#include "toolkit/core/skin_window.h"

namespace app {

// The values (program_values.h) come first: the windows, each given the ones it uses, are made
// after them and go before them.
struct Program : ProgramValues {
  // `end_process` ends the program's process (the update window's way to end it once the new
  // program has taken over); none: nothing ends it.
  explicit Program(std::function<void()> end_process = nullptr);

  // The settings file's store, over the constants' settings file (start-up sets it). A failing
  // spell of its writes, and a settings file that cannot be read, are shown on the toast.
  SettingsStore settings_store{constants.settings_file};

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
  // `end_process` as Program's.
  explicit ProgramInstance(std::function<void()> end_process = nullptr);
  ~ProgramInstance();
  ProgramInstance(const ProgramInstance&) = delete;
  ProgramInstance& operator=(const ProgramInstance&) = delete;
};

}  // namespace app
