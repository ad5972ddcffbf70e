#include "platform/audio/wav_capture_stream.h"

#include <algorithm>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936

namespace bass {

namespace {
constexpr std::size_t kBlocksPerSecond = 50;
}

WavCaptureStream::WavCaptureStream(std::shared_ptr<const WavFile> file) : m_file(std::move(file)) {
  const std::size_t frames = std::max<std::size_t>(1, m_file->rate() / kBlocksPerSecond);
  m_block.resize(frames * m_file->channels());
}

StreamFormat WavCaptureStream::format() const { return {m_file->rate(), m_file->channels()}; }

void WavCaptureStream::run(const Sink& sink) {
  using Clock = CatchUp::Clock;
  const std::vector<std::int16_t>& samples = m_file->samples();
  const std::size_t channels = m_file->channels();
  const std::size_t block_frames = m_block.size() / channels;
  // One round: the file's samples, then the silence its header promises beyond them.
  const std::size_t round = samples.size() + m_file->silent_frames() * channels;
  const Clock::time_point start = Clock::now();
  const auto due = [&](std::uint64_t frames) {
    return start + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(static_cast<double>(frames) / m_file->rate()));
  };
  std::size_t position = 0;    // in samples, within the round
  std::uint64_t delivered = 0;  // frames since the start
  m_catch_up.start();
  for (;;) {
    const Clock::time_point now = Clock::now();
    while (due(delivered) <= now) {
      // Fill the block from the round, wrapping around at its end.
      for (std::size_t filled = 0; filled < m_block.size();) {
        const auto to = m_block.begin() + static_cast<std::ptrdiff_t>(filled);
        std::size_t n = 0;
        if (position < samples.size()) {
          n = std::min(m_block.size() - filled, samples.size() - position);
          std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(position), n, to);
        } else {
          n = std::min(m_block.size() - filled, round - position);
          std::fill_n(to, n, std::int16_t{0});
        }
        filled += n;
        position = (position + n) % round;
      }
      if (!sink(m_block.data(), block_frames)) {
        m_catch_up.finish();
        return;
      }
      delivered += block_frames;
    }
    m_catch_up.delivered();
    if (!m_catch_up.wait(std::max(due(delivered), now + kDeliveryPeriod))) break;
  }
  m_catch_up.finish();
}

void WavCaptureStream::interrupt() { m_catch_up.interrupt(); }

void WavCaptureStream::catch_up(std::chrono::milliseconds limit) { m_catch_up.ask(limit); }

}  // namespace bass
