// The recording library the program captures sound with: recording devices, a recording that calls
// back for every recorded block, and the spectrum of the newest samples of a recording.
//
// Devices are the sound server's capture sources in the server's order, monitors of outputs
// included; device -1 is the server's default source. A device's number is its place in that list
// at the call: an initialised device that goes and comes back behind another one is still
// initialised, and still recorded, under its new number (BASS_DEVICE_INIT marks it there).
// VELMORA_AUDIO=file:PATH.wav replaces the server by one device that plays a WAV file in real
// time, looping; VELMORA_AUDIO=none shows no devices. Results are booleans (or handles, 0 meaning failure) that callers may ignore.
//
// The recording callback runs on the library's own thread, never on the caller's. Recording
// handles are ids: a freed handle is refused, never dereferenced. Every recording stops and its
// thread ends when its device is freed, and at the latest when the process exits.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace bass {

using BOOL = win::BOOL;
using DWORD = win::DWORD;
using HRECORD = DWORD;

// What a device record holds. `name` is the device's name in the system's code page and stays
// valid until the process ends; `driver` is the server's own id of the source (UTF-8).
struct BASS_DEVICEINFO {
  const char* name = nullptr;
  const char* driver = nullptr;
  DWORD flags = 0;
};

inline constexpr DWORD BASS_DEVICE_ENABLED = 1;
inline constexpr DWORD BASS_DEVICE_DEFAULT = 2;
inline constexpr DWORD BASS_DEVICE_INIT = 4;

// The length flag of BASS_ChannelGetData asking for the spectrum of the newest 256 samples: 128
// floats.
inline constexpr DWORD BASS_DATA_FFT256 = 0x80000000;

// The recording callback: (recording, interleaved signed 16-bit frames in the device's own rate
// and channel count, their length in bytes, the user value). Returning 0 ends that recording.
using RECORDPROC = win::Callback<BOOL(HRECORD, const void*, DWORD, void*)>;

// True while `device` exists, filling `info`; false past the last device or with no server.
BOOL BASS_RecordGetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);

// Initialises a recording device (-1: the default one) and makes it the calling thread's device.
// False for a device that does not exist or is already initialised.
BOOL BASS_RecordInit(int device);

// Makes an initialised device (-1: the default one) the calling thread's device.
BOOL BASS_RecordSetDevice(int device);

// Stops every recording of the calling thread's device and frees the device.
BOOL BASS_RecordFree();

// Starts recording at once on the calling thread's device, in the device's own rate and channel
// count (freq, chans and flags must be 0), calling `proc` for every block. 0 on failure.
HRECORD BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RECORDPROC proc, void* user);

// With BASS_DATA_FFT256: fills 128 floats with the magnitudes of the 256-point FFT of the newest 256
// samples of the recording (channels mixed, Hann window); bin 0 is DC, and a full-scale sine at a
// bin's centre frequency reads 1.0 in that bin. Returns the number of bytes written, or 0xFFFFFFFF
// for an unknown or freed handle or any other length (the buffer is then left as it was).
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);

}  // namespace bass
