#include "platform/audio/wave_in.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/audio/record_library.h"
#include "platform/win/codepage.h"

namespace win {

namespace {

// The longest prefix of a code-page-936 text that fits in `limit` bytes without splitting a
// double-byte character (ansi_char_size).
std::size_t fitting_length(std::string_view ansi, std::size_t limit) {
  std::size_t end = 0;
  while (end < ansi.size()) {
    const std::size_t width = ansi_char_size(ansi, end);
    if (end + width > limit) break;
    end += width;
  }
  return end;
}

}  // namespace

std::string wave_in_product_name(std::string_view ansi) {
  return std::string(ansi.substr(0, fitting_length(ansi, MAXPNAMELEN - 1)));
}

MMRESULT waveInGetDevCapsA(UINT_PTR device, WAVEINCAPSA* caps, UINT size) {
  if (!caps || size == 0) return MMSYSERR_INVALPARAM;
  if (device != 0) return MMSYSERR_BADDEVICEID;
  const std::string description = bass::RecordLibrary::instance().wave_in_description();
  if (description.empty()) return MMSYSERR_BADDEVICEID;
  const std::string name = wave_in_product_name(utf8_to_ansi(description));
  WAVEINCAPSA filled;
  std::memcpy(filled.szPname, name.data(), name.size());
  std::memcpy(caps, &filled, std::min<std::size_t>(size, sizeof filled));
  return MMSYSERR_NOERROR;
}

}  // namespace win
