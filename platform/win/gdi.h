// GDI: device contexts, 32-bit DIB sections, blits and alpha blending, regions and clipping, and
// the push of a layered window's pixels.
//
// Pixels are 32-bit premultiplied BGRA (a little-endian 0xAARRGGBB). A DIB section with a
// positive height keeps its bottom row first in memory; a negative height makes it top-down. New
// bitmaps are zero: transparent black.
//
// Who frees what:
// - A memory DC (CreateCompatibleDC) starts with a shared one-pixel stock bitmap, which
//   DeleteObject accepts and keeps. A bitmap is selected into at most one DC at a time.
// - DeleteObject of a bitmap closes its handle at once, even while the bitmap is selected: the
//   handle is stale from then on, and the pixels live until the DC lets the bitmap go (DeleteDC,
//   or SelectObject of another bitmap). So "select the bitmap, delete its handle, later delete the
//   DC" frees both and leaks nothing.
// - DeleteDC never frees a bitmap whose handle is still open: its owner deletes it, as always.
// - Window DCs (GetDC, GetWindowDC) are given back with ReleaseDC; DeleteDC of one releases it.
// - Regions selected for clipping are copied: the caller keeps and deletes its own.
//
// Coordinates of a DC are device pixels: a memory DC's (0, 0) is its bitmap's top-left pixel, a
// GetDC DC's is the client area's, a GetWindowDC DC's the window's. Clip regions are in the
// same coordinates.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace win {

struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// GetObjectA of a bitmap: bmHeight is the height in rows (positive also for top-down DIBs);
// bmBits is the DIB section's pixel memory (null for other bitmaps).
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct BLENDFUNCTION {
  BYTE BlendOp = 0;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 0;
  BYTE AlphaFormat = 0;
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// Raster operations: SRCCOPY is the one supported by the blits, BLACKNESS the one of PatBlt;
// CAPTUREBLT and NOMIRRORBITMAP are accepted and change nothing here.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD CAPTUREBLT = 0x40000000;
inline constexpr DWORD NOMIRRORBITMAP = 0x80000000;

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Region combination modes and region types.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// Device contexts and bitmaps.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// 32 bits per pixel, BI_RGB, one plane, DIB_RGB_COLORS, no file mapping; anything else gives 0.
// *bits (when asked for) receives the pixel memory, valid as long as the bitmap lives.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// A zero-filled 32-bit bitmap (top-down, no pixel pointer of its own).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap into a memory DC (the previous bitmap is returned, 0 on failure), or a region, which
// becomes the DC's clip region (the region's type is returned).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// A BITMAP record for a bitmap; the size needed when `out` is null; 0 on failure.
int GetObjectA(HGDIOBJ object, int size, void* out);

// DC state.
int SetBkMode(HDC dc, int mode);  // the previous mode, 0 on failure
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);  // the previous mode, 0 on failure
int GetStretchBltMode(HDC dc);

// Pixels. Only the destination's clip region limits what is written; source pixels outside the
// source's surface leave the destination as it was (BitBlt, StretchBlt).
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
// Stretches by the nearest pixel, or, in HALFTONE mode, by the average of the source pixels each
// destination pixel covers. A negative width or height runs backwards from its start pixel
// (x = 9, width -10 covers 0 to 9); opposite directions mirror.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop);
// AC_SRC_OVER with constant alpha ca (SourceConstantAlpha), in whole numbers rounded to nearest:
// - AC_SRC_ALPHA: s = src * ca / 255 for each channel (kept as is when ca is 255), then
//   dst = s + dst * (255 - s.alpha) / 255;
// - AlphaFormat 0: dst = (src * ca + dst * (255 - ca)) / 255 for all four channels.
// Fails when the source rectangle does not lie inside the source's surface or a size is negative.
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, BLENDFUNCTION blend);
BOOL GdiAlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                   int src_width, int src_height, BLENDFUNCTION blend);
// This platform's own: BitBlt / AlphaBlend of many rectangles between two DCs in one call, as
// one call of each per rectangle would leave the pixels. Each rectangle is in the destination's
// coordinates and takes the source's pixels (src_dx, src_dy) away from it; the rectangles must not
// overlap one another. The source and the destination must be two DCs. What it saves is the cost
// of each call, which a frame of many small changes would pay many times over.
BOOL BitBltRects(HDC dst, const RECT* rects, UINT count, HDC src, int src_dx, int src_dy);
BOOL AlphaBlendRects(HDC dst, const RECT* rects, UINT count, HDC src, int src_dx, int src_dy, BLENDFUNCTION blend);
// BLACKNESS: every pixel of the rectangle within the clip becomes 0 (transparent black). Other
// raster operations fail. A negative width or height runs leftwards or upwards from the start.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// The pixel's colour channels as stored (premultiplied) as 0x00BBGGRR; CLR_INVALID outside the
// surface or the clip region.
COLORREF GetPixel(HDC dc, int x, int y);
// Writes the colour with alpha 0, as the system does on 32-bit surfaces; the colour set, or
// CLR_INVALID outside the surface or the clip region.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

// Regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// Covers (left, top) to (right - 1, bottom - 1), exclusive, with elliptic corners.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width,
                        int ellipse_height);
// dst = src1 (mode) src2; RGN_COPY uses src1 alone. The type of the result, ERROR on failure.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL EqualRgn(HRGN a, HRGN b);

// Clipping. A DC without a clip region draws on its whole surface. Narrowing no clip (an AND)
// gives the region as it is; excluding and the other combinations start from the whole surface.
// Drawing is always limited to the surface. The results are the new clip's region type.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);  // a copy of the region; 0 removes the clip
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int GetClipBox(HDC dc, RECT* box);
// Copies the DC's clip region into `region`: 1 when the DC has one, 0 when it has none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);

// Window device contexts. GetDC(0) is the screen's context, which has no pixels of its own.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);  // 1 when released

// Pushes `size` pixels of `src` from `src_point` to a layered window, at `position` when given,
// shown with the blend's constant alpha. ULW_ALPHA (or ULW_OPAQUE) is required; a source DC and a
// size are required. FALSE for a window that is not layered.
BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, const POINT* position, const SIZE* size, HDC src,
                         const POINT* src_point, COLORREF colour_key, const BLENDFUNCTION* blend,
                         DWORD flags);

// UpdateLayeredWindow's values in one record, with `prcDirty`: when given, only that rectangle
// (window coordinates) of the window's image is taken from the source, the rest stays as last
// pushed. A push that changes the window's size, or the window's first push, takes everything.
struct UPDATELAYEREDWINDOWINFO {
  DWORD cbSize = 0;  // sizeof(UPDATELAYEREDWINDOWINFO)
  HDC hdcDst = 0;
  const POINT* pptDst = nullptr;
  const SIZE* psize = nullptr;
  HDC hdcSrc = 0;
  const POINT* pptSrc = nullptr;
  COLORREF crKey = 0;
  const BLENDFUNCTION* pblend = nullptr;
  DWORD dwFlags = 0;
  const RECT* prcDirty = nullptr;
};
BOOL UpdateLayeredWindowIndirect(HWND hwnd, const UPDATELAYEREDWINDOWINFO* info);
// This platform's own: UpdateLayeredWindowIndirect with the part that changed given as `count`
// rectangles that do not overlap (window coordinates) instead of prcDirty: only they are taken
// from the source and shown anew. A push that changes the window's size, or its first push, takes
// everything all the same.
BOOL UpdateLayeredWindowRects(HWND hwnd, const UPDATELAYEREDWINDOWINFO* info, const RECT* rects, UINT count);

}  // namespace win
