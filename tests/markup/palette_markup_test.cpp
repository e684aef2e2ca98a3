/*
 * Checks spectrum colouring from the palette table up to finished markup. The palette is compared
 * cell by cell with a table written out by hand, and the spreading of characters over 19 slots is
 * checked separately through DistributeToSlots. The remaining tests join the two: text goes
 * through MakeSpectrumMarkup and is split back into pairs of colour code and text, where an empty
 * code means bare text. Schemes 1 to 4 pick a palette column, while 0 draws a colour for each slot
 * from the generator passed in.
 */
#include "markup/palette_markup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "markup/slots.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::Element;
using testing::Elements;
using testing::ScriptedRandom;
using testing::Unwrapped;
using List = std::vector<Element>;

List Spectrum(std::string_view text, int scheme, RandomSource& random) {
  return Elements(Unwrapped(MakeSpectrumMarkup(text, scheme, FontStyle{}, random)));
}

// For the fixed schemes, which need no scripted draws. Tests of scheme 0 pass their own generator
// and can inspect it afterwards.
List Spectrum(std::string_view text, int scheme) {
  ScriptedRandom random;
  return Spectrum(text, scheme, random);
}

// The palette by position, one column per scheme, as it reads in the design.
constexpr const char* kPaletteByPosition[19][4] = {
    {"CC0000", "FF0000", "FF6666", "FFCCCC"}, {"CC0066", "FF0099", "FF66CC", "FFCCCC"},
    {"CC0099", "FF00CC", "FF66CC", "FFCCFF"}, {"CC00CC", "FF00FF", "FF66FF", "FFCCFF"},
    {"9900CC", "CC00FF", "CC66FF", "CCCCFF"}, {"6600CC", "9900FF", "CC66FF", "CCCCFF"},
    {"3300CC", "3300FF", "9966FF", "CCCCFF"}, {"0066CC", "0099FF", "6699FF", "99CCFF"},
    {"0099CC", "00CCFF", "66CCFF", "CCFFFF"}, {"00CCCC", "00FFFF", "66FFFF", "CCFFFF"},
    {"00CC99", "00FFCC", "66FFCC", "CCFFCC"}, {"00CC66", "00FF99", "66FF99", "CCFFCC"},
    {"00CC33", "00FF66", "66FF99", "99FFCC"}, {"66CC00", "99FF00", "99FF66", "CCFFCC"},
    {"99CC00", "CCFF00", "CCFF66", "CCFFCC"}, {"CCCC00", "FFFF00", "FFFF66", "FFFFCC"},
    {"CC9900", "FFCC00", "FFCC66", "FFCCCC"}, {"CC6600", "FF9900", "FF9966", "FFCCCC"},
    {"CC0000", "FF0000", "FF6666", "FFCCCC"},
};

TEST(SpectrumPaletteTest, EveryCellReadsBack) {
  std::set<std::string_view> distinct;
  for (int position = 1; position <= 19; ++position) {
    for (int scheme = 1; scheme <= 4; ++scheme) {
      const std::string_view code = SpectrumPaletteCode(scheme, position);
      // Palette arguments count from 1 and the table from 0, hence the two subtractions.
      EXPECT_EQ(code, kPaletteByPosition[position - 1][scheme - 1])
          << "scheme " << scheme << ", position " << position;
      distinct.insert(code);
    }
  }
  // Of 76 cells, schemes 1 and 2 give 18 distinct codes each, scheme 3 gives 15 and scheme 4 gives
  // 8, with none shared between schemes.
  EXPECT_EQ(distinct.size(), 59u);
  for (int scheme = 1; scheme <= 4; ++scheme) {
    EXPECT_EQ(SpectrumPaletteCode(scheme, 19), SpectrumPaletteCode(scheme, 1));
  }
  // Scheme 0 is a valid request for markup but has no palette column, so the lookup refuses it.
  EXPECT_THROW(SpectrumPaletteCode(0, 1), std::out_of_range);
  EXPECT_THROW(SpectrumPaletteCode(4, 20), std::out_of_range);
}

// The slots (1-based) that receive characters, in character order.
std::vector<int> OccupiedSlots(std::size_t length) {
  const std::vector<std::size_t> starts = DistributeToSlots(length, 19);
  std::vector<int> slots;
  for (std::size_t k = 1; k < starts.size(); ++k) {
    // Slot k holds the characters from starts[k - 1] up to but not including starts[k]. An empty
    // slot has equal bounds and adds nothing; a slot of two characters appears twice.
    for (std::size_t c = starts[k - 1]; c < starts[k]; ++c) slots.push_back(static_cast<int>(k));
  }
  return slots;
}

