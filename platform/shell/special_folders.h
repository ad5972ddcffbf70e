// The user's folders and the path checks the program makes on them. The folders answer the
// XDG locations; paths are ANSI (code page 936) and may use '\' as well as '/' between their
// pieces (a '\' that is the second byte of a double-byte character is part of that character):
// file_system_path (codepage.h) makes them the file system's.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace win {

inline constexpr int MAX_PATH = 260;

inline constexpr int CSIDL_PERSONAL = 0x0005;       // the home folder
inline constexpr int CSIDL_APPDATA = 0x001A;        // $XDG_CONFIG_HOME, else ~/.config
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;  // $XDG_DATA_HOME, else ~/.local/share
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;

inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// The folder of `csidl` into `path` (MAX_PATH bytes), without a trailing separator; `create` (or
// CSIDL_FLAG_CREATE) makes it when missing. FALSE for other folders, or when there is no home
// (last error ERROR_PATH_NOT_FOUND), when the folder's name has a character code page 936 lacks
// (ERROR_NO_UNICODE_TRANSLATION: nothing is made), or when it is too long (ERROR_FILENAME_EXCED_RANGE).
BOOL SHGetSpecialFolderPathA(HWND owner, char* path, int csidl, BOOL create);
// FILE_ATTRIBUTE_DIRECTORY when `path` is a directory, else FALSE.
BOOL PathIsDirectoryA(const char* path);
BOOL PathFileExistsA(const char* path);
// Makes every directory of `path` up to its last separator (a path ending in a separator is a
// directory to make); TRUE when they all exist afterwards.
BOOL MakeSureDirectoryPathExists(const char* path);
// Makes one directory; FALSE when it exists already or its parent is missing.
BOOL CreateDirectoryA(const char* path, void* security);

}  // namespace win
