// The system's open-file dialog as the program's windows ask for a file: a title, a filter text
// of name and pattern pairs separated by "|" ("Pictures (*.png)|*.png|All files (*.*)|*.*"), the
// first pattern preselected. The process's current folder is left as it was.
// User-interface thread only (the dialog is modal to its owner while messages go on).
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace app {

inline constexpr std::string_view DEFAULT_FILE_DIALOG_TITLE = "打开文件";
inline constexpr std::string_view DEFAULT_FILE_FILTER = "所有文件(*.*)|*.*";

struct FileDialogOptions {
  // Empty: the current folder.
  std::string initial_folder;
  std::string title = std::string(DEFAULT_FILE_DIALOG_TITLE);
  std::string filter = std::string(DEFAULT_FILE_FILTER);
};

// The filter text as the dialog takes it: every piece followed by one NUL, and one more at the end.
std::string dialog_filter_list(std::string_view filter);

// The chosen file's path (ANSI), or empty text when the user cancelled or the dialog failed.
std::string open_file_dialog(win::HWND owner, const FileDialogOptions& options);

}  // namespace app
