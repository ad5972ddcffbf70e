// Opening a link in the user's browser: ShellExecuteA with the verb "open" (or none) on an http
// or https link, handed to the display back end, which starts the browser without a shell.
// Anything else (other verbs, other schemes, files, programs, parameters) is refused: the
// program only ever opens web pages this way.
#pragma once

#include "platform/win/types.h"

namespace win {

// ShellExecuteA's answers: above 32 for success.
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;
inline constexpr INT_PTR kShellExecuteSucceeded = 42;

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int show_command);

}  // namespace win
