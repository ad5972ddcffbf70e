#include "platform/audio/pulse_backend.h"

#include <pulse/introspect.h>

#include "platform/audio/pulse_capture_stream.h"
#include "platform/audio/pulse_connection.h"

namespace bass {

namespace {

constexpr std::chrono::milliseconds kTimeout{3000};

struct Listing {
  std::string default_source;
  std::vector<DeviceDescription> sources;
  bool have_server = false;
  bool have_sources = false;
};

void on_server(pa_context*, const pa_server_info* info, void* user) {
  auto* listing = static_cast<Listing*>(user);
  if (info && info->default_source_name) listing->default_source = info->default_source_name;
  listing->have_server = true;
}

void on_source(pa_context*, const pa_source_info* info, int eol, void* user) {
  auto* listing = static_cast<Listing*>(user);
  if (eol != 0) {
    listing->have_sources = true;
    return;
  }
  if (!info || !info->name) return;
  listing->sources.push_back({info->name, info->description ? info->description : info->name, false});
}

}  // namespace

std::vector<DeviceDescription> PulseBackend::devices() {
  PulseConnection connection;
  if (!connection.connect(kTimeout)) return {};
  Listing listing;
  pa_operation* server = pa_context_get_server_info(connection.context(), on_server, &listing);
  pa_operation* sources = pa_context_get_source_info_list(connection.context(), on_source, &listing);
  const bool done = server && sources &&
                    connection.run_until([&] { return listing.have_server && listing.have_sources; }, kTimeout);
  if (server) pa_operation_unref(server);
  if (sources) pa_operation_unref(sources);
  if (!done) return {};
  for (DeviceDescription& source : listing.sources) source.is_default = source.id == listing.default_source;
  return std::move(listing.sources);
}

std::unique_ptr<CaptureStream> PulseBackend::open(const std::string& id) {
  auto stream = std::make_unique<PulseCaptureStream>();
  if (!stream->open(id, kTimeout)) return nullptr;
  return stream;
}

}  // namespace bass
