// The game's clip recipes on the engine's synthesiser: tones, filtered noise and envelopes,
// mixed and then finished as loops or one-shots. Every seed is the clip's own.
#include "core/ClipBank.h"

#include <array>
#include <cmath>

#include "platform/audio/ClipSynth.h"

namespace sw {

namespace {

using namespace synth;

// ---- vehicle

// A harmonic tone at `baseHz` (a whole number of cycles in the loop, so the tone repeats
// exactly), wobbling from firing to firing, with a burst of combustion noise in each cycle and
// a low rumble under it.
std::vector<float> EngineLoop(float baseHz, const std::vector<float>& harmonics, float roughness,
                              float rumble, uint32_t seed) {
  // The buffer runs 0.05 s past the loop's length; FinishLoop gets both sizes, so there is sound
  // beyond the seam to work with.
  const size_t length = Samples(1.0);
  std::vector<float> out(length + Samples(0.05));
  const Wavetable tone(harmonics, seed);
  Noise noise(seed + 1);
  // Roughness also brightens the combustion noise: 0.3 centres the burst at 1380 Hz, 0.8 at 2180
  // Hz.
  Filter burstFilter(900.0f + 1600.0f * roughness, 0.8f), rumbleFilter(110.0f, 0.7f);
  Phase phase;
  float ampFrom = 1, ampTo = 1;
  for (float& v : out) {
    const double before = phase.value;
    const double p = phase.Advance(baseHz);
    // The phase runs from 0 to 1, so a value below the last one means that a new cycle has begun
    // and a new random level is due.
    if (p < before) {
      ampFrom = ampTo;
      ampTo = 1.0f + 0.3f * roughness * noise.Next();
    }
    // Gliding from the old level to the new across the cycle keeps the loudness continuous: ampTo
    // is reached as the phase nears 1 and becomes the next ampFrom.
    const float amp = ampFrom + (ampTo - ampFrom) * static_cast<float>(p);
    // The two filters take separate draws so that burst and rumble are unrelated. All draws come
    // from one seeded stream, so changing their order or number changes the clip.
    burstFilter.Run(noise.Next());
    rumbleFilter.Run(noise.Next());
    // The burst is strongest at the start of the cycle and down to about 0.0025 (e to the -6) at
    // its end.
    const float burst = burstFilter.band * std::exp(-6.0f * static_cast<float>(p));
    v = tone.At(p) * amp + 0.6f * roughness * burst + 3.0f * rumble * rumbleFilter.low;
  }
  return FinishLoop(std::move(out), length, false, 0.9f, kAnywhere);
}

// A 40 Hz tone fits 40 whole cycles into the 1 s loop; 40.5 Hz would leave half a cycle at the
// seam.
std::vector<float> IdleEngine() {
  return EngineLoop(40.0f, {1.0f, 0.8f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f, 0.05f}, 0.3f, 1.0f, 101);
}
// Played at pitch 1.2 to 2.2, the 50 Hz base sounds at 60 to 110 Hz.
std::vector<float> LowEngine() { return EngineLoop(50.0f, Harmonics(14, 1.0f, 0.8f), 0.5f, 0.4f, 102); }
std::vector<float> HighEngine() { return EngineLoop(50.0f, Harmonics(28, 0.7f, 0.6f), 0.8f, 0.2f, 103); }

// Rushing gas: band noise whose centre swirls, over a hiss and a roar.
std::vector<float> Nitro() {
  const size_t length = Samples(2.0);
  std::vector<float> out(length + Samples(0.15));
  Noise noise(201);
  SmoothNoise swirl(202, 3.0f);
  Filter band, hiss(6500.0f, 0.5f), roar(300.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float sw = swirl.Next();
    // The moving filter is retuned only every 32 samples to save work. Index 0 passes the test
    // too, so the default-built filter is tuned before its first Run.
    if (i % 32 == 0) band.Tune(2300.0f + 900.0f * sw, 0.7f);
    // All three filters hear the same noise sample, so hiss, band and roar are parts of one gas
    // stream.
    const float x = noise.Next();
    band.Run(x);
    hiss.Run(x);
    roar.Run(x);
    out[i] = band.band * (0.8f + 0.2f * sw) + 0.35f * hiss.high + 1.5f * roar.low;
  }
  return FinishLoop(std::move(out), length, true, 0.8f, kAnywhere);
}

// A clunk: a falling thump, the dog clutch's two clicks and a short metallic ping.
std::vector<float> SwitchGear() {
  std::vector<float> out(Samples(0.2));
  Noise noise(301);
  Filter click(2500.0f, 1.5f);
  Phase thump, ping1, ping2;
  const size_t second = Samples(0.055);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The thump falls from 130 Hz towards 60 Hz and is near 86 Hz after 20 ms. Phase adds up the
    // steps, so the changing pitch causes no jump in the wave.
    const float hz = 60.0f + 70.0f * std::exp(-t / 0.02f);
    const float low = Sine().At(thump.Advance(hz)) * std::exp(-t / 0.035f);
    click.Run(noise.Next());
    float clicks = std::exp(-t / 0.004f);
    // The test comes first because i - second is unsigned and would wrap to a huge number before
    // the second click. The decay is counted in samples here, 4 ms like the first click's.
    if (i >= second) clicks += 0.5f * std::exp(-static_cast<float>(i - second) / (0.004f * kRate));
    // The partials stand at a ratio of about 1.7, not a whole number, which makes the ping sound
    // metallic rather than like a note.
    const float metal = (Sine().At(ping1.Advance(1250.0)) + 0.6f * Sine().At(ping2.Advance(2130.0))) *
                        std::exp(-t / 0.03f);
    out[i] = low + 0.7f * click.band * clicks + 0.25f * metal;
  }
  return FinishOneShot(std::move(out), 0.85f);
}

// A tyre squeal: a resonant tone that wavers, over narrow band noise.
std::vector<float> Skid() {
  const size_t length = Samples(1.0);
  std::vector<float> out(length + Samples(0.1));
  Noise noise(401);
  SmoothNoise waver(402, 7.0f), level(403, 4.0f);
  Filter squealNoise(1100.0f, 9.0f);
  const Wavetable squeal({1.0f, 0.35f, 0.15f, 0.06f});
  Phase phase;
  for (float& v : out) {
    // The pitch wanders round 980 Hz and need not fit whole cycles into the loop, unlike the
    // engine tones.
    const float hz = 980.0f + 45.0f * waver.Next();
    squealNoise.Run(noise.Next());
    v = (0.6f * squeal.At(phase.Advance(hz)) + 2.5f * squealNoise.band) * (0.85f + 0.15f * level.Next());
  }
  return FinishLoop(std::move(out), length, true, 0.8f, kAnywhere);
}

// Tyres rolling on tarmac: low noise with a slow bumpy swell.
std::vector<float> Rolling() {
  const size_t length = Samples(1.5);
  std::vector<float> out(length + Samples(0.15));
  Noise noise(501);
  SmoothNoise bumps(502, 6.0f);
  Filter a(220.0f, 0.7f), b(220.0f, 0.7f), rumble(70.0f, 0.9f);
  for (float& v : out) {
    const float x = noise.Next();
    a.Run(x);
    // Feeding the first low-pass into an equal second one cuts the highs more steeply than one
    // would; a has to run before b.
    b.Run(a.low);
    rumble.Run(x);
    v = (b.low + 2.0f * rumble.low) * (0.8f + 0.2f * bumps.Next());
  }
  return FinishLoop(std::move(out), length, true, 0.7f, kAnywhere);
}

// Gravel: low noise with stones crackling in it.
std::vector<float> Gravel() {
  const size_t length = Samples(1.5);
  std::vector<float> out(length + Samples(0.15));
  Noise noise(601), stones(602);
  Filter low(450.0f, 0.7f), grain(2500.0f, 3.0f);
  // A factor applied once per sample, so a stone's crackle fades over a few milliseconds.
  const float grainDecay = DecayFactor(0.003f);
  float grainLevel = 0;
  for (float& v : out) {
    // The chance per sample is 90 / kRate, which gives about 90 stones a second, or some 135 in
    // the 1.5 s loop. Stones have their own generator, so they don't disturb the noise bed.
    if (stones.Unit() < 90.0f / kRate) {
      grainLevel = 0.4f + 0.6f * stones.Unit();
      grain.Tune(1500.0f + 3000.0f * stones.Unit(), 3.0f);
    }
    const float x = noise.Next();
    low.Run(x);
    grain.Run(x);
    v = 1.5f * low.low + 1.2f * grain.band * grainLevel;
    // Fading after the sample is written lets a new stone sound at its full level first.
    grainLevel *= grainDecay;
  }
  return FinishLoop(std::move(out), length, true, 0.7f, kAnywhere);
}

// One hit of a crash: a darkening burst of noise, a thud and ringing metal.
void AddImpact(std::vector<float>& out, double start, float gain, uint32_t seed) {
  Noise noise(seed);
  Filter burst;
  static constexpr float kMetalHz[] = {431.0f, 1013.0f, 1687.0f, 2356.0f, 3120.0f};
  static constexpr float kMetalGain[] = {0.5f, 0.4f, 0.3f, 0.25f, 0.2f};
  std::array<Phase, 5> metal{};
  // One decay for each partial, shorter as the pitch rises, so the ring dulls as it dies. The
  // frequency, gain and decay lists must keep the same length, since one index walks them all.
  std::array<Decay, 5> metalDecay{Decay(0.35f), Decay(0.3f), Decay(0.25f), Decay(0.2f), Decay(0.15f)};
  Decay darken(0.1f), burstDecay(0.18f), sweep(0.05f), thudDecay(0.15f);
  Phase thud;
  const size_t begin = Samples(start);
  // The hit is cut at the end of the buffer, which it never lengthens; a start beyond the end adds
  // nothing.
  for (size_t j = 0; begin + j < out.size(); ++j) {
    // The envelope must advance on every sample, although the filter reads it only at every 32nd;
    // stepping it inside the test would make it 32 times slower.
    const float cutoff = darken.Next();
    if (j % 32 == 0) burst.Tune(400.0f + 4600.0f * cutoff, 0.7f);
    burst.Run(noise.Next());
    float ring = 0;
    for (size_t m = 0; m < metal.size(); ++m)
      ring += kMetalGain[m] * Sine().At(metal[m].Advance(kMetalHz[m])) * metalDecay[m].Next();
    const float low = Sine().At(thud.Advance(45.0f + 40.0f * sweep.Next())) * thudDecay.Next();
    // Adds to what is there, so the tails of earlier hits carry on under later ones.
    out[begin + j] += gain * (1.4f * burst.low * burstDecay.Next() + 0.8f * low + 0.3f * ring);
  }
}

// Three overlapping hits, each weaker than the one before and with its own seed, so that they
// don't sound like echoes of one burst.
std::vector<float> Crash() {
  std::vector<float> out(Samples(1.1));
  AddImpact(out, 0.0, 1.0f, 701);
  AddImpact(out, 0.13, 0.55f, 702);
  AddImpact(out, 0.31, 0.3f, 703);
  return FinishOneShot(std::move(out), 0.95f, 0.15f);
}

// ---- sound bank

std::vector<float> ButtonClick() {
  std::vector<float> out(Samples(0.05));
  Noise noise(801);
  Filter edge(5000.0f, 0.7f);
  Phase phase;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    edge.Run(noise.Next());
    // The noise dies four times as fast as the tone (1.5 ms against 6 ms), so it only sharpens the
    // onset.
    out[i] = Sine().At(phase.Advance(1900.0)) * std::exp(-t / 0.006f) + 0.6f * edge.high * std::exp(-t / 0.0015f);
  }
  return FinishOneShot(std::move(out), 0.6f, 0.005f);
}

