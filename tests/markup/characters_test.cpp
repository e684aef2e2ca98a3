// TextCharacters' count of user-perceived characters and their byte offsets, against ICU's own
// break iterator on a table of cases, random mixed texts and texts long enough to thin the kept
// boundaries; and the offset at which invalid UTF-8 is refused.

#include "markup/text/characters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "markup/errors.h"
#include "reference_boundaries.h"

namespace tamrela {
namespace {

using ::testing::Property;
using testing::ReferenceBoundaries;
using ::testing::Throws;

// Every character boundary of a text, from 0 to its length in bytes.
std::vector<std::size_t> Boundaries(std::string_view text) {
  const TextCharacters characters(text);
  std::vector<std::size_t> positions(characters.size() + 1);
  std::iota(positions.begin(), positions.end(), 0);
  return characters.ByteOffsets(positions);
}

struct CountCase {
  const char* name;
  std::string text;
  std::size_t characters;
};

TEST(TextCharactersTest, CountsUserPerceivedCharacters) {
  const CountCase cases[] = {
      {"empty", "", 0},
      {"ascii", "Hello world", 11},
      {"crlf counts twice", "a\r\nb", 4},
      {"lone cr and lf", "\r\r\n\n", 4},
      {"nul and controls", std::string("a\0b\x01\x7f", 5), 5},
      {"cyrillic", "Привет, мир", 11},
      {"windows-1251 extras", "№€‰«»—", 6},
      {"soft hyphen", "a\u00ADb", 3},
      {"combining accent after ascii", "e\u0301te\u0301", 3},
      {"combining accent after cyrillic", "и\u0306", 1},
      {"accent after control", "\n\u0301", 2},
      {"flag", "\U0001F1F7\U0001F1FA", 1},
      {"three regional indicators", "\U0001F1F7\U0001F1FA\U0001F1F7", 2},
      {"skin tone", "\U0001F44D\U0001F3FD!", 2},
      {"family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
      {"hangul jamo", "\u1100\u1161\u11A8", 1},
      {"devanagari spacing mark", "\u0915\u093F", 1},
      {"right to left", "שלום", 4},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(CountCharacters(c.text), c.characters) << c.name;
    EXPECT_EQ(Boundaries(c.text), ReferenceBoundaries(c.text)) << c.name;
  }
}

TEST(TextCharactersTest, RefusesInvalidUtf8AtItsOffset) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"ab\x80", 2},            // stray continuation byte
      {"a\xC0\x80", 1},         // overlong NUL
      {"\xE2\x82", 0},          // cut short
      {"x\xED\xA0\x80", 1},     // surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},  // no such lead byte
      {"Привет\xFF", 12},
  };
  for (const auto& [text, offset] : cases) {
    EXPECT_THAT([&] { CountCharacters(text); },
                Throws<InvalidText>(Property(&InvalidText::byteOffset, offset)))
        << text;
  }
}

// Random texts from code points that exercise every shortcut and every rule that joins code
// points: the fast paths must agree with ICU's own segmentation everywhere.
TEST(TextCharactersTest, AgreesWithIcuOnMixedText) {
  const std::vector<std::string> pieces = {
      "a", " ", "\r", "\n", "\t", "Я", "ё", "\u0301", "\u0306", "\u200D", "\U0001F468",
      "\U0001F3FD", "\U0001F1F7", "\U0001F1FA", "\u0915", "\u093F", "\u094D", "\u1100", "\u1161",
      "\u11A8", "\uAC00", "\u0600", "\uFE0F", "\u00AD", "\u05D0", "\U0001F600", "€",
      // Pictographs below U+0800 and past it, joiners, tags, Hangul syllables and trailing jamo,
      // a prepended letter, Indic consonants and virama, a Thai spacing vowel.
      "\u00A9", "\u2764", "\U0001F469", "\U0001F3F4", "\U000E0067", "\uAC01", "\u0D4E", "\u0924",
      "\u0937", "\u0E33", "\u20E3", "#"};
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
    ASSERT_EQ(Boundaries(text), ReferenceBoundaries(text)) << text;
  }
}

