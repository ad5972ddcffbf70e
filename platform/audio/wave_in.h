// The wave-input name query: device 0 is the sound server's default capture source, named by its
// description in the system's code page.
#pragma once

#include "platform/win/types.h"

namespace win {

using MMRESULT = UINT;
using MMVERSION = UINT;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

inline constexpr int MAXPNAMELEN = 32;

struct WAVEINCAPSA {
  WORD wMid = 0;
  WORD wPid = 0;
  MMVERSION vDriverVersion = 0;
  char szPname[MAXPNAMELEN] = {};
  DWORD dwFormats = 0;
  WORD wChannels = 0;
  WORD wReserved1 = 0;
};

// Fills up to `size` bytes of `caps` for wave-input device `device` (only device 0 exists: the
// default source). The product name is at most 31 bytes, cut on a character boundary.
MMRESULT waveInGetDevCapsA(UINT_PTR device, WAVEINCAPSA* caps, UINT size);

}  // namespace win
