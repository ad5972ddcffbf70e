/*
 * Fills a PulseLibrary with the addresses of the libpulse functions the program calls, so that
 * later calls go through its pointers. The loader gathers every look-up and result turns them into
 * either the whole table or nothing, while pulse_library goes through load_once for the one shared
 * table.
 */
#include "platform/audio/pulse_library.h"

#include "platform/win/library_loader.h"

namespace bass {

std::optional<PulseLibrary> load_pulse_library(const char* file, std::string& error) {
  win::LibraryLoader loader(file, "the sound-server library");
  PulseLibrary l;
  // Each name must stay paired with its own member: pa_context_unref and pa_context_disconnect,
  // for one, have the same type, so exchanging them would still compile.
  loader.find("pa_context_new", l.context_new)
      .find("pa_context_unref", l.context_unref)
      .find("pa_context_connect", l.context_connect)
      .find("pa_context_disconnect", l.context_disconnect)
      .find("pa_context_get_state", l.context_get_state)
      .find("pa_context_errno", l.context_errno)
      .find("pa_context_get_server_info", l.context_get_server_info)
      .find("pa_context_get_source_info_list", l.context_get_source_info_list)
      .find("pa_context_get_source_info_by_name", l.context_get_source_info_by_name)
      .find("pa_operation_unref", l.operation_unref)
      .find("pa_strerror", l.strerror)
      .find("pa_stream_new", l.stream_new)
      .find("pa_stream_unref", l.stream_unref)
      .find("pa_stream_connect_record", l.stream_connect_record)
      .find("pa_stream_disconnect", l.stream_disconnect)
      .find("pa_stream_get_state", l.stream_get_state)
      .find("pa_stream_peek", l.stream_peek)
      .find("pa_stream_drop", l.stream_drop)
      .find("pa_sample_spec_valid", l.sample_spec_valid)
      .find("pa_usec_to_bytes", l.usec_to_bytes);
  return loader.result(l, error);
}

const PulseLibrary* pulse_library(std::string& error) { return win::load_once(kPulseLibraryFile, &load_pulse_library, error); }

}  // namespace bass
