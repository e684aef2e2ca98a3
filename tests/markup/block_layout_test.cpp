// Blocks laid out as they are seen: the columns a character takes, and banners coloured by
// columns and diagonals held to what a reader sees: one colour per column (or diagonal) on every
// line, the first and last stops where something shows, blank lines bare and changing nothing.

#include "markup/coloring/block_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "markup/coloring/across_lines.h"
#include "markup/markup.h"
#include "markup/text/display_width.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::ScriptedRandom;

TEST(DisplayWidthTest, CountsTheColumnsACharacterTakes) {
  struct Case {
    const char* character;
    int width;
  };
  const Case cases[] = {
      {"a", 1},
      {"\u0436", 1},                      // Cyrillic zhe
      {"e\u0301", 1},                     // e with a combining acute
      {"\u0301", 0},                      // a combining acute alone
      {"\u200D", 0},                      // zero width joiner
      {"\u4E2D", 2},                      // CJK ideograph, East Asian Wide
      {"\uFF21", 2},                      // fullwidth A
      {"\uFF71", 1},                      // halfwidth katakana
      {"\U0001F44D\U0001F3FD", 2},        // thumbs up with a skin tone
      {"\u2764", 1},                      // heavy heart, text by default
      {"\u2764\uFE0F", 2},                // the same asked to show as a picture
      {"\U0001F1F7\U0001F1FA", 2},        // a flag
      {"\U0001F468\u200D\U0001F469", 2},  // a family
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(CharacterWidth(c.character), c.width);
  }
}

TEST(DisplayWidthTest, ShownWidthEndsAtTheLastCharacterThatShows) {
  EXPECT_EQ(ShownWidth(""), 0u);
  EXPECT_EQ(ShownWidth("   "), 0u);
  EXPECT_EQ(ShownWidth("ab  "), 2u);
  EXPECT_EQ(ShownWidth("  #"), 3u);
  EXPECT_EQ(ShownWidth("\u4E2Da"), 3u);
  EXPECT_EQ(ShownWidth("a\tb"), 9u);  // the tab moves b to column 8
  EXPECT_TRUE(IsBlank(" \t\u3000"));
  EXPECT_FALSE(IsBlank(" x "));
}

// The colour of each character of a line's runs, none for a bare run.
std::vector<std::optional<Rgb>> ColorPerCharacter(std::span<const ColoredRun> runs) {
  std::vector<std::optional<Rgb>> colors;
  for (const ColoredRun& run : runs)
    colors.insert(colors.end(), CountCharacters(run.text), run.color);
  return colors;
}

// The block coloured by `layout`: each line's colour per character.
std::vector<std::vector<std::optional<Rgb>>> Colored(const std::vector<std::string>& lines,
                                                     BlockLayout layout,
                                                     const MarkupRequest& request) {
  BlockMeasure measure(layout);
  for (std::size_t row = 0; row < lines.size(); ++row) measure.Add(lines[row], row);
  ScriptedRandom random;
  AcrossLinesColorer colorer(measure.shape(), CheckSettings(request), random);
  std::vector<std::vector<std::optional<Rgb>>> colors;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    colors.push_back(ColorPerCharacter(colorer.Next(lines[row], row)));
  }
  EXPECT_TRUE(colorer.AllPlaced());
  return colors;
}

// A banner of 40 lines of '#', spaces and a few wide characters, of uneven widths, with blank
// lines among them, as a banner program draws big letters.
std::vector<std::string> Banner() {
  std::mt19937 random(40);
  std::vector<std::string> lines;
  for (int row = 0; row < 40; ++row) {
    std::string line;
    const int width = std::uniform_int_distribution<int>(0, 60)(random);
    for (int k = 0; k < width; ++k) {
      const int pick = std::uniform_int_distribution<int>(0, 9)(random);
      line += pick < 5 ? "#" : pick < 9 ? " " : "\u4E2D";
    }
    lines.push_back(row % 13 == 5 ? "    " : line);
  }
  lines.back() = "  ";  // the blank last line a banner ends with
  return lines;
}