std::vector<float> TikCoin() {
  std::vector<float> out(Samples(0.035));
  Phase a, b;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // By the end of the 35 ms buffer the envelope is near 0.00016, so little is left to cut off.
    out[i] = (Sine().At(a.Advance(3300.0)) + 0.4f * Sine().At(b.Advance(5100.0))) * std::exp(-t / 0.004f);
  }
  return FinishOneShot(std::move(out), 0.5f, 0.004f);
}

// Two bright square-ish notes, the second ringing out.
std::vector<float> Coin() {
  std::vector<float> out(Samples(0.6));
  // Even harmonics are zero; the odd ones fall off roughly as a square wave's do.
  const Wavetable bright({1.0f, 0.0f, 0.35f, 0.0f, 0.18f, 0.0f, 0.08f});
  AddNote(out, bright, 0.0, 0.07, MidiHz(83), 0.8f, {0.002f, 0.0f, 0.005f});
  // A fourth above the first note (B to E), starting 5 ms after that one's 70 ms are over.
  AddNote(out, bright, 0.075, 0.5, MidiHz(88), 0.8f, {0.002f, 0.15f, 0.02f});
  return FinishOneShot(std::move(out), 0.85f);
}

// A rising arpeggio of bells with a few glints above it.
std::vector<float> Star() {
  std::vector<float> out(Samples(1.0));
  const Wavetable bell({1.0f, 0.0f, 0.25f, 0.0f, 0.1f});
  const int notes[] = {88, 91, 95, 100, 103};
  for (int i = 0; i < 5; ++i) {
    const double at = 0.055 * i;
    const float hz = MidiHz(notes[i]);
    AddNote(out, bell, at, 0.6, hz, 0.5f, {0.002f, 0.25f, 0.1f});
    // A quieter, shorter partial at 2.76 times the pitch, outside the harmonic series, gives the
    // struck-metal colour.
    AddNote(out, Sine(), at, 0.2, hz * 2.76f, 0.15f, {0.001f, 0.06f, 0.05f});
  }
  Noise glints(901);
  for (int i = 0; i < 8; ++i) {
    // Time and pitch are drawn in separate statements because C++ leaves the order of evaluation
    // within one argument list open; drawing both there could change the clip between compilers.
    const double at = 0.02 + 0.5 * glints.Unit();
    AddNote(out, Sine(), at, 0.05, 4000.0f + 3000.0f * glints.Unit(), 0.12f, {0.001f, 0.02f, 0.03f});
  }
  return FinishOneShot(std::move(out), 0.85f, 0.1f);
}

