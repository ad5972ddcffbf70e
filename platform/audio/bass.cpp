#include "platform/audio/bass.h"

#include "platform/audio/record_library.h"

namespace bass {

BOOL BASS_RecordGetDeviceInfo(DWORD device, BASS_DEVICEINFO* info) {
  return RecordLibrary::instance().device_info(device, info) ? win::TRUE : win::FALSE;
}

BOOL BASS_RecordInit(int device) { return RecordLibrary::instance().init(device) ? win::TRUE : win::FALSE; }

BOOL BASS_RecordSetDevice(int device) {
  return RecordLibrary::instance().set_device(device) ? win::TRUE : win::FALSE;
}

BOOL BASS_RecordFree() { return RecordLibrary::instance().free_device() ? win::TRUE : win::FALSE; }

HRECORD BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RECORDPROC proc, void* user) {
  return RecordLibrary::instance().start(freq, chans, flags, std::move(proc), user);
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
  return RecordLibrary::instance().get_data(handle, buffer, length);
}

}  // namespace bass
