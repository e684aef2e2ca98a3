// RunMaker colours line after line with the memory of the lines before: the same runs as
// MakeColoredRuns, and no allocation once the longest line has been coloured. This program
// counts every allocation, so it is a program of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace tamrela {
namespace {

using testing::kModes;

// Lines of every kind the walk treats apart: ASCII, two-byte letters, marks, emoji sequences,
// flags, Hangul, an Indic conjunct that goes to ICU, and a line past 65,536 characters.
std::vector<std::string> Lines() {
  std::string longLine;
  for (int k = 0; k < 30'000; ++k) longLine += "ж\u0301 \U0001F1F7\U0001F1FA";
  return {"Hello, world!",
          "Съешь же ещё этих мягких французских булок",
          "cafe\u0301 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 ok",
          "\U0001F1F7\U0001F1FA\U0001F1F7 \uAC00\u11A8\u1100\u1161 \u0915\u094D\u0937 \u0D4Ex",
          "a\r\nb\tc\x01 and a control",
          longLine};
}

CheckedSettings SettingsFor(Mode mode) {
  MarkupRequest request = testing::Request(mode, "");
  if (mode == Mode::Spectrum) request.scheme = 0;  // draws, so that the draws are compared too
  return CheckSettings(request);
}

TEST(RunMakerTest, GivesTheRunsOfMakeColoredRuns) {
  RunMaker maker;
  for (const Mode mode : kModes) {
    const CheckedSettings settings = SettingsFor(mode);
    SeededRandom forMaker(7);
    SeededRandom forFunction(7);
    for (const std::string& line : Lines()) {
      const std::span<const ColoredRun> runs = maker.Make(line, settings, forMaker);
      const std::vector<ColoredRun> expected = MakeColoredRuns(line, settings, forFunction);
      ASSERT_EQ(std::vector<ColoredRun>(runs.begin(), runs.end()), expected)
          << ModeName(mode) << ": " << line.substr(0, 40);
    }
  }
}

TEST(RunMakerTest, AllocatesNothingOnceTheLongestLineIsColoured) {
  const std::vector<std::string> lines = Lines();
  std::vector<CheckedSettings> settings;
  for (const Mode mode : kModes) settings.push_back(SettingsFor(mode));
  RunMaker maker;
  SeededRandom random(1);
  for (const CheckedSettings& each : settings) {
    for (const std::string& line : lines) maker.Make(line, each, random);
  }
  const long before = allocations.load();
  std::size_t runs = 0;
  for (int round = 0; round < 3; ++round) {
    for (const CheckedSettings& each : settings) {
      for (const std::string& line : lines) runs += maker.Make(line, each, random).size();
    }
  }
  EXPECT_EQ(allocations.load() - before, 0) << "over " << runs << " runs";
}

}  // namespace
}  // namespace tamrela