// An upward whoosh: a rising tone with band noise an octave above it.
std::vector<float> Zup() {
  const size_t n = Samples(0.4);
  std::vector<float> out(n);
  Noise noise(1001);
  Filter air;
  Phase phase;
  for (size_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(n);
    // Exponential in x, so the pitch climbs evenly to the ear: 250 Hz at the start, about 707 Hz
    // halfway, close to 2000 Hz at the end.
    const float hz = 250.0f * std::pow(8.0f, x);
    if (i % 32 == 0) air.Tune(2.0f * hz, 1.5f);
    air.Run(noise.Next());
    // Rises over the first three quarters and falls over the last; both branches give 1 at x =
    // 0.75, so there is no step.
    const float env = x < 0.75f ? x / 0.75f : (1.0f - x) / 0.25f;
    out[i] = env * env * (0.5f * Sine().At(phase.Advance(hz)) + 1.2f * air.band);
  }
  return FinishOneShot(std::move(out), 0.8f);
}

// A whoosh past: band noise sweeping up and back down as it swells and fades.
std::vector<float> Flash() {
  const size_t n = Samples(0.6);
  std::vector<float> out(n);
  Noise noise(1101);
  Filter air;
  for (size_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(n);
    const float swell = std::sin(static_cast<float>(kPi) * x);
    // The centre follows the squared swell: 500 Hz at either end, 2000 Hz a quarter of the way in,
    // 3500 Hz in the middle.
    if (i % 32 == 0) air.Tune(500.0f + 3000.0f * swell * swell, 1.2f);
    air.Run(noise.Next());
    out[i] = air.band * swell * swell;
  }
  return FinishOneShot(std::move(out), 0.85f);
}

