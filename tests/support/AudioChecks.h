// Measures of clips as a player hears them, shared by the synthesiser's and the game's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw::test {

inline float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The largest step between neighbours (wrapping round the end) measured against the RMS of the
// steps within 256 samples of it: a click is one step far above its surroundings.
inline float LargestIsolatedStep(const std::vector<float>& s) {
  const size_t n = s.size(), w = 256;
  std::vector<double> sq(n);
  for (size_t i = 0; i < n; ++i) sq[i] = std::pow(static_cast<double>(s[(i + 1) % n]) - s[i], 2);
  double window = 0;
  for (size_t k = n - w; k < n; ++k) window += sq[k];
  for (size_t k = 0; k <= w; ++k) window += sq[k];
  double worst = 0;
  for (size_t i = 0; i < n; ++i) {
    const double around = (window - sq[i]) / (2 * w);
    if (around > 0) worst = std::max(worst, std::sqrt(sq[i] / around));
    window += sq[(i + w + 1) % n] - sq[(i + n - w) % n];
  }
  return static_cast<float>(worst);
}

}  // namespace sw::test
