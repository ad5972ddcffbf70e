/*
 * Runs the recording and maps between its two ways of counting devices: the library counts from 0
 * with -1 as the default, while the settings file and the device list count from 1. Every start
 * goes through start_recording(), whose callback publishes the channel in the capture values. At
 * start-up the automatic choice has to be stored before the stored device is read for it to take
 * effect.
 */
#include "app/program/capture.h"

#include <cstdio>

#include "app/program/program_values.h"
#include "app/program/settings_store.h"
#include "platform/audio/bass.h"
#include "platform/audio/wave_in.h"

namespace app {

namespace {

bass::BOOL record_proc(bass::HRECORD handle, const void*, bass::DWORD, void* capture) {
  // This runs on the library's thread, hence the single store and nothing else. Returning 1 tells
  // the library to go on recording.
  static_cast<CaptureValues*>(capture)->recording_channel.store(handle);
  return 1;
}

}  // namespace

RecordingDevices recording_devices() {
  RecordingDevices devices;
  bass::BASS_DEVICEINFO info;
  // The number of names so far is the next device's index, so a device without a name still adds
  // an empty one to keep the later indices right.
  while (bass::BASS_RecordGetDeviceInfo(static_cast<bass::DWORD>(devices.names.size()), &info)) {
    if ((info.flags & bass::BASS_DEVICE_INIT) != 0) devices.recorded = static_cast<std::int32_t>(devices.names.size());
    devices.names.emplace_back(info.name ? info.name : "");
  }
  return devices;
}

std::int32_t device_list_item(const RecordingDevices& devices, const SettingsStore& settings) {
  const std::int32_t stored = settings.read_number(SETTING_DEVICE, 1, -NO_UPPER_LIMIT, NO_UPPER_LIMIT);
  const bool listed = stored >= 1 && static_cast<std::size_t>(stored) <= devices.names.size();
  if (settings.read(SETTING_DEVICE).empty() || !listed || !devices.recorded) return stored;
  // With place 2 stored but the device at index 3 being recorded, the list shows item 4.
  return *devices.recorded + 1;
}

void start_recording(CaptureValues& capture, std::int32_t device) {
  // The device in use is released first, which ends its recording before another is started.
  bass::BASS_RecordFree();
  bass::BASS_RecordInit(device);
  bass::BASS_RecordSetDevice(device);
  bass::BASS_RecordStart(0, 0, 0, bass::RECORDPROC(record_proc), &capture);
}

void start_recording_on_stored_device(CaptureValues& capture, const SettingsStore& settings) {
  const std::int32_t device = stored_device(settings);
  const std::size_t count = recording_devices().names.size();
  // A stored 3 means index 2; with two devices listed that is not there, and recording falls back
  // to -1.
  const bool there = device == -1 || (device >= 0 && static_cast<std::size_t>(device) < count);
  if (!there && count > 0) {
    std::fprintf(stderr,
                 "velmora: the stored recording device %lld is not among the %zu there; recording from the default "
                 "device, the stored choice is kept\n",
                 static_cast<long long>(device) + 1, count);
  }
  start_recording(capture, there ? device : -1);
}

void free_recording() { bass::BASS_RecordFree(); }

std::optional<std::int32_t> device_named_like(std::string_view wave_in_name, const std::vector<std::string>& device_names) {
  if (wave_in_name.empty()) return std::nullopt;
  std::optional<std::int32_t> chosen;
  for (std::size_t i = 0; i < device_names.size(); ++i) {
    // The loop does not stop at a match, so the last of several equal names is chosen.
    if (win::wave_in_product_name(device_names[i]) == wave_in_name) chosen = static_cast<std::int32_t>(i);
  }
  return chosen;
}

void choose_default_device(const SettingsStore& settings) {
  if (!settings.read(SETTING_DEVICE).empty()) return;
  win::WAVEINCAPSA caps;
  std::string wave_in_name;
  // On failure the name stays empty, which matches no device, so nothing is stored.
  if (win::waveInGetDevCapsA(0, &caps, sizeof caps) == win::MMSYSERR_NOERROR) wave_in_name = caps.szPname;
  if (const std::optional<std::int32_t> device = device_named_like(wave_in_name, recording_devices().names)) {
    settings.write_own_choice(SETTING_DEVICE, std::to_string(*device + 1));
  }
}

std::int32_t stored_device(const SettingsStore& settings) {
  // An empty or non-numeric value reads as 0: the default device.
  return settings.read_number(SETTING_DEVICE, 0, -0x7FFFFFFF, NO_UPPER_LIMIT) - 1;
}

void choose_device_from_list(CaptureValues& capture, const SettingsStore& settings, std::int32_t item) {
  start_recording(capture, item - 1);
  settings.write(SETTING_DEVICE, std::to_string(item));
}

}  // namespace app