// An explosion: noise that darkens as it fades, a falling boom and crackle.
std::vector<float> Blast() {
  std::vector<float> out(Samples(1.8));
  Noise noise(1201), crackle(1202);
  Filter body, spark(3000.0f, 0.8f);
  Phase boom;
  Decay darken(0.12f), bodyDecay(0.45f), crackleRate(0.3f), fall(0.5f), boomDecay(0.6f);
  const float sparkDecay = DecayFactor(0.0015f);
  float sparkLevel = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float cutoff = darken.Next();
    if (i % 32 == 0) body.Tune(180.0f + 6000.0f * cutoff, 0.7f);
    const float x = noise.Next();
    body.Run(x);
    spark.Run(x);
    // Crackles start at about 150 a second and thin out with crackleRate. The time test stands
    // last, so the generator and the decay advance on every sample even after 0.9 s.
    if (crackle.Unit() < 150.0f / kRate * crackleRate.Next() && t < 0.9f) sparkLevel = crackle.Unit();
    // A 3 ms ramp keeps the body and boom from starting with a click; the crackle is left out of
    // it.
    const float attack = std::min(1.0f, t / 0.003f);
    const float low = Sine().At(boom.Advance(28.0f + 75.0f * fall.Next())) * boomDecay.Next();
    out[i] = attack * (1.5f * body.low * bodyDecay.Next() + 0.9f * low) + 0.5f * spark.band * sparkLevel;
    sparkLevel *= sparkDecay;
  }
  return FinishOneShot(std::move(out), 0.95f, 0.2f);
}

