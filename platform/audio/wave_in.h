// The wave-input name query. Device 0 is what the user hears: the monitor of the sound server's
// default output where there is one, else the server's default capture source (with
// VELMORA_AUDIO=file:, the file's device). It is named by its description in the system's code
// page, cut as a capabilities record holds it.
#pragma once

#include <string>
#include <string_view>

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

// Fills up to `size` bytes of `caps` for wave-input device `device` (only device 0 exists). The
// product name is at most 31 bytes, cut on a character boundary.
MMRESULT waveInGetDevCapsA(UINT_PTR device, WAVEINCAPSA* caps, UINT size);

// A device name (code page 936) as a capabilities record holds it: its first 31 bytes at most, cut
// on a character boundary. Matching a recording device with the wave-input name compares this.
std::string wave_in_product_name(std::string_view ansi);

}  // namespace win
