// What the game's sounds are made of: a small synthesiser for clips rendered in code at start-up
// (no sample files). Mono float samples in [-1, 1] at kSynthSampleRate, the same on every run.
// A recipe mixes tones, noise and envelopes into a buffer and finishes it as a one-shot
// (normalised, starting and ending at silence) or a loop (closed by a cross-fade, started at a
// zero crossing, so it wraps without a click). Noise is seeded per voice, so a clip never
// depends on what was made before it. The per-sample pieces are inline: a second of a clip is
// tens of thousands of calls.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace sw {

inline constexpr int kSynthSampleRate = 44100;

}  // namespace sw

namespace sw::synth {

inline constexpr float kRate = static_cast<float>(kSynthSampleRate);
inline constexpr double kSecondsPerSample = 1.0 / kSynthSampleRate;
inline constexpr double kPi = 3.14159265358979323846;

inline size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kSynthSampleRate)); }

// Per-sample factor of an exponential decay with time constant `seconds`.
inline float DecayFactor(float seconds) { return std::exp(-1.0f / (seconds * kRate)); }

// An exponential fall from 1, one sample per Next (cheaper than exp for every sample).
class Decay {
 public:
  explicit Decay(float seconds) : factor_(DecayFactor(seconds)) {}
  float Next() {
    const float v = level_;
    level_ *= factor_;
    return v;
  }

 private:
  float factor_, level_ = 1.0f;
};

// The frequency of a MIDI note number (69: A at 440 Hz).
inline float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// White noise from a seed (xorshift): the same numbers for the same seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_((seed * 2654435761u) | 1u) {}
  float Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 8388608.0f) - 1.0f;
  }
  float Unit() { return 0.5f * (Next() + 1.0f); }  // in [0, 1)

 private:
  uint32_t state_;
};

// Noise that glides to a new random value `hz` times a second.
class SmoothNoise {
 public:
  SmoothNoise(uint32_t seed, float hz) : noise_(seed), step_(hz / kRate), from_(noise_.Next()), to_(noise_.Next()) {}
  float Next() {
    t_ += step_;
    if (t_ >= 1.0f) {
      t_ -= 1.0f;
      from_ = to_;
      to_ = noise_.Next();
    }
    return from_ + (to_ - from_) * t_ * t_ * (3.0f - 2.0f * t_);
  }

 private:
  Noise noise_;
  float step_, from_, to_, t_ = 0;
};

// State-variable filter (trapezoidal): low, band and high pass from one update, stable while its
// cutoff sweeps. `band` is scaled to a gain of one at the centre.
class Filter {
 public:
  Filter() = default;
  Filter(float hz, float q) { Tune(hz, q); }
  void Tune(float hz, float q) {
    const float g = static_cast<float>(std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * kRate) / kRate));
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void Run(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low = v2;
    band = k_ * v1;
    high = x - k_ * v1 - v2;
  }
  float low = 0, band = 0, high = 0;

 private:
  float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Phase in cycles, [0, 1).
struct Phase {
  double value = 0;
  double Advance(double hz) {
    value += hz * kSecondsPerSample;
    if (value >= 1.0) value -= std::floor(value);
    return value;
  }
};

// One cycle of a tone with the given harmonic amplitudes (fundamental first), peak-normalised,
// read with linear interpolation: as cheap per sample whatever the number of harmonics, which
// keeps start-up fast.
class Wavetable {
 public:
  static constexpr int kSize = 2048;
  explicit Wavetable(std::initializer_list<float> harmonics, uint32_t phaseSeed = 0)
      : Wavetable(std::vector<float>(harmonics), phaseSeed) {}
  // A non-zero `phaseSeed` spreads the harmonics' phases so the wave has no single sharp peak.
  explicit Wavetable(const std::vector<float>& harmonics, uint32_t phaseSeed = 0);
  float At(double phase) const {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  std::array<float, kSize + 1> table_;
};

// A pure tone's table, made once.
const Wavetable& Sine();

// Harmonics falling as 1/k^slope, the even ones weighted by `even`.
std::vector<float> Harmonics(int count, float slope, float even);

// Adds into `out` at `index`, wrapping round the end when `wrap` (music written into its loop).
inline void Mix(std::vector<float>& out, size_t index, float value, bool wrap) {
  if (wrap) out[index % out.size()] += value;
  else if (index < out.size()) out[index] += value;
}

struct NoteShape {
  float attack = 0.005f;   // seconds to full level
  float decay = 0.0f;      // time constant of the fall after the attack; 0 holds the level
  float release = 0.03f;   // seconds to silence after the note's duration
};

// Adds a note of `wave` at `hz` from `start` for `duration` seconds (plus its release), shaped
// by `shape`; `wrap` writes what runs past the end into the start (a loop).
void AddNote(std::vector<float>& out, const Wavetable& wave, double start, double duration, float hz, float gain,
             const NoteShape& shape, bool wrap = false);

// Scales to the given peak (silence stays silent).
void Normalise(std::vector<float>& s, float peak);
// Linear fades over the first and last seconds given.
void FadeEnds(std::vector<float>& s, float inSeconds, float outSeconds);

// Turns `length` samples plus a tail of a continuous sound into a loop of `length`: the tail is
// cross-faded into the head, so the last sample runs on into the first as it did in the sound.
// Noise fades at equal power (`equalPower`); a periodic tone (the same wave in head and tail)
// linearly.
void CloseLoop(std::vector<float>& s, size_t length, bool equalPower);

// Rotates a closed loop to start at its gentlest rising zero crossing within the first
// `within` samples (anywhere when there is none there), so it begins and ends near silence.
void StartAtZeroCrossing(std::vector<float>& s, size_t within);

inline constexpr size_t kAnywhere = SIZE_MAX;

// A loop finished: closed, started at a zero crossing within `zeroWithin`, normalised to `peak`.
std::vector<float> FinishLoop(std::vector<float> s, size_t length, bool equalPower, float peak,
                              size_t zeroWithin = kAnywhere);
// A one-shot finished: normalised to `peak`, faded in over a millisecond and out over `fadeOut`.
std::vector<float> FinishOneShot(std::vector<float> s, float peak, float fadeOut = 0.01f);

// A clip of synthesised samples at kSynthSampleRate, its length from the samples.
ClipRef MakeSynthClip(std::string name, std::vector<float> samples);

}  // namespace sw::synth
