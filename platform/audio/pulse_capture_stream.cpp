#include "platform/audio/pulse_capture_stream.h"

#include <cstdio>

namespace bass {

namespace {

constexpr pa_usec_t kBlockUsec = pa_usec_t{PulseCaptureStream::kFragmentMs} * 1000;

struct SourceFormat {
  pa_sample_spec sample_format{};
  std::string description;
  bool done = false;
  bool found = false;
};

void on_source(pa_context*, const pa_source_info* info, int eol, void* user) {
  auto* format = static_cast<SourceFormat*>(user);
  if (eol != 0) {
    format->done = true;
    return;
  }
  if (info) {
    format->sample_format = info->sample_spec;
    if (info->description) format->description = info->description;
    format->found = true;
  }
}

}  // namespace

PulseCaptureStream::~PulseCaptureStream() {
  if (m_stream) {
    const PulseLibrary& pa = *m_connection.api();
    pa.stream_disconnect(m_stream);
    pa.stream_unref(m_stream);
  }
}

bool PulseCaptureStream::open(const std::string& source, std::chrono::milliseconds timeout) {
  if (!m_connection.connect(timeout)) return false;
  const PulseLibrary& pa = *m_connection.api();
  SourceFormat found;
  pa_operation* query = pa.context_get_source_info_by_name(m_connection.context(), source.c_str(), on_source, &found);
  if (!query) return false;
  const bool answered = m_connection.run_until([&] { return found.done; }, timeout);
  pa.operation_unref(query);
  if (!answered || !found.found) return false;
  m_device_name = found.description.empty() ? source : found.description;

  const pa_sample_spec sample_format{PA_SAMPLE_S16NE, found.sample_format.rate, found.sample_format.channels};
  if (!pa.sample_spec_valid(&sample_format)) return false;
  m_format = {sample_format.rate, sample_format.channels};
  m_stream = pa.stream_new(m_connection.context(), "velmora recording", &sample_format, nullptr);
  if (!m_stream) return false;
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(pa.usec_to_bytes(kBlockUsec, &sample_format));
  // The stream records the chosen source or none: when the source goes, the server ends the stream
  // instead of moving it to another source, and the recording opens this one again once it is back.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  if (pa.stream_connect_record(m_stream, source.c_str(), &attributes, flags) < 0) return false;
  return m_connection.run_until(
      [this, &pa] {
        const pa_stream_state_t state = pa.stream_get_state(m_stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
      },
      timeout) &&
         pa.stream_get_state(m_stream) == PA_STREAM_READY;
}

void PulseCaptureStream::run(const Sink& sink) {
  // Opened on another thread, run on this one.
  m_connection.take_over();
  const PulseLibrary& pa = *m_connection.api();
  m_catch_up.start();
  // What came before the recording ran is not recorded.
  if (m_connection.dispatch_pending()) take_all(nullptr);
  while (!m_ended && PA_STREAM_IS_GOOD(pa.stream_get_state(m_stream))) {
    if (!m_catch_up.wait(CatchUp::Clock::now() + kDeliveryPeriod)) break;
    if (!m_connection.dispatch_pending()) break;
    take_all(&sink);
    m_catch_up.delivered();
  }
  m_catch_up.finish();
  if (m_ended || m_catch_up.interrupted()) return;
  if (m_connection.connected()) {
    // The server is there and ended the stream: its source has gone.
    std::fprintf(stderr, "velmora audio: the recording device \"%s\" has gone; recording again once it is back\n",
                 m_device_name.c_str());
  } else {
    std::fprintf(stderr, "velmora audio: the sound server has gone (%s); recording again once it is back\n",
                 pa.strerror(pa.context_errno(m_connection.context())));
  }
}

void PulseCaptureStream::interrupt() { m_catch_up.interrupt(); }

void PulseCaptureStream::catch_up(std::chrono::milliseconds limit) { m_catch_up.ask(limit); }

void PulseCaptureStream::take_all(const Sink* sink) {
  const PulseLibrary& pa = *m_connection.api();
  const void* data = nullptr;
  std::size_t bytes = 0;
  // An empty stream peeks as no data and no bytes.
  while (!m_ended && pa.stream_peek(m_stream, &data, &bytes) == 0 && bytes > 0) {
    // A hole (data null) is skipped.
    if (data && sink && !m_catch_up.interrupted()) {
      const std::size_t frames = bytes / (sizeof(std::int16_t) * m_format.channels);
      if (frames > 0 && !(*sink)(static_cast<const std::int16_t*>(data), frames)) m_ended = true;
    }
    pa.stream_drop(m_stream);
  }
}

}  // namespace bass
