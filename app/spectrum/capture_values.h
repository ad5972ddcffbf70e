// What the capture shares with the spectrum tick: the running recording and the sensitivity the
// tick weighs its levels by. The program holds one (ProgramValues, app/program/program_values.h)
// and hands it to the tick.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio/bass.h"

namespace app {

struct CaptureValues {
  // The running recording as its callback last reported it (0 before the first block). Written on
  // the recording library's thread, read by the spectrum tick.
  std::atomic<bass::HRECORD> recording_channel{0};
  // The sensitivity factor of the spectrum tick (1..50 from the settings window).
  std::int32_t spectrum_strength = 1;
};

}  // namespace app
