// What the scenarios of the system's file dialog share (gtk_dialog_close_scenarios.cpp,
// x_file_dialog_scenarios.cpp): the settings window's places they click, the dialog as the X
// server shows it, and what GTK says on the standard error.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/end_to_end/x_program.h"

namespace app::end_to_end {

// The settings window, the middle of its background picture swatch and of its close button.
inline constexpr int kPictureDialogOwnerWidth = 550;
inline constexpr int kPictureDialogOwnerHeight = 670;
inline constexpr std::pair<int, int> kPictureSwatch{230, 264};
inline constexpr std::pair<int, int> kPictureDialogOwnerClose{532, 23};

// The file dialog: the program's window that shows besides the main and the settings window.
inline std::optional<ProgramWindow> file_dialog_among(const std::vector<ProgramWindow>& windows) {
  for (const ProgramWindow& w : windows) {
    const bool settings_window = w.rect.width == kPictureDialogOwnerWidth && w.rect.height == kPictureDialogOwnerHeight;
    if (w.viewable && !w.embedded && w.title != kProgramTitle && !settings_window) return w;
  }
  return std::nullopt;
}

// GTK's warnings and criticals among the program's words. dconf's words that it cannot store the
// dialog's own settings, for want of a session bus on the test servers, are no fault of the
// program's.
inline std::vector<std::string> gtk_complaints(const std::string& said) {
  std::vector<std::string> complaints;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("dconf-WARNING") != std::string::npos) continue;
    if (line.find("-CRITICAL") != std::string::npos || line.find("-WARNING") != std::string::npos) {
      complaints.push_back(line);
    }
  }
  return complaints;
}

}  // namespace app::end_to_end
