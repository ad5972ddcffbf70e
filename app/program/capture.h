// Capture: the recording the spectrum is taken from, the automatic choice of a recording device,
// and the user's choice of one.
#pragma once

#include <cstdint>

namespace app {

// (Re)starts capture on a recording device (0-based; -1 the default one).
void start_recording(std::int32_t device);
// Frees the recording device in use, if any.
void free_recording();
// When no device is stored yet, stores the one named like the system's first wave-input device.
void choose_default_device();
// The device the stored setting names (0-based; -1, the default device, when none is stored).
std::int32_t stored_device();
// Item `item` (1-based) of the settings window's device list was picked: records on it and
// stores it.
void choose_device_from_list(std::int32_t item);

}  // namespace app