// A short brass fanfare: a rising arpeggio into a held chord.
std::vector<float> Complete() {
  std::vector<float> out(Samples(2.0));
  const Wavetable brass(Harmonics(10, 1.1f, 1.0f));
  const NoteShape shortNote{0.012f, 0.0f, 0.04f};
  const int lead[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) AddNote(out, brass, 0.12 * i, 0.1, MidiHz(lead[i]), 0.3f, shortNote);
  AddNote(out, brass, 0.36, 0.22, MidiHz(79), 0.3f, shortNote);
  const NoteShape chord{0.02f, 1.2f, 0.35f};
  // A C major chord over a low C. It starts at 0.62 s and is held for 1 s, which leaves 0.38 s of
  // the buffer for it to die away.
  for (int note : {72, 76, 79, 84}) AddNote(out, brass, 0.62, 1.0, MidiHz(note), 0.22f, chord);
  AddNote(out, brass, 0.62, 1.0, MidiHz(48), 0.3f, chord);
  return FinishOneShot(std::move(out), 0.9f, 0.03f);
}

// ---- music: four bars at 120 beats a minute, written round the loop so that the notes and
// drums of the last bar ring on into the first.

constexpr double kBeat = 0.5;

void AddKick(std::vector<float>& out, double at) {
  const size_t begin = Samples(at);
  Phase phase;
  Decay sweep(0.04f), level(0.18f);
  for (size_t j = 0; j < Samples(0.4); ++j) {
    const float hz = 45.0f + 80.0f * sweep.Next();
    // The final true makes Mix wrap: samples beyond the end of the loop land at its start.
    Mix(out, begin + j, 0.9f * Sine().At(phase.Advance(hz)) * level.Next(), true);
  }
}

void AddSnare(std::vector<float>& out, double at, uint32_t seed) {
  const size_t begin = Samples(at);
  Noise noise(seed);
  Filter rattle(1800.0f, 0.7f);
  Phase body;
  Decay rattleDecay(0.07f), bodyDecay(0.04f);
  for (size_t j = 0; j < Samples(0.25); ++j) {
    rattle.Run(noise.Next());
    const float v = 0.7f * rattle.band * rattleDecay.Next() + 0.4f * Sine().At(body.Advance(190.0)) * bodyDecay.Next();
    // Noise can start at any value, so the first 44 samples ramp up from zero to avoid a click.
    Mix(out, begin + j, v * std::min(1.0f, static_cast<float>(j) / 44.0f), true);
  }
}

void AddHat(std::vector<float>& out, double at, float gain, uint32_t seed) {
  const size_t begin = Samples(at);
  Noise noise(seed);
  Filter tick(7000.0f, 0.7f);
  Decay level(0.025f);
  for (size_t j = 0; j < Samples(0.1); ++j) {
    tick.Run(noise.Next());
    Mix(out, begin + j, gain * tick.high * level.Next() * std::min(1.0f, static_cast<float>(j) / 22.0f), true);
  }
}