// Long texts reach positions through checkpoints and capped ASCII runs; sparse look-ups must land
// on the same boundaries as a full walk.
TEST(TextCharactersTest, LongMixedTextsAgreeWithIcu) {
  const std::vector<std::string> pieces = {std::string(10'000, 'a'),
                                           "Я",
                                           "e\u0301",
                                           "\r\n",
                                           "\U0001F1F7\U0001F1FA",
                                           std::string(5'000, ' '),
                                           "ё",
                                           "\U0001F44D\U0001F3FD",
                                           "z"};
  std::mt19937 random(99);
  for (int round = 0; round < 5; ++round) {
    std::string text;
    for (int k = 0; k < 3'000; ++k) {
      const std::size_t pick = random() % pieces.size();
      // Long ASCII stretches now and then, short characters mostly.
      if ((pick == 0 || pick == 5) && random() % 50 != 0) continue;
      text += pieces[pick];
    }
    const std::vector<std::size_t> reference = ReferenceBoundaries(text);
    ASSERT_EQ(Boundaries(text), reference);
    const TextCharacters characters(text);
    std::vector<std::size_t> sparse;
    for (std::size_t p = 0; p < characters.size(); p += 1 + random() % 7'000) sparse.push_back(p);
    const std::vector<std::size_t> offsets = characters.ByteOffsets(sparse);
    for (std::size_t k = 0; k < sparse.size(); ++k) {
      ASSERT_EQ(offsets[k], reference[sparse[k]]) << "position " << sparse[k];
    }
  }
}

// A text of up to 4 KiB keeps every character's start, a longer one checkpoints: either side of
// that edge, and with a character across it, each offset is where ICU puts the boundary.
TEST(TextCharactersTest, OffsetsAgreeWithIcuEitherSideOfTheShortTextEdge) {
  const std::string samples[] = {"Я", "é", "👍🏽", "ab"};
  for (const std::string& sample : samples) {
    for (std::size_t size = 4'088; size <= 4'104; ++size) {
      std::string text = "ж";
      while (text.size() + sample.size() <= size) text += sample;
      text.append(size - text.size(), 'x');
      ASSERT_EQ(Boundaries(text), ReferenceBoundaries(text)) << sample << ", " << size << " bytes";
    }
  }
}

// Past 65,536 characters of non-ASCII text the kept boundaries are thinned, more than once for
// the longest; every position must still land where ICU puts it.
TEST(TextCharactersTest, OffsetsStayExactAfterBoundariesAreThinned) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"Я", 65'537},
      {"ё ", 150'000},
      {"e\u0301\U0001F1F7\U0001F1FAж", 100'000},
      {"\U0001F468\u200D\U0001F469 ab", 70'000},
  };
  for (const auto& [sample, times] : cases) {
    std::string text;
    for (std::size_t k = 0; k < times; ++k) text += sample;
    const std::vector<std::size_t> reference = ReferenceBoundaries(text);
    const TextCharacters characters(text);
    ASSERT_EQ(characters.size() + 1, reference.size()) << sample;
    std::vector<std::size_t> positions;
    for (std::size_t p = 0; p < characters.size(); p += 1 + p % 997) positions.push_back(p);
    positions.push_back(characters.size());
    const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
    for (std::size_t k = 0; k < positions.size(); ++k) {
      ASSERT_EQ(offsets[k], reference[positions[k]]) << sample << ", position " << positions[k];
    }
  }
}

// One object given text after text, long and short, valid and not, answers as a new one would.
TEST(TextCharactersTest, AssignedTextsAnswerAsNewOnes) {
  std::string longText;
  for (int k = 0; k < 80'000; ++k) longText += "ж\u0301";
  const std::string texts[] = {
      longText, "ab", "", "Привет\xFF", "e\u0301 \U0001F1F7\U0001F1FA", "plain ascii", "\xC0\x80"};
  TextCharacters reused;
  for (const std::string& text : texts) {
    std::optional<TextCharacters> fresh;
    try {
      fresh.emplace(text);
    } catch (const InvalidText& e) {
      EXPECT_THAT([&] { reused.Assign(text); },
                  Throws<InvalidText>(Property(&InvalidText::byteOffset, e.byteOffset())));
      continue;
    }
    reused.Assign(text);
    ASSERT_EQ(reused.size(), fresh->size());
    std::vector<std::size_t> positions(fresh->size() + 1);
    std::iota(positions.begin(), positions.end(), 0);
    EXPECT_EQ(reused.ByteOffsets(positions), fresh->ByteOffsets(positions));
  }
}

TEST(TextCharactersTest, CharacterLongerThanTheSegmentationWindow) {
  std::string text = "ab";
  for (int k = 0; k < 1'500'000; ++k) text += "\u0301";  // 3 MB of accents on one letter
  text += "cd";
  EXPECT_EQ(CountCharacters(text), 4u);
  EXPECT_EQ(Boundaries(text),
            (std::vector<std::size_t>{0, 1, text.size() - 2, text.size() - 1, text.size()}));
}

TEST(TextCharactersTest, OffsetsOfChosenPositions) {
  const std::string text = "ab\u0301Яz\U0001F1F7\U0001F1FAq";
  const TextCharacters characters(text);
  ASSERT_EQ(characters.size(), 6u);
  const std::vector<std::size_t> positions = {0, 2, 2, 4, 6};
  EXPECT_EQ(characters.ByteOffsets(positions), (std::vector<std::size_t>{0, 4, 4, 7, text.size()}));
}

}  // namespace
}  // namespace tamrela
