#include "platform/audio/pulse_backend.h"

#include <cstdio>

#include "platform/audio/pulse_capture_stream.h"
#include "platform/audio/pulse_connection.h"

namespace bass {

namespace {

constexpr std::chrono::milliseconds kTimeout{3000};

struct Listing {
  std::string default_source;
  std::string default_sink;
  std::vector<DeviceDescription> sources;
  std::vector<std::string> monitored_sinks;  // per source: the sink it monitors, or empty
  bool have_server = false;
  bool have_sources = false;
};

void on_server(pa_context*, const pa_server_info* info, void* user) {
  auto* listing = static_cast<Listing*>(user);
  if (info && info->default_source_name) listing->default_source = info->default_source_name;
  if (info && info->default_sink_name) listing->default_sink = info->default_sink_name;
  listing->have_server = true;
}

void on_source(pa_context*, const pa_source_info* info, int eol, void* user) {
  auto* listing = static_cast<Listing*>(user);
  if (eol != 0) {
    listing->have_sources = true;
    return;
  }
  if (!info || !info->name) return;
  listing->sources.push_back({info->name, info->description ? info->description : info->name, false, false});
  listing->monitored_sinks.push_back(info->monitor_of_sink_name ? info->monitor_of_sink_name : "");
}

}  // namespace

std::vector<DeviceDescription> PulseBackend::unreachable(const std::string& why, bool timed_out) {
  if (timed_out) {
    std::lock_guard lock(m_mutex);
    m_quiet_until = Clock::now() + kQuietAfterTimeOut;
  }
  if (!m_reported.exchange(true)) {
    std::fprintf(stderr, "velmora audio: no sound server answers (%s); no recording device\n", why.c_str());
  }
  return {};
}

std::vector<DeviceDescription> PulseBackend::devices() {
  {
    std::lock_guard lock(m_mutex);
    if (m_quiet_until && Clock::now() < *m_quiet_until) return {};
    m_quiet_until.reset();
  }
  PulseConnection connection;
  if (!connection.connect(kTimeout)) return unreachable(connection.error(), connection.timed_out());
  const PulseLibrary& pa = *connection.api();
  Listing listing;
  pa_operation* server = pa.context_get_server_info(connection.context(), on_server, &listing);
  pa_operation* sources = pa.context_get_source_info_list(connection.context(), on_source, &listing);
  const bool done = server && sources &&
                    connection.run_until([&] { return listing.have_server && listing.have_sources; }, kTimeout);
  if (server) pa.operation_unref(server);
  if (sources) pa.operation_unref(sources);
  if (!done) {
    return unreachable(connection.error().empty() ? "the sources were not listed in time" : connection.error(),
                       connection.timed_out());
  }
  m_reported.store(false);
  for (std::size_t i = 0; i < listing.sources.size(); ++i) {
    DeviceDescription& source = listing.sources[i];
    source.is_default = source.id == listing.default_source;
    source.monitors_default_output =
        !listing.default_sink.empty() && listing.monitored_sinks[i] == listing.default_sink;
  }
  return std::move(listing.sources);
}

std::unique_ptr<CaptureStream> PulseBackend::open(const std::string& id) {
  auto stream = std::make_unique<PulseCaptureStream>();
  if (!stream->open(id, kTimeout)) return nullptr;
  return stream;
}

}  // namespace bass
