#pragma once

// The engine's random draws: an interface that tests script, and the program's seeded generator.

#include <cstdint>
#include <random>

namespace tamrela {

// Where the random scheme and the four-colour split take their draws from. Tests script it.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in 0..bound-1, bound >= 1.
  virtual int UniformBelow(int bound) = 0;
};

// The program's generator: seeded once, so the same seed repeats the same draws.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed);
  // A seed taken from the clock, for a run that should not repeat the last one.
  static std::uint64_t ClockSeed();
  int UniformBelow(int bound) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace tamrela
