#include "platform/shell/special_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

namespace win {

namespace {

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether `part` sits in a folder all may write in with only owners deleting (like /tmp), and is
// a symbolic link or not ours there: another user may have put it there to lead our folder away.
bool planted_in_shared_folder(const std::string& part) {
  std::size_t slash = part.rfind('/');
  std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : part.substr(0, slash);
  struct stat folder {};
  struct stat info {};
  if (::stat(parent.c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX) || !(folder.st_mode & S_IWOTH)) return false;
  if (::lstat(part.c_str(), &info) != 0) return false;
  return S_ISLNK(info.st_mode) || info.st_uid != ::geteuid();
}

// Makes `path` and its missing parents (UTF-8, '/' separators). Each piece is checked once it
// exists, when no one else can replace it any more.
bool make_directories(const std::string& path) {
  if (path.empty()) return false;
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    std::string part = path.substr(0, at);
    if (!is_directory(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (planted_in_shared_folder(part)) return false;
    if (at == std::string::npos) break;
  }
  return is_directory(path);
}

// An absolute path with no "." or ".." piece: one that names the folder it seems to.
bool is_plain_absolute(const char* path) {
  if (!path || path[0] != '/') return false;
  std::string p = path;
  for (std::size_t start = 1; start <= p.size();) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string piece = p.substr(start, end - start);
    if (piece == "." || piece == "..") return false;
    start = end + 1;
  }
  return true;
}

// The folder of an XDG variable, or the home folder with `fallback` appended.
std::string xdg_folder(const char* variable, const char* fallback) {
  const char* set = variable ? std::getenv(variable) : nullptr;
  if (is_plain_absolute(set)) return set;
  const char* home = std::getenv("HOME");
  if (!is_plain_absolute(home)) return {};
  return std::string(home) + fallback;
}

std::string folder_of(int csidl) {
  switch (csidl) {
    case CSIDL_PERSONAL: return xdg_folder(nullptr, "");
    case CSIDL_APPDATA: return xdg_folder("XDG_CONFIG_HOME", "/.config");
    case CSIDL_LOCAL_APPDATA: return xdg_folder("XDG_DATA_HOME", "/.local/share");
    default: return {};
  }
}

}  // namespace

BOOL SHGetSpecialFolderPathA(HWND, char* path, int csidl, BOOL create) {
  if (!path) return FALSE;
  if (csidl & CSIDL_FLAG_CREATE) create = TRUE;
  std::string folder = folder_of(csidl & ~CSIDL_FLAG_CREATE);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // A folder the code page cannot name is no folder of the program's: its name in the code page
  // would lead to another one (each character it lacks a '?').
  std::string ansi = utf8_to_ansi(folder);
  if (ansi_to_utf8(ansi) != folder) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return FALSE;
  }
  if (create && !make_directories(folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (ansi.size() + 1 > static_cast<std::size_t>(MAX_PATH)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  std::memcpy(path, ansi.c_str(), ansi.size() + 1);
  return TRUE;
}

BOOL PathIsDirectoryA(const char* path) {
  std::string p = file_system_path(path);
  return !p.empty() && is_directory(p) ? static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY) : FALSE;
}

BOOL PathFileExistsA(const char* path) {
  std::string p = file_system_path(path);
  struct stat info {};
  return !p.empty() && ::stat(p.c_str(), &info) == 0 ? TRUE : FALSE;
}

BOOL MakeSureDirectoryPathExists(const char* path) {
  std::string p = file_system_path(path);
  std::size_t last = p.rfind('/');
  if (last == std::string::npos) return TRUE;  // a bare name: nothing to make
  std::string folder = p.substr(0, last);
  if (folder.empty()) return TRUE;  // the root
  return make_directories(folder) ? TRUE : FALSE;
}

BOOL CreateDirectoryA(const char* path, void*) {
  std::string p = file_system_path(path);
  if (p.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (::mkdir(p.c_str(), 0700) != 0) {
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

}  // namespace win
