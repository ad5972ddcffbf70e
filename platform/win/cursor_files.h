// Cursors from cursor files, and cursors and icons from their resources in memory, with Windows'
// names.
//
// A cursor file is the icon-directory layout (little-endian): a 6-byte header (reserved 0, type
// 2 for cursors, image count), 16-byte entries (width, height, colour count, reserved, hot spot x
// and y, image size, image offset), then the images. A cursor resource is the hot spot (x, y as
// two 16-bit words) followed by one image: a BITMAPINFOHEADER of doubled height with 1-, 24- or
// 32-bit colour rows and a 1-bit AND mask, bottom-up; an icon resource is the image alone (an
// image of an .ico file as its directory entry points to it). Anything that does not lie within
// the bytes is refused. Animated cursors (.ani) and PNG-compressed icon images are not read.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace win {

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;

// A cursor from the first image of a .cur file (an ANSI path); 0 when the file cannot be read or is refused.
HCURSOR LoadCursorFromFileA(const char* path);
// A cursor (icon FALSE) from a cursor resource, or an icon (icon TRUE) from an icon resource.
// Width and height 0 take the image's own size; other values must match it. 0 when the data are
// refused.
HICON CreateIconFromResourceEx(const BYTE* data, DWORD size, BOOL icon, DWORD version, int width, int height,
                               UINT flags);
// The same at the image's own size.
HICON CreateIconFromResource(const BYTE* data, DWORD size, BOOL icon, DWORD version);
// Frees an icon made from a resource; FALSE for anything else.
BOOL DestroyIcon(HICON icon);

}  // namespace win
