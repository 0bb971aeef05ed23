#pragma once
// Measuring sound: the level of a stretch of 16-bit samples.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrin::test {

// The root mean square of samples [from, to), cut to the samples there are;
// 0 for none.
inline double Rms(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  if (to > samples.size()) to = samples.size();
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace tavrin::test
