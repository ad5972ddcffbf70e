// A generated piece of music for the benchmarks of the running program: what users play to it,
// made here so that every run plays the same sound and no recording has to be shipped.
//
// Why this sound: what the running program costs depends on how much of its picture moves, and a
// steady tone barely moves it (one bar stands still, the rest lie flat), so a benchmark on a tone
// measures a program with almost nothing to draw. Music moves bars all over the row at once and
// keeps changing: a kick drum on every beat throws the low bars up and lets them fall, a snare and
// hi-hats spread noise over the upper bins in short bursts, a bass line and a melody of notes with
// their overtones move from bin to bin every eighth, chords change every bar, and every eighth bar
// the drums fall silent for a bar. Its spectrum falls off towards the top as music's does (the
// overtones weaken with their order, the cymbals are quiet), at the level of music mastered
// today (peaks near full scale), so that the program's band gains put its bars in the same
// ranges as a song's. The notes are drawn from a fixed seed: every run plays the same piece.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace running {

// `seconds` of the piece at `rate` samples a second, mono, full scale 1.
inline std::vector<float> music(double seconds, std::uint32_t rate) {
  constexpr double kBeat = 0.5;  // 120 beats a minute
  constexpr double kEighth = kBeat / 2;
  constexpr double kBar = kBeat * 4;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  const double dt = 1.0 / rate;
  std::vector<float> out(frames);
  // The harmony: a bar each, round and round (the roots in Hz, minor or major triads).
  struct Chord {
    double root;
    bool minor;
  };
  constexpr std::array<Chord, 4> kChords{{{110.0, true}, {87.31, false}, {130.81, false}, {98.0, false}}};
  const auto note = [](double root, int semitones) { return root * std::pow(2.0, semitones / 12.0); };
  // The melody: an eighth each from the pentatonic scale above the chord's root, or a rest.
  constexpr std::array<int, 6> kScale{0, 3, 5, 7, 10, 12};
  const std::size_t eighths = static_cast<std::size_t>(seconds / kEighth) + 1;
  std::mt19937 random(20240607);
  std::vector<int> melody(eighths);
  std::vector<double> hat_accent(eighths);
  for (std::size_t i = 0; i < eighths; ++i) {
    melody[i] = random() % 5 == 0 ? -1 : kScale[random() % kScale.size()] + 12 * static_cast<int>(random() % 2);
    hat_accent[i] = 0.5 + 0.5 * static_cast<double>(random() % 100) / 100.0;
  }
  std::normal_distribution<double> noise_of(0.0, 1.0);
  double last_noise = 0;
  double kick_phase = 0;
  // A tone with overtones weakening as 1/n^2, a plucked note's: `partials` of them below 18 kHz.
  const auto voiced = [&](double frequency, double t, int partials) {
    double sum = 0;
    for (int n = 1; n <= partials && n * frequency < 18000.0; ++n) {
      sum += std::sin(kTwoPi * n * frequency * t) / (n * n);
    }
    return sum;
  };
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * dt;
    const auto bar = static_cast<std::size_t>(t / kBar);
    const Chord chord = kChords[bar % kChords.size()];
    const bool drums = bar % 8 != 7;
    const double in_beat = std::fmod(t, kBeat);
    const double in_eighth = std::fmod(t, kEighth);
    const auto eighth = static_cast<std::size_t>(t / kEighth);
    const auto beat = static_cast<std::size_t>(t / kBeat);
    // The swell of each phrase of four bars.
    const double swell = 0.75 + 0.25 * std::sin(kTwoPi * t / (kBar * 4));
    double sample = 0;
    const double noise = noise_of(random);
    const double bright = noise - last_noise;  // white noise tilted up: the cymbals' hiss
    last_noise = noise;
    if (drums) {
      // The kick: a falling sine, 150 Hz down to 45, on every beat.
      const double kick_frequency = 45.0 + 105.0 * std::exp(-in_beat / 0.03);
      kick_phase += kTwoPi * kick_frequency * dt;
      sample += 0.45 * std::exp(-in_beat / 0.12) * std::sin(kick_phase);
      // The snare on the second and fourth beats: a short body and a burst of noise.
      if (beat % 2 == 1) {
        sample += std::exp(-in_beat / 0.08) * (0.12 * std::sin(kTwoPi * 190.0 * in_beat) + 0.05 * noise);
      }
      // The hi-hats on every eighth, some harder than others.
      sample += 0.012 * hat_accent[eighth] * std::exp(-in_eighth / 0.04) * bright;
    }
    // The bass: the root, an eighth each, plucked.
    const double bass_frequency = note(chord.root, eighth % 4 == 3 ? 7 : 0) / 2;
    sample += 0.20 * std::exp(-in_eighth / 0.2) * voiced(bass_frequency, t, 8);
    // The chord, held through the bar.
    for (int interval : {0, chord.minor ? 3 : 4, 7}) sample += 0.035 * voiced(note(chord.root * 2, interval), t, 12);
    // The melody, two octaves above the root.
    if (melody[eighth] >= 0) {
      sample += 0.12 * std::exp(-in_eighth / 0.15) * voiced(note(chord.root * 4, melody[eighth]), t, 16);
    }
    out[i] = static_cast<float>(std::clamp(0.8 * swell * sample, -1.0, 1.0));
  }
  return out;
}

}  // namespace running