MarkupRequest RedToBlue() {
  MarkupRequest request = testing::Request(Mode::Gradient, "");
  request.stops = {Rgb{255, 0, 0}, Rgb{0, 0, 255}};
  request.limits = {};
  return request;
}

// The place each layout gives a character, and the places a line that shows needs, at a few
// columns and rows; every layout of the table must be here, with what it is meant to do.
TEST(BlockLayoutTest, EachLayoutPlacesAndMeasuresAsItSays) {
  struct Case {
    std::string_view name;
    Placing placing;
    std::size_t column, down, place;  // where shown: the place at a column and a row
    std::size_t width, measure;       // and what a line that wide needs on that row
  };
  const Case cases[] = {
      {"reading", Placing::InTurn, 0, 0, 0, 0, 0},
      {"columns", Placing::WhereShown, 3, 2, 3, 7, 7},
      {"diagonal", Placing::WhereShown, 3, 2, 5, 7, 9},
  };
  for (const LayoutTraits& row : kLayoutTable) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(&LayoutOf(row.layout), &row);
    const Case* c = nullptr;
    for (const Case& known : cases) {
      if (known.name == row.name) c = &known;
    }
    ASSERT_NE(c, nullptr) << "no expected places for the layout";
    ASSERT_EQ(row.placing, c->placing);
    if (row.placing != Placing::WhereShown) continue;
    EXPECT_EQ(row.place(c->column, c->down), c->place);
    EXPECT_EQ(row.measure(c->width, c->down), c->measure);
    BlockMeasure measure(row.layout);
    for (std::size_t down = 0; down < c->down; ++down) measure.Add("   ", down);  // blank, no row
    measure.Add(std::string(c->width, '#'), c->down);
    measure.Add(std::string(c->width, '#'), c->down + c->down);
    EXPECT_EQ(measure.shape().firstRow, c->down);
    EXPECT_EQ(measure.shape().places, c->measure);
  }
  EXPECT_THROW(LayoutOf(BlockLayout::Count), std::invalid_argument);
}

// The place of each character of each line, by the layout's own placing, and the farthest place
// a character that shows takes.
std::vector<std::vector<std::size_t>> Places(const std::vector<std::string>& lines,
                                             const LayoutTraits& layout, std::size_t& farthest) {
  std::vector<std::vector<std::size_t>> places;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const TextCharacters characters(lines[row]);
    std::vector<std::size_t> positions(characters.size() + 1);
    for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
    const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
    std::vector<std::size_t> line;
    std::size_t column = 0;
    for (std::size_t k = 0; k < characters.size(); ++k) {
      const std::string_view character =
          std::string_view(lines[row]).substr(offsets[k], offsets[k + 1] - offsets[k]);
      line.push_back(layout.place(column, row));
      if (!IsBlank(character)) farthest = std::max(farthest, line.back());
      column += static_cast<std::size_t>(CharacterWidth(character));
    }
    places.push_back(line);
  }
  return places;
}

