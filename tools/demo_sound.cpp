// The demo sound: eight seconds of music-like sound made here, never downloaded, for showing the
// spectrum where there is no sound to capture (scripts/run on a machine without a display plays it
// through VELMORA_AUDIO=file:PATH.wav). Four chords with their overtones, struck twice a second and
// dying away, over a tone sweeping up from 200 Hz to 12 kHz and back, quieter as it climbs so that
// every band of the display moves.
//
//   demo_sound PATH.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "platform/audio/wav_writer.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr double kSeconds = 8.0;
constexpr double kChordSeconds = 2.0;
constexpr double kBeatSeconds = 0.5;
constexpr int kOvertones = 6;

// C major, A minor, F major, G major, with a bass note an octave down (Hz).
constexpr double kChords[4][4] = {
    {130.81, 261.63, 329.63, 392.00},
    {110.00, 220.00, 261.63, 329.63},
    {87.31, 174.61, 220.00, 261.63},
    {98.00, 196.00, 246.94, 293.66},
};

// The sweep's frequency at time t: up and back over the whole sound, evenly in pitch.
double sweep_frequency(double t) {
  const double phase = t / kSeconds;
  const double rise = phase < 0.5 ? phase * 2.0 : (1.0 - phase) * 2.0;
  return 200.0 * std::pow(12000.0 / 200.0, rise);
}

// Higher tones are drawn with more gain; they are made quieter in step.
double loudness_at(double frequency) { return std::clamp(0.25 * 400.0 / frequency, 0.004, 0.25); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_sound PATH.wav\n");
    return 2;
  }
  const auto frames = static_cast<std::size_t>(kSeconds * kRate);
  std::vector<std::int16_t> samples(frames);
  double sweep_phase = 0.0;
  for (std::size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const auto chord = static_cast<std::size_t>(t / kChordSeconds) % 4;
    const double since_beat = std::fmod(t, kBeatSeconds);
    const double envelope = std::min(1.0, since_beat * 200.0) * std::exp(-since_beat * 4.0);
    double value = 0.0;
    for (const double note : kChords[chord]) {
      for (int overtone = 1; overtone <= kOvertones; ++overtone) {
        const double f = note * overtone;
        value += envelope * loudness_at(f) / overtone * std::sin(2.0 * std::numbers::pi * f * t);
      }
    }
    const double f = sweep_frequency(t);
    sweep_phase += 2.0 * std::numbers::pi * f / kRate;
    value += loudness_at(f) * std::sin(sweep_phase);
    samples[n] = bass::to_pcm16(value * 0.5);
  }
  if (!bass::write_wav_pcm16(argv[1], kRate, 1, samples)) {
    std::fprintf(stderr, "demo_sound: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
