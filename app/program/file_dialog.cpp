/*
 * Turns a "|"-separated filter text into the NUL-separated list GetOpenFileNameA reads, then runs
 * that dialog over the owner window and returns the path it wrote.
 */
#include "app/program/file_dialog.h"

#include <array>

#include "platform/shell/common_dialogs.h"

namespace app {

namespace {
constexpr std::size_t PATH_BUFFER = 512;
}  // namespace

std::string dialog_filter_list(std::string_view filter) {
  std::string list;
  std::size_t from = 0;
  // The break comes after the append, so the piece behind the last bar is kept and empty text
  // still gives one piece: "A|*.a" becomes A, NUL, *.a, NUL.
  for (std::size_t bar = filter.find('|'); ; bar = filter.find('|', from)) {
    list.append(filter.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    list.push_back('\0');
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  list.push_back('\0');
  return list;
}

std::string open_file_dialog(win::HWND owner, const FileDialogOptions& options) {
  const std::string filters = dialog_filter_list(options.filter);
  // Zeroed because the dialog first reads this buffer as the initial file name; a leading NUL
  // means none.
  std::array<char, PATH_BUFFER> file{};
  std::array<char, PATH_BUFFER> title{};
  win::OPENFILENAMEA request;
  request.lStructSize = sizeof(win::OPENFILENAMEA);
  request.hwndOwner = owner;
  request.lpstrFilter = filters.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = file.data();
  request.nMaxFile = static_cast<win::DWORD>(file.size());
  request.lpstrFileTitle = title.data();
  request.nMaxFileTitle = static_cast<win::DWORD>(title.size());
  request.lpstrInitialDir = options.initial_folder.empty() ? nullptr : options.initial_folder.c_str();
  request.lpstrTitle = options.title.c_str();
  // The program's current folder is its own business, not the dialog's.
  request.Flags = win::OFN_NOCHANGEDIR;
  // Zero also covers a path too long for the buffer.
  if (win::GetOpenFileNameA(&request) == 0) return {};
  return std::string(file.data());
}

}  // namespace app
