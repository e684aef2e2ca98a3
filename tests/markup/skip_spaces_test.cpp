// White space that takes no step of the colours: the other characters are coloured as the same
// text without its white space would be, and each run of white space shows the colour before it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "markup/text/display_width.h"

namespace tamrela {
namespace {

// Each character's colour in the runs, none for a bare one.
std::vector<std::optional<Rgb>> CharacterColors(const std::vector<ColoredRun>& runs,
                                                std::vector<std::string>* characters = nullptr) {
  std::vector<std::optional<Rgb>> colors;
  for (const ColoredRun& run : runs) {
    const TextCharacters split(run.text);
    std::vector<std::size_t> positions(split.size() + 1);
    for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
    const std::vector<std::size_t> offsets = split.ByteOffsets(positions);
    for (std::size_t k = 0; k < split.size(); ++k) {
      colors.push_back(run.color);
      if (characters != nullptr) {
        characters->emplace_back(run.text.substr(offsets[k], offsets[k + 1] - offsets[k]));
      }
    }
  }
  return colors;
}

TEST(SkipSpacesTest, OtherCharactersColourAsWithoutTheSpaces) {
  static const std::vector<std::string> kPieces = {
      "a", "b", "ж", " ", "  ", "\t", "\u3000", "e\u0301", "\U0001F44D\U0001F3FD"};
  std::mt19937 random(20270104);
  int checked = 0;
  for (int round = 0; round < 500; ++round) {
    MarkupRequest request;
    request.mode = static_cast<Mode>(random() % static_cast<unsigned>(Mode::Count));
    request.stops = DefaultStops(request.mode);
    request.limits = DefaultLimits(request.mode);
    if (request.mode == Mode::Gradient && random() % 2 == 0) request.limits = {3};
    std::string text;
    std::string unspaced;
    for (int n = 1 + static_cast<int>(random() % 30); n > 0; --n) {
      const std::string& piece = kPieces[random() % kPieces.size()];
      text += piece;
      if (!IsBlank(piece)) unspaced += piece;
    }
    if (unspaced.empty()) continue;
    request.text = text;
    request.skipSpaces = true;
    MarkupRequest without = request;
    without.text = unspaced;
    without.skipSpaces = false;
    const std::uint64_t seed = random();
    std::vector<ColoredRun> skipped;
    std::vector<ColoredRun> alone;
    try {
      SeededRandom draws(seed);
      skipped = MakeColoredRuns(request, draws);
    } catch (const TextTooShort&) {
      SeededRandom draws(seed);
      EXPECT_THROW(MakeColoredRuns(without, draws), TextTooShort) << text;
      continue;
    }
    SeededRandom draws(seed);
    alone = MakeColoredRuns(without, draws);
    std::vector<std::string> characters;
    const std::vector<std::optional<Rgb>> colors = CharacterColors(skipped, &characters);
    const std::vector<std::optional<Rgb>> expected = CharacterColors(alone);
    std::size_t next = 0;
    std::optional<Rgb> before;
    for (std::size_t k = 0; k < characters.size(); ++k) {
      SCOPED_TRACE(text + " at " + std::to_string(k));
      if (IsBlank(characters[k])) {
        // The first colour, for white space that starts the text.
        EXPECT_EQ(colors[k], before ? before : expected.front());
      } else {
        ASSERT_LT(next, expected.size());
        EXPECT_EQ(colors[k], expected[next++]);
        before = colors[k];
      }
    }
    EXPECT_EQ(next, expected.size());
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace tamrela
