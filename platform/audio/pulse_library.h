// libpulse, loaded by the first connection to the sound server rather than at the program's start:
// a run that records from a file never maps it, nor the codec and system libraries it brings along
// (some 1.1 MB resident). Only its headers are used at build time.
#pragma once

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/sample.h>
#include <pulse/stream.h>

#include <optional>
#include <string>

namespace bass {

// The libpulse functions the connection, the capture stream and the device listing call.
struct PulseLibrary {
  decltype(&::pa_context_new) context_new = nullptr;
  decltype(&::pa_context_unref) context_unref = nullptr;
  decltype(&::pa_context_connect) context_connect = nullptr;
  decltype(&::pa_context_disconnect) context_disconnect = nullptr;
  decltype(&::pa_context_get_state) context_get_state = nullptr;
  decltype(&::pa_context_errno) context_errno = nullptr;
  decltype(&::pa_context_get_server_info) context_get_server_info = nullptr;
  decltype(&::pa_context_get_source_info_list) context_get_source_info_list = nullptr;
  decltype(&::pa_context_get_source_info_by_name) context_get_source_info_by_name = nullptr;
  decltype(&::pa_operation_unref) operation_unref = nullptr;
  decltype(&::pa_strerror) strerror = nullptr;
  decltype(&::pa_stream_new) stream_new = nullptr;
  decltype(&::pa_stream_unref) stream_unref = nullptr;
  decltype(&::pa_stream_connect_record) stream_connect_record = nullptr;
  decltype(&::pa_stream_disconnect) stream_disconnect = nullptr;
  decltype(&::pa_stream_get_state) stream_get_state = nullptr;
  decltype(&::pa_stream_peek) stream_peek = nullptr;
  decltype(&::pa_stream_drop) stream_drop = nullptr;
  decltype(&::pa_sample_spec_valid) sample_spec_valid = nullptr;
  decltype(&::pa_usec_to_bytes) usec_to_bytes = nullptr;
};

// The file the program loads: libpulse's name for the interface this code is built against.
inline constexpr const char* kPulseLibraryFile = "libpulse.so.0";

// Loads `file` and finds every function in it; nothing, with the reason in `error`, when it
// cannot be loaded or lacks one.
std::optional<PulseLibrary> load_pulse_library(const char* file, std::string& error);

// The program's libpulse (kPulseLibraryFile), loaded on the first call from any thread.
const PulseLibrary* pulse_library(std::string& error);

}  // namespace bass
