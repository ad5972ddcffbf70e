// The desktop services of the GTK back end that are not windows: the clipboard's text, cursors,
// dropped file lists, opening links, and the file and colour choosers.
//
// Text crosses here: code page 936 inside, UTF-8 on the X side and in file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/backend.h"
#include "platform/win/surface.h"
#include "platform/win/types.h"

typedef struct _GdkCursor GdkCursor;
typedef struct _GtkWidget GtkWidget;

namespace display {

using win::BYTE;
using win::COLORREF;
using win::HWND;
using win::LPARAM;
using win::POINT;
using win::RECT;
using win::UINT;
using win::WPARAM;

// The clipboard's text (ANSI). Setting takes ownership of the X clipboard; reading waits for
// the owner's answer. nullopt when the clipboard holds no text.
bool set_clipboard_text(std::string_view ansi);
std::optional<std::string> clipboard_text();

// A cursor of the display for a standard cursor id (IDC_ numbers 32512..32651, and the small
// numbers 1..12 some code passes); the arrow for anything else. Caller owns it.
GdkCursor* standard_cursor(int id);
// The cursor theme's name for such an id ("default" for the arrow and unknown ids).
const char* standard_cursor_name(int id);
// A cursor from premultiplied pixels with its hot spot. Caller owns it; null for an empty image.
GdkCursor* cursor_from_image(const win::detail::OwnedImage& image, POINT hot_spot);

// The local paths (UTF-8) of a text/uri-list drop; other URIs are left out.
std::vector<std::string> paths_from_uris(const char* const* uris);
// Lets `widget` take dropped file lists (its "drag-data-received" gets them) or stops it.
void accept_dropped_files(GtkWidget* widget, bool accept);

// Opens an http or https link in the user's browser without a shell; false for any other
// scheme, a link with spaces or control characters (is_openable_link, backend.h), or when nothing
// can open it.
bool open_link(std::string_view ansi_url);

// The dialogs run as the system's own modal dialogs do: above their owner, which is disabled
// meanwhile, while the message loop goes on (timers, painting, other windows). A WM_QUIT that
// comes meanwhile cancels the dialog and stays in the queue for the caller's loop. They need the
// GTK back end.
//
// An open-file dialog: the chosen path (ANSI), or "" when cancelled. `filter_index` counts from
// 1; `folder` and `title` are ANSI, empty for the defaults.
std::string choose_file_to_open(HWND owner, const std::string& title,
                                const std::vector<FileFilter>& filters, int filter_index,
                                const std::string& folder);
// A colour dialog: the chosen colour, nullopt when cancelled.
std::optional<COLORREF> choose_colour(HWND owner, COLORREF initial);

}  // namespace display
