// The synthesiser's pieces that run once per note or per clip; the per-sample ones are inline in
// the header.
#include "platform/audio/ClipSynth.h"

#include <algorithm>

namespace sw::synth {

Wavetable::Wavetable(const std::vector<float>& harmonics, uint32_t phaseSeed) {
  Noise noise(phaseSeed);
  std::array<double, kSize> sum{};
  for (size_t h = 0; h < harmonics.size(); ++h) {
    // Seed 0 starts all harmonics in phase as plain sines.
    const double offset = phaseSeed ? 2.0 * kPi * noise.Unit() : 0.0;
    for (int i = 0; i < kSize; ++i)
      sum[i] += harmonics[h] * std::sin(2.0 * kPi * static_cast<double>(h + 1) * i / kSize + offset);
  }
  double peak = 0;
  for (double v : sum) peak = std::max(peak, std::fabs(v));
  for (int i = 0; i < kSize; ++i) table_[i] = static_cast<float>(peak > 0 ? sum[i] / peak : 0);
  // The extra entry repeats the first, so At can read table_[i + 1] at the last index without
  // wrapping.
  table_[kSize] = table_[0];
}

const Wavetable& Sine() {
  static const Wavetable sine({1.0f});
  return sine;
}

std::vector<float> Harmonics(int count, float slope, float even) {
  std::vector<float> h(count);
  // Slope 1 with even 0.5 gives 1, 0.25, 0.333, 0.125 for the first four.
  for (int k = 1; k <= count; ++k)
    h[k - 1] = std::pow(static_cast<float>(k), -slope) * (k % 2 == 0 ? even : 1.0f);
  return h;
}

void AddNote(std::vector<float>& out, const Wavetable& wave, double start, double duration, float hz, float gain,
             const NoteShape& shape, bool wrap) {
  const size_t begin = Samples(start);
  const size_t count = Samples(duration + shape.release);
  const size_t held = Samples(duration);
  const float decay = shape.decay > 0 ? DecayFactor(shape.decay) : 1.0f;
  // At least one sample, so a zero attack or release never divides by zero.
  const float attack = std::max(1.0f, shape.attack * kRate);
  const float release = std::max(1.0f, shape.release * kRate);
  const float perAttack = 1.0f / attack, perRelease = 1.0f / release;
  Phase phase;
  float level = 1.0f;
  // When wrapping, `out` must not be empty, because of the modulo.
  size_t at = wrap ? begin % out.size() : begin;
  for (size_t j = 0; j < count; ++j) {
    if (at >= out.size()) {
      if (!wrap) break;
      at = 0;
    }
    float env = std::min(1.0f, static_cast<float>(j) * perAttack) * level;
    // The release scales whatever level attack and decay have reached, so it joins on without a
    // jump.
    if (j > held) env *= std::max(0.0f, 1.0f - static_cast<float>(j - held) * perRelease);
    level *= decay;
    out[at++] += gain * env * wave.At(phase.Advance(hz));
  }
}

void Normalise(std::vector<float>& s, float peak) {
  float most = 0;
  for (float v : s) most = std::max(most, std::fabs(v));
  if (most <= 0) return;
  const float scale = peak / most;
  for (float& v : s) v *= scale;
}

void FadeEnds(std::vector<float>& s, float inSeconds, float outSeconds) {
  const size_t in = std::min(Samples(inSeconds), s.size());
  const size_t out = std::min(Samples(outSeconds), s.size());
  // A four-sample fade multiplies by 0, 0.25, 0.5 and 0.75; the outermost sample becomes exactly
  // zero.
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void CloseLoop(std::vector<float>& s, size_t length, bool equalPower) {
  // `s` must hold at least `length` samples, as the subtraction is unsigned. With 1100 samples and
  // length 1000 the fade is 100 long, and s[0] becomes nearly s[1000], the sample that followed
  // s[999].
  const size_t fade = s.size() - length;
  for (size_t i = 0; i < fade; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
    // Sine and cosine keep the sum of squares at 1, for unrelated signals; the linear pair sums to
    // 1, for matching ones.
    const float head = equalPower ? std::sin(t * static_cast<float>(kPi) * 0.5f) : t;
    const float tail = equalPower ? std::cos(t * static_cast<float>(kPi) * 0.5f) : 1.0f - t;
    s[i] = s[i] * head + s[length + i] * tail;
  }
  s.resize(length);
}

void StartAtZeroCrossing(std::vector<float>& s, size_t within) {
  const size_t n = s.size();
  size_t best = 0;
  float bestStep = INFINITY;
  // The second pass runs only if the first found no crossing. If neither finds one, `best` stays 0
  // and the rotation changes nothing.
  for (int pass = 0; pass < 2 && !std::isfinite(bestStep); ++pass) {
    const size_t limit = pass == 0 ? std::min(within, n) : n;
    for (size_t i = 0; i < limit; ++i) {
      // The buffer is treated as a ring: the sample before index 0 is the last one.
      const float prev = s[(i + n - 1) % n];
      if (prev < 0 && s[i] >= 0 && s[i] - prev < bestStep) {
        bestStep = s[i] - prev;
        best = i;
      }
    }
  }
  std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(best), s.end());
}

std::vector<float> FinishLoop(std::vector<float> s, size_t length, bool equalPower, float peak,
                              size_t zeroWithin) {
  // Closing comes first because the crossing search needs the finished ring, and normalising comes
  // last because the cross-fade can change the peak.
  CloseLoop(s, length, equalPower);
  StartAtZeroCrossing(s, zeroWithin);
  Normalise(s, peak);
  return s;
}

std::vector<float> FinishOneShot(std::vector<float> s, float peak, float fadeOut) {
  Normalise(s, peak);
  FadeEnds(s, 0.001f, fadeOut);
  return s;
}

ClipRef MakeSynthClip(std::string name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kSynthSampleRate;
  clip->samples = std::move(samples);
  // Measured on the clip's own vector, since `samples` has been moved from; 22050 samples give 0.5
  // seconds.
  clip->length = static_cast<float>(clip->samples.size()) / kRate;
  return clip;
}

}  // namespace sw::synth
