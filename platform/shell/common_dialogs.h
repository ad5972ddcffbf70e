// The system's open-file and colour dialogs, through the display back end: modal to their
// owner while the message loop goes on. Texts and paths are ANSI (code page 936).
#pragma once

#include "platform/win/types.h"

namespace win {

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAMEA {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HINSTANCE hInstance = 0;
  const char* lpstrFilter = nullptr;  // pairs of NUL-terminated name and patterns, then a NUL
  char* lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;             // counts from 1; 0 takes the first
  char* lpstrFile = nullptr;          // receives the chosen path
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;     // receives the chosen file's name, when given
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;               // where the name starts in lpstrFile
  WORD nFileExtension = 0;            // where the extension starts (0: none)
  const char* lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  void* lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
  void* pvReserved = nullptr;
  DWORD dwReserved = 0;
  DWORD FlagsEx = 0;
};

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

struct CHOOSECOLORA {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HWND hInstance = 0;
  COLORREF rgbResult = 0;             // the first colour with CC_RGBINIT; the chosen one after
  COLORREF* lpCustColors = nullptr;   // 16 custom colours, kept by the dialog
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  void* lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
};

// Sizes the records may carry besides their own: those of the 32-bit layouts.
inline constexpr DWORD kOpenFileNameSize32 = 76;
inline constexpr DWORD kOpenFileNameSize32Ex = 88;
inline constexpr DWORD kChooseColorSize32 = 36;

// Errors of CommDlgExtendedError.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// The open-file dialog: TRUE with the path in lpstrFile (and nFileOffset, nFileExtension,
// lpstrFileTitle), FALSE when cancelled or failed (CommDlgExtendedError tells which; 0 for a
// cancel). Unless OFN_NOCHANGEDIR is set, the current directory becomes the chosen file's folder.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
// The colour dialog: TRUE with rgbResult, FALSE when cancelled.
BOOL ChooseColorA(CHOOSECOLORA* request);
// Why the last dialog failed; 0 when it was cancelled or succeeded.
DWORD CommDlgExtendedError();

}  // namespace win
