// Basic types of the platform layer: the integer types, handles, records and callbacks that the
// Windows-named calls in namespace win take and return.
//
// Handles are 32-bit values issued from the handle table (handles.h), 0 meaning none. WPARAM,
// LPARAM and LRESULT are pointer-sized, because private messages carry addresses of texts and
// records.
#pragma once

#include <cstdint>

#include "platform/win/callback.h"

namespace win {

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using WCHAR = char16_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Every handle is a 32-bit id from the handle table; the names say which kind a call expects.
using HANDLE = std::uint32_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBITMAP = HANDLE;
using HBRUSH = HANDLE;
using HPEN = HANDLE;
using HFONT = HANDLE;
using HRGN = HANDLE;
using HCURSOR = HANDLE;
using HICON = HANDLE;
using HMENU = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HDROP = HANDLE;
using HGLOBAL = HANDLE;
// A monitor: its 1-based place in the list of monitors at the time it was asked for, good until the
// next WM_DISPLAYCHANGE.
using HMONITOR = HANDLE;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// A calendar date and time, as the time conversions fill it.
struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
  friend bool operator==(const SYSTEMTIME&, const SYSTEMTIME&) = default;
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// Procedures the platform calls back. Each is a plain function or a bound callable object; copies
// of one procedure compare equal, and each has an integer id for the slots that store procedures
// as numbers (GWL_WNDPROC, timer ids), an id that reads as no procedure once it is gone.
using WNDPROC = Callback<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using TIMERPROC = Callback<void(HWND, UINT, UINT_PTR, DWORD)>;
using THREADPROC = Callback<DWORD(void*)>;

inline constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
inline constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline constexpr LONG GET_X_LPARAM(LPARAM v) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(v))); }
inline constexpr LONG GET_Y_LPARAM(LPARAM v) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(v))); }
inline constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<DWORD>((static_cast<DWORD>(lo) & 0xFFFF) | ((static_cast<DWORD>(hi) & 0xFFFF) << 16)));
}
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

}  // namespace win