// Every layout that places characters where they show gives each of its places one colour, on
// every line, and measures the block to the farthest place a character that shows takes: the
// first stop at the first place and the last at that farthest one.
TEST(BlockLayoutTest, EveryPlaceIsOneColourOnEveryLine) {
  const std::vector<std::string> banner = Banner();  // its first line shows
  for (const LayoutTraits& layout : kLayoutTable) {
    if (layout.placing != Placing::WhereShown) continue;
    SCOPED_TRACE(layout.name);
    const auto colors = Colored(banner, layout.layout, RedToBlue());
    std::size_t lastShown = 0;
    const auto places = Places(banner, layout, lastShown);
    std::map<std::size_t, Rgb> colorOfPlace;
    for (std::size_t row = 0; row < banner.size(); ++row) {
      ASSERT_EQ(colors[row].size(), places[row].size());
      if (IsBlank(banner[row])) {
        for (const auto& color : colors[row]) EXPECT_FALSE(color.has_value()) << "row " << row;
        continue;
      }
      for (std::size_t k = 0; k < colors[row].size(); ++k) {
        ASSERT_TRUE(colors[row][k].has_value());
        const auto at = colorOfPlace.emplace(places[row][k], *colors[row][k]).first;
        EXPECT_EQ(at->second, *colors[row][k]) << "row " << row << " place " << places[row][k];
      }
    }
    BlockMeasure measure(layout.layout);
    for (std::size_t row = 0; row < banner.size(); ++row) measure.Add(banner[row], row);
    EXPECT_EQ(measure.shape().places, lastShown + 1);
    // The first place is the first stop and the farthest place that shows the last.
    EXPECT_EQ(colorOfPlace.at(0), (Rgb{255, 0, 0}));
    ASSERT_TRUE(colorOfPlace.contains(lastShown));
    EXPECT_EQ(colorOfPlace.at(lastShown), (Rgb{0, 0, 255}));
    // Left to right, the red fades and the blue grows.
    for (auto it = colorOfPlace.begin(); std::next(it) != colorOfPlace.end(); ++it) {
      EXPECT_GE(it->second.red, std::next(it)->second.red);
      EXPECT_LE(it->second.blue, std::next(it)->second.blue);
    }
  }
}

TEST(BlockLayoutTest, ALineOfSpacesChangesNoOtherLine) {
  const std::vector<std::string> banner = Banner();
  struct Case {
    const char* name;
    BlockLayout layout;
    std::size_t at;  // where the line of spaces goes in
  };
  const Case cases[] = {
      {"columns, in the middle", BlockLayout::Columns, 20},
      {"columns, first", BlockLayout::Columns, 0},
      {"columns, last", BlockLayout::Columns, banner.size()},
      {"diagonal, first", BlockLayout::Diagonal, 0},
      {"diagonal, last", BlockLayout::Diagonal, banner.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> spaced = banner;
    spaced.insert(spaced.begin() + static_cast<std::ptrdiff_t>(c.at), std::string(200, ' '));
    auto colors = Colored(spaced, c.layout, RedToBlue());
    EXPECT_EQ(colors[c.at], std::vector<std::optional<Rgb>>(200, std::nullopt));
    colors.erase(colors.begin() + static_cast<std::ptrdiff_t>(c.at));
    EXPECT_EQ(colors, Colored(banner, c.layout, RedToBlue()));
  }
}

// A wide character takes the colour of its first column, and the next character starts two
// columns on.
TEST(BlockLayoutTest, AWideCharacterTakesItsFirstColumnsColour) {
  MarkupRequest request = RedToBlue();
  request.stops = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}};
  const auto colors = Colored({"\u4E2Dx", "abc"}, BlockLayout::Columns, request);
  const Rgb red{255, 0, 0};
  const Rgb green{0, 255, 0};
  const Rgb blue{0, 0, 255};
  EXPECT_EQ(colors[0], (std::vector<std::optional<Rgb>>{red, blue}));
  EXPECT_EQ(colors[1], (std::vector<std::optional<Rgb>>{red, green, blue}));
}

// Reading order through a measured shape is the reading order counted by characters.
TEST(BlockLayoutTest, ReadingOrderIsTheCharactersInTurn) {
  const std::vector<std::string> lines = {"ab  ", "", "  ", "c\u4E2Dd"};
  const auto colors = Colored(lines, BlockLayout::ReadingOrder, RedToBlue());
  ScriptedRandom random;
  AcrossLinesColorer counted(9, CheckSettings(RedToBlue()), random);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    EXPECT_EQ(colors[row], ColorPerCharacter(counted.Next(lines[row])));
  }
}

TEST(BlockLayoutTest, LinesWiderThanMeasuredAreRefused) {
  BlockMeasure measure(BlockLayout::Columns);
  measure.Add("abc", 0);
  ScriptedRandom random;
  AcrossLinesColorer colorer(measure.shape(), CheckSettings(RedToBlue()), random);
  EXPECT_THROW(colorer.Next("abcd", 0), std::length_error);
}

}  // namespace
}  // namespace tamrela