TEST(SpectrumMarkupTest, SlotsByLength) {
  EXPECT_EQ(OccupiedSlots(1), (std::vector<int>{19}));
  // Character 1 of 2 falls at 1 * 19 / 2 = 9.5, which rounds to the even 10.
  EXPECT_EQ(OccupiedSlots(2), (std::vector<int>{10, 19}));
  EXPECT_EQ(OccupiedSlots(6), (std::vector<int>{3, 6, 9, 13, 16, 19}));
  EXPECT_EQ(OccupiedSlots(11), (std::vector<int>{2, 3, 5, 7, 9, 10, 12, 14, 16, 17, 19}));
  EXPECT_EQ(OccupiedSlots(18),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(OccupiedSlots(20), (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  9,
                                                 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  std::vector<int> nineteen(19);
  for (int k = 0; k < 19; ++k) nineteen[static_cast<std::size_t>(k)] = k + 1;
  EXPECT_EQ(OccupiedSlots(19), nineteen);

  const auto perSlot = [](std::size_t length) {
    const std::vector<std::size_t> starts = DistributeToSlots(length, 19);
    std::vector<std::size_t> sizes;
    for (std::size_t k = 1; k < starts.size(); ++k) sizes.push_back(starts[k] - starts[k - 1]);
    return sizes;
  };
  // The ratio is 19 / 38 = 0.5 and halves round to even. Characters 3, 4 and 5 give 1.5, 2 and
  // 2.5, all slot 2, while only character 6 reaches slot 3. Character 1 gives 0, which is raised
  // to slot 1.
  EXPECT_EQ(perSlot(38),
            (std::vector<std::size_t>{2, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1}));
  EXPECT_EQ(perSlot(76),
            (std::vector<std::size_t>{5, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 2}));
}

TEST(SpectrumMarkupTest, HelloWorldInTheNormalScheme) {
  // Eleven characters take slots 2, 3, 5, 7, 9, 10, 12, 14, 16, 17 and 19, so the two adjacent l's
  // differ in colour. The space is alone in slot 10 and gets no code.
  EXPECT_EQ(Spectrum("Hello world", 2), (List{{"FF0099", "H"},
                                              {"FF00CC", "e"},
                                              {"CC00FF", "l"},
                                              {"3300FF", "l"},
                                              {"00CCFF", "o"},
                                              {"", " "},
                                              {"00FF99", "w"},
                                              {"99FF00", "o"},
                                              {"FFFF00", "r"},
                                              {"FFCC00", "l"},
                                              {"FF0000", "d"}}));
  EXPECT_EQ(Spectrum("x", 2), (List{{"FF0000", "x"}}));
  EXPECT_EQ(Spectrum("x", 4), (List{{"FFCCCC", "x"}}));
}

TEST(SpectrumMarkupTest, LoneSpacesStayBare) {
  // With 19 spaces each slot holds one, and the bare neighbours read back as a single element.
  // With 20, slot 9 holds two, so that pair is coloured.
  EXPECT_EQ(Spectrum(std::string(19, ' '), 2), (List{{"", std::string(19, ' ')}}));
  EXPECT_EQ(Spectrum(std::string(20, ' '), 2),
            (List{{"", std::string(8, ' ')}, {"00CCFF", "  "}, {"", std::string(10, ' ')}}));
  // A slot of several characters is wrapped whole, its spaces included.
  const List twentyWithSpace = Spectrum("abcdefgh i jklmnopqr", 2);
  EXPECT_EQ(twentyWithSpace[8], (Element{"00CCFF", " i"}));
}

TEST(SpectrumMarkupTest, MarkupCharactersPassUnchanged) {
  // Three characters land in slots 6, 13 and 19.
  EXPECT_EQ(Spectrum("<&>", 2), (List{{"9900FF", "<"}, {"00FF66", "&"}, {"FF0000", ">"}}));
}

TEST(SpectrumMarkupTest, RandomSchemeDrawsTwiceForEverySlot) {
  // Draw position p then scheme q for each slot; the code is scheme q + 1, position p + 1.
  std::deque<int> draws;
  for (int slot = 0; slot < 19; ++slot) {
    // Position draws run from 0 to 17, so the last slot needs a value of its own: 18 is out of
    // range and 18 % 18 would repeat the first slot's draw.
    draws.push_back(slot == 18 ? 17 : slot % 18);
    draws.push_back(slot % 3);
  }
  ScriptedRandom random(draws);
  const List elements = Spectrum("ab", 0, random);
  std::vector<int> expectedBounds;
  for (int slot = 0; slot < 19; ++slot) {
    expectedBounds.push_back(18);
    expectedBounds.push_back(3);
  }
  // All 38 draws are expected although only two slots hold text. Skipping the empty slots would
  // shift every later draw and change the colours a given seed produces.
  EXPECT_EQ(random.bounds, expectedBounds);
  // 'a' sits in slot 10 (draws 9 and 0), 'b' in slot 19 (draws 17 and 0).
  EXPECT_EQ(elements, (List{{SpectrumPaletteCode(1, 10).data(), "a"},
                            {SpectrumPaletteCode(1, 18).data(), "b"}}));
}

TEST(SpectrumMarkupTest, RandomSchemeNeverUsesThePaleSchemeOrTheLastPosition) {
  std::set<std::string> allowed;
  for (int scheme = 1; scheme <= 3; ++scheme) {
    for (int position = 1; position <= 18; ++position) {
      // Scheme 3 repeats some codes, so these 54 cells give 51 distinct ones.
      allowed.insert(std::string(SpectrumPaletteCode(scheme, position)));
    }
  }
  // One generator serves all 200 runs, so the draws continue from run to run instead of repeating.
  SeededRandom random(7);
  std::set<std::string> seen;
  for (int run = 0; run < 200; ++run) {
    for (const Element& e : Spectrum("abcdefghijklmnopqrs", 0, random)) {
      EXPECT_TRUE(allowed.contains(e.code)) << e.code;
      seen.insert(e.code);
    }
  }
  // Guards against a generator stuck on a few colours, which would still pass the membership check
  // above.
  EXPECT_GT(seen.size(), 30u);
}

TEST(SpectrumMarkupTest, SchemeRange) {
  EXPECT_THROW(Spectrum("abc", 5), std::invalid_argument);
  EXPECT_THROW(Spectrum("abc", -1), std::invalid_argument);
  // The scheme is valid here, so the empty text alone causes the refusal.
  EXPECT_THROW(Spectrum("", 2), TextTooShort);
}

}  // namespace
}  // namespace tamrela
