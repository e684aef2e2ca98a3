/*
 * Draws uniform integers from one 64-bit Mersenne Twister; each draw advances the engine, so a
 * result depends on the seed and on all draws before it.
 */
#include "markup/coloring/random_source.h"

#include <chrono>
#include <stdexcept>

namespace tamrela {

SeededRandom::SeededRandom(std::uint64_t seed) : engine_(seed) {}

std::uint64_t SeededRandom::ClockSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

int SeededRandom::UniformBelow(int bound) {
  if (bound < 1) throw std::invalid_argument("random bound must be at least 1");
  return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

}  // namespace tamrela
