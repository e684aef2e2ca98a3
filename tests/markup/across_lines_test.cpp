// AcrossLinesColorer, which colours a block line by line as if it were one text: random blocks
// and settings against the whole block coloured at once with the same seed, and the character
// count it was given held to.

#include "markup/coloring/across_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using ::testing::Property;
using ::testing::Throws;

// Lines of letters, spaces, Cyrillic and emoji sequences; some empty.
std::vector<std::string> RandomLines(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {
      "a", "b", " ", "ж", "e\u0301", "\U0001F44D\U0001F3FD", "<", "\t"};
  std::vector<std::string> lines(std::uniform_int_distribution<std::size_t>(1, 12)(random));
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 30);
  for (std::string& line : lines) {
    for (int k = length(random); k > 0; --k) line += kPieces[piece(random)];
  }
  return lines;
}

MarkupRequest RandomRequest(std::mt19937& random) {
  MarkupRequest request;
  request.mode = static_cast<Mode>(std::uniform_int_distribution<int>(0, 4)(random));
  request.scheme = std::uniform_int_distribution<int>(0, 4)(random);
  std::uniform_int_distribution<int> channel(0, 255);
  const int stops = request.mode == Mode::Gradient
                        ? std::uniform_int_distribution<int>(2, 9)(random)
                        : StopCount(request.mode);
  for (int k = 0; k < stops; ++k) {
    request.stops.push_back(Rgb{static_cast<std::uint8_t>(channel(random)),
                                static_cast<std::uint8_t>(channel(random)),
                                static_cast<std::uint8_t>(channel(random))});
  }
  const int limits = request.mode == Mode::Gradient ? 1 : LimitCount(request.mode);
  for (int k = 0; k < limits; ++k) {
    request.limits.push_back(std::uniform_int_distribution<int>(1, MaxLimit(request.mode))(random));
  }
  if (request.mode != Mode::Spectrum && random() % 2 == 0) request.blend = Blend::OkLab;
  return request;
}

// The colour of each character of the runs, in order.
std::vector<std::optional<Rgb>> ColorPerCharacter(std::span<const ColoredRun> runs) {
  std::vector<std::optional<Rgb>> colors;
  for (const ColoredRun& run : runs) {
    for (std::size_t k = 0; k < CountCharacters(run.text); ++k) colors.push_back(run.color);
  }
  return colors;
}

// Every character takes the colour it has when all lines, joined without their ends, are coloured
// as one text with the same draws; the lines' runs hold their text. Spaces of the spectrum mode,
// which a line's start or end can leave alone in a run and so bare, are left out.
TEST(AcrossLinesTest, EachCharacterTakesItsColourInTheWhole) {
  std::mt19937 random(31);
  int checked = 0;
  for (int round = 0; round < 500; ++round) {
    const std::vector<std::string> lines = RandomLines(random);
    const MarkupRequest request = RandomRequest(random);
    const CheckedSettings settings = CheckSettings(request);
    std::string whole;
    for (const std::string& line : lines) whole += line;
    const std::uint64_t seed = random();

    SeededRandom wholeDraws(seed);
    std::vector<ColoredRun> wholeRuns;
    try {
      wholeRuns = MakeColoredRuns(whole, settings, wholeDraws);
    } catch (const TextTooShort&) {
      if (whole.empty()) continue;  // no characters are not too few: see the next test
      SeededRandom draws(seed);
      EXPECT_THAT([&] { AcrossLinesColorer(CountCharacters(whole), settings, draws); },
                  Throws<TextTooShort>());
      continue;
    }
    const std::vector<std::optional<Rgb>> expected = ColorPerCharacter(wholeRuns);

    SeededRandom draws(seed);
    AcrossLinesColorer colorer(CountCharacters(whole), settings, draws);
    std::vector<std::optional<Rgb>> colors;
    std::string characters;
    for (const std::string& line : lines) {
      std::string text;
      for (const ColoredRun& run : colorer.Next(line)) {
        ASSERT_FALSE(run.text.empty());
        text += run.text;
        for (const std::optional<Rgb>& color : ColorPerCharacter(std::span(&run, 1))) {
          colors.push_back(color);
        }
      }
      ASSERT_EQ(text, line);
      characters += line;
    }
    ASSERT_EQ(colors.size(), expected.size());
    TextCharacters split;
    split.Assign(characters);
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> positions(split.size() + 1);
    for (std::size_t k = 0; k <= split.size(); ++k) positions[k] = k;
    split.ByteOffsets(positions, offsets);
    for (std::size_t k = 0; k < colors.size(); ++k) {
      const bool space = characters.substr(offsets[k], offsets[k + 1] - offsets[k]) == " ";
      if (request.mode == Mode::Spectrum && space) continue;
      ASSERT_EQ(colors[k], expected[k]) << "round " << round << " character " << k;
    }
    // The draws made are those of the whole text.
    EXPECT_EQ(draws.UniformBelow(1 << 30), wholeDraws.UniformBelow(1 << 30));
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

TEST(AcrossLinesTest, NoCharactersAreNotTooFewAndLinesPastTheCountAreRefused) {
  SeededRandom random(1);
  MarkupRequest request = testing::Request(Mode::FourColor, "");
  const CheckedSettings settings = CheckSettings(request);
  AcrossLinesColorer none(0, settings, random);
  EXPECT_TRUE(none.Next("").empty());
  EXPECT_THAT([&] { none.Next("x"); }, Throws<std::length_error>());

  AcrossLinesColorer nine(9, settings, random);
  EXPECT_EQ(nine.Next("abcd").size(), 4u);
  EXPECT_THAT([&] { nine.Next("\xFF"); }, Throws<InvalidText>());
  EXPECT_EQ(nine.Next("efghi").size(), 5u);
  EXPECT_THAT([&] { nine.Next("j"); }, Throws<std::length_error>());
  EXPECT_THAT([&] { AcrossLinesColorer(8, settings, random); },
              Throws<TextTooShort>(Property(&TextTooShort::minimum, 9)));
}

}  // namespace
}  // namespace tamrela
