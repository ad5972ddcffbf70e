// Capture: the recording the spectrum is taken from, the automatic choice of a recording device,
// and the user's choice of one.
//
// The recording's callback runs on the recording library's thread and only stores the channel in
// the recording_channel of the capture values it was started with (its user pointer);
// free_recording() must run before those values end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct CaptureValues;
class SettingsStore;

// The recording devices as the recording library lists them now.
struct RecordingDevices {
  std::vector<std::string> names;        // code page 936; every device, enabled or not, device n at n
  std::optional<std::int32_t> recorded;  // the device recorded, where it is listed now
};
RecordingDevices recording_devices();
// The item (1-based) the settings window's device list shows: the stored device's, 1 when none is
// stored. A stored device is a place in the list as it was when the device was chosen; one that
// went and came back behind another is still the device recorded, at another place. So where a
// device is recorded and the stored place is in the list, the recorded device's item is shown.
std::int32_t device_list_item(const RecordingDevices& devices, const SettingsStore& settings);
// (Re)starts capture on a recording device (0-based; -1 the default one), its blocks reported to
// `capture`. Failures are silent: no block comes and the channel stays as it was.
void start_recording(CaptureValues& capture, std::int32_t device);
// Start-up's capture: records on the stored device, or on the default device when the stored one
// is not among the recording devices (said on stderr; the stored value is kept, since the device
// may come back). With no recording device at all the recording library has said why.
void start_recording_on_stored_device(CaptureValues& capture, const SettingsStore& settings);
// Frees the recording device in use, if any.
void free_recording();
// When no device is stored yet, stores the one named like the system's first wave-input device
// (the monitor of the default output where there is one); a store that fails is not said, as the
// choice is made again at the next start.
void choose_default_device(const SettingsStore& settings);
// The device the stored setting names (0-based; -1, the default device, when none is stored).
std::int32_t stored_device(const SettingsStore& settings);
// Item `item` (1-based) of the settings window's device list was picked: records on it and
// stores it.
void choose_device_from_list(CaptureValues& capture, const SettingsStore& settings, std::int32_t item);

// The automatic choice over a list of recording-device names (code page 936, in device order):
// the last device whose name, cut as a wave-input name is cut, equals `wave_in_name`; none for an
// empty name or no match.
std::optional<std::int32_t> device_named_like(std::string_view wave_in_name, const std::vector<std::string>& device_names);

}  // namespace app
