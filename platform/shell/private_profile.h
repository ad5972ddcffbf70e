// Private-profile (INI) files: "[section]" lines, each followed by "key=value" lines. Paths are
// ANSI (code page 936) and full; the text in the file is ANSI too and is passed through unchanged.
// Section and key names compare without regard to ASCII case. Lines the calls do not understand
// (comments, blank lines, text before the first section) are kept as they are by every write. A
// UTF-8 byte-order mark at the file's start is no part of its first line (and a write keeps it).
//
// Only a regular file is read or written: a path that leads to a folder, a device, a pipe or a
// socket reads as a file that cannot be read, at once (nothing waits for a pipe's writer or reads a
// device without end), and is never written over.
//
// A write replaces the whole file at once (a new file beside it, renamed over it), so a crash or a
// full disk leaves the old file or the new one, never a part of either. The folder must exist. A
// file reached through a symbolic link (or a chain of them) is replaced where the link leads, and
// the link stays.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

// Copies the value of `key` in section `app` of `file` into `returned` (`size` bytes, always
// zero-terminated) and answers its length. A value too long for the buffer is cut to size - 1
// bytes, and size - 1 is answered: a caller that gets size - 1 tries again with a larger buffer.
// Spaces around a value are dropped, and one pair of matching quotes around it.
// With `key` null: the section's key names; with `app` null: the section names; each name ends in
// a zero and the list in a second zero; a cut list answers size - 2.
// A missing file, section or key gives `fallback` (null: empty text), and so does a file that
// cannot be read. The last error says which the file was: ERROR_SUCCESS (read), ERROR_FILE_NOT_FOUND
// (none there) or ERROR_ACCESS_DENIED (there, but not a file that can be read).
DWORD GetPrivateProfileStringA(const char* app, const char* key, const char* fallback, char* returned, DWORD size,
                               const char* file);

// Sets `key` of section `app` of `file` to `text`, making the file, the section and the key when
// absent. `text` null deletes the key; `key` null deletes the section. FALSE (with the last error)
// when the file cannot be read or written (its mode forbids the caller to write it included, and
// a path that leads to something that is not a file), or
// when a name or the text holds a line break (or a section name ']', a key '='), which the file
// could not hold.
BOOL WritePrivateProfileStringA(const char* app, const char* key, const char* text, const char* file);

namespace detail {
// Replaces the file at `link_or_file` (the file system's form) by `contents`, all at once: a new
// file in the same folder, written, flushed and renamed over the old one. An existing file keeps
// its permissions; a new one is the owner's only. A symbolic link is followed to the end of its
// chain and stays: the file there is replaced, the new file made in that file's folder, and made
// there when the last link leads to nothing yet. False, leaving the old file, when any step fails,
// when the links loop, or when the path leads to something that is not a file (a folder, a device,
// a pipe).
bool replace_file_atomically(const std::string& link_or_file, std::string_view contents);
}  // namespace detail

}  // namespace win