std::vector<float> Music() {
  // 16 beats of 0.5 s make exactly 8 s. No tail is added, because whatever rings past the end is
  // wrapped to the front.
  std::vector<float> out(Samples(16 * kBeat));
  // C, A minor, F, G: bass root, then the chord's notes from low to high.
  struct Bar { int bass; int chord[3]; };
  static constexpr Bar kBars[] = {{36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
  const Wavetable pad({1.0f, 0.5f, 0.25f, 0.12f, 0.06f});
  const Wavetable bass({1.0f, 0.6f, 0.3f, 0.2f, 0.1f});
  const Wavetable bell({1.0f, 0.0f, 0.3f, 0.0f, 0.1f});
  const NoteShape padShape{0.08f, 0.0f, 0.3f}, bassShape{0.005f, 0.25f, 0.03f}, arpShape{0.003f, 0.2f, 0.08f};
  static constexpr int kBassOctave[8] = {0, 0, 12, 0, 0, 0, 12, 0};
  static constexpr int kArp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  // Raised before each hat and snare, so no two share their noise. A bar uses ten seeds: the first
  // takes 1301 to 1308 for hats, then 1309 and 1310 for snares.
  uint32_t seed = 1300;
  for (int b = 0; b < 4; ++b) {
    const Bar& bar = kBars[b];
    const double barStart = 4 * kBeat * b;
    for (int note : bar.chord) {
      AddNote(out, pad, barStart, 4 * kBeat - 0.1, MidiHz(note), 0.1f, padShape, true);
      // A second voice about 5 cents sharp beats slowly against the first and thickens the pad; at
      // middle C the beat is about 0.8 Hz.
      AddNote(out, pad, barStart, 4 * kBeat - 0.1, MidiHz(note) * 1.003f, 0.06f, padShape, true);
    }
    for (int e = 0; e < 8; ++e) {
      // Eighth notes, 0.25 s apart; the bass is held for 0.22 s so that its repeated notes stay
      // separate.
      const double at = barStart + e * kBeat / 2;
      AddNote(out, bass, at, kBeat / 2 - 0.03, MidiHz(bar.bass + kBassOctave[e]), 0.45f, bassShape, true);
      AddNote(out, bell, at, kBeat / 2, MidiHz(bar.chord[kArp[e]] + 12), 0.12f, arpShape, true);
      AddHat(out, at, e % 2 ? 0.25f : 0.15f, ++seed);
    }
    AddKick(out, barStart);
    AddKick(out, barStart + 2 * kBeat);
    // A pickup into the repeat: it starts at 7.75 s and lasts 0.4 s, so its last 0.15 s sound at
    // the start of the loop.
    if (b == 3) AddKick(out, barStart + 3.5 * kBeat);
    AddSnare(out, barStart + kBeat, ++seed);
    AddSnare(out, barStart + 3 * kBeat, ++seed);
  }
  // FinishLoop isn't needed, as the wrapped notes already join end to start. Both steps need the
  // complete mix, so they come after the last note.
  StartAtZeroCrossing(out, Samples(0.01));
  Normalise(out, 0.8f);
  return out;
}

struct Recipe {
  SynthClipInfo info;
  std::vector<float> (*make)();
};

// This order is also that of the catalogue and of ClipBank::clips(). Names are matched exactly,
// case included.
constexpr Recipe kRecipes[] = {
    {{"IdleEngine", true}, IdleEngine}, {{"LowEngine", true}, LowEngine},
    {{"HighEngine", true}, HighEngine}, {{"nitro", true}, Nitro},
    {{"switchGear", false}, SwitchGear}, {{"skid", true}, Skid},
    {{"rolling", true}, Rolling},       {{"gravel", true}, Gravel},
    {{"crash", false}, Crash},          {{"ButtonClick", false}, ButtonClick},
    {{"Coin", false}, Coin},            {{"Complete", false}, Complete},
    {{"Flash", false}, Flash},          {{"Blast", false}, Blast},
    {{"Star", false}, Star},            {{"TikCoin", false}, TikCoin},
    {{"Zup", false}, Zup},              {{"Music", true}, Music},
};

// Copied from the recipes at compile time, so the public list can't drift from them. Its static
// storage keeps the span from SynthClipCatalogue valid for the whole run.
constexpr auto kCatalogue = [] {
  std::array<SynthClipInfo, std::size(kRecipes)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kRecipes[i].info;
  return names;
}();

}  // namespace

std::span<const SynthClipInfo> SynthClipCatalogue() { return kCatalogue; }

// Runs the recipe again on each call; ClipBank is the way to make a clip once and reuse it.
ClipRef SynthesiseClip(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.info.name == name) return synth::MakeSynthClip(std::string(name), r.make());
  return nullptr;
}

// Renders the whole catalogue up front. The names come from the recipes themselves, so each lookup
// finds its recipe, and Get and SampleBytes can dereference the entries without a null test.
ClipBank::ClipBank() {
  clips_.reserve(kCatalogue.size());
  for (const SynthClipInfo& info : kCatalogue) clips_.push_back(SynthesiseClip(info.name));
}

ClipRef ClipBank::Get(std::string_view name) const {
  for (const ClipRef& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

// Counts the sample data alone, not the clip objects or spare vector capacity.
size_t ClipBank::SampleBytes() const {
  size_t bytes = 0;
  for (const ClipRef& c : clips_) bytes += c->samples.size() * sizeof(float);
  return bytes;
}

}  // namespace sw
