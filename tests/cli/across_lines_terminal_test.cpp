// A listing coloured with --across-lines, shown on a real terminal emulator library: each column
// changes colour smoothly down the block, where colouring line by line makes it jagged.

#include <vterm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "run_command.h"

namespace tamrela::cli {
namespace {

constexpr int kRows = 42;
constexpr int kColumns = 120;

// Forty lines of a directory listing, names of many lengths.
std::string Listing() {
  std::string listing;
  for (int k = 0; k < 40; ++k) {
    const std::string size = std::to_string(100 + k * 7919 % 90000);
    listing += "-rw-r--r--  1 user group " + std::string(6 - size.size(), ' ') + size +
               " Dec 15 18:" + (k < 10 ? "0" : "") + std::to_string(k) + " " +
               std::string(static_cast<std::size_t>(1 + k * 13 % 29), 'a' + k % 26) + ".txt\n";
  }
  return listing;
}

struct Cell {
  char32_t character = 0;
  int red = 0, green = 0, blue = 0;
};

// The screen after the markup's lines, each moved to the next row as a terminal's output is.
std::vector<std::vector<Cell>> Render(const std::string& markup) {
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(kRows, kColumns), vterm_free);
  vterm_set_utf8(vt.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vt.get());
  vterm_screen_reset(screen, 1);
  std::string bytes;
  for (const char c : markup) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  vterm_input_write(vt.get(), bytes.data(), bytes.size());
  std::vector<std::vector<Cell>> rows(kRows, std::vector<Cell>(kColumns));
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, {row, column}, &cell);
      Cell& seen = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      seen.character = cell.chars[0];
      if (VTERM_COLOR_IS_RGB(&cell.fg)) {
        seen.red = cell.fg.rgb.red;
        seen.green = cell.fg.rgb.green;
        seen.blue = cell.fg.rgb.blue;
      }
    }
  }
  return rows;
}

// The largest change of a channel between a character and the one below it, over the block.
int LargestStepDown(const std::vector<std::vector<Cell>>& rows, int lines) {
  int largest = 0;
  for (int row = 0; row + 1 < lines; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& above = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      const Cell& below = rows[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(column)];
      if (above.character <= ' ' || below.character <= ' ') continue;
      largest = std::max({largest, std::abs(above.red - below.red),
                          std::abs(above.green - below.green), std::abs(above.blue - below.blue)});
    }
  }
  return largest;
}

TEST(AcrossLinesTerminalTest, ColumnsChangeColourSmoothlyDownTheBlock) {
  const std::string listing = Listing();
  const std::vector<std::string> gradient = {"--mode", "2", "--format", "ansi", "--no-bold"};
  std::vector<std::string> acrossLines = gradient;
  acrossLines.push_back("--across-lines");
  const testing::RunResult across = testing::RunCommand(acrossLines, listing);
  ASSERT_EQ(across.status, kExitSuccess) << across.err;
  const testing::RunResult byLine = testing::RunCommand(gradient, listing);
  ASSERT_EQ(byLine.status, kExitSuccess) << byLine.err;

  const std::vector<std::vector<Cell>> block = Render(across.out);
  // Every line shows whole, and each of its characters in a colour.
  EXPECT_EQ(block[0][0].character, U'-');
  EXPECT_EQ(block[39][0].character, U'-');
  EXPECT_EQ(block[40][0].character, 0u);
  // Red to blue in 20 colours over some 2,200 characters: a colour covers about two lines of
  // 55, so a character and the one below it are at most one step of 255 / 19 apart.
  EXPECT_LE(LargestStepDown(block, 40), 255 / 19 + 1);
  EXPECT_EQ(block[0][0].red, 255);
  EXPECT_GE(block[39][20].blue, 240);
  // Line by line, a column jumps wherever the line lengths differ.
  EXPECT_GT(LargestStepDown(Render(byLine.out), 40), 4 * (255 / 19));
}

// A 40-line banner of 'o' and '#' in ragged widths, with a blank last line and a line of spaces
// in the middle, as banner tools print them.
std::string Banner() {
  std::string banner;
  for (int k = 0; k < 40; ++k) {
    if (k == 17) {
      banner += "          \n";
      continue;
    }
    const int width = 30 + k * 7 % 23;
    for (int column = 0; column < width; ++column) banner += (column + k) % 3 ? 'o' : '#';
    banner += '\n';
  }
  return banner + "\n";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

bool SameColour(const Cell& a, const Cell& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(AcrossLinesTerminalTest, BannerLaidOutByColumnsAndDiagonals) {
  const std::string banner = Banner();
  for (const char* layout : {"columns", "diagonal"}) {
    const testing::RunResult run = testing::RunCommand(
        {"--format", "ansi", "--no-bold", "--across-lines", "--layout", layout}, banner);
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    const std::vector<std::vector<Cell>> block = Render(run.out);
    const bool columns = std::string(layout) == "columns";
    // Every cell takes the colour of its column (or diagonal) wherever it stands.
    for (std::size_t row = 0; row < 40; ++row) {
      for (std::size_t column = 0; column < kColumns; ++column) {
        const Cell& cell = block[row][column];
        if (cell.character <= ' ') continue;
        const std::size_t other = row == 0 ? 1 : 0;
        const std::size_t otherColumn = columns ? column : column + row - other;
        if (otherColumn >= kColumns) continue;
        const Cell& same = block[other][otherColumn];
        if (same.character <= ' ') continue;
        EXPECT_TRUE(SameColour(cell, same)) << layout << " row " << row << " column " << column;
      }
    }
    // The first stop on the first cell; the last on the widest line's last column (columns) or
    // the last shown line's last cell (diagonal): the blank lines take none.
    EXPECT_EQ(block[0][0].red, 255);
    EXPECT_EQ(block[0][0].blue, 0);
    const std::size_t lastRow = columns ? 13 : 39;  // 30 + 13 * 7 % 23 = 52 is the widest
    const std::size_t lastColumn = columns ? 51 : 30 + 39 * 7 % 23 - 1;
    EXPECT_EQ(block[lastRow][lastColumn].blue, 255) << layout;
    EXPECT_EQ(block[lastRow][lastColumn].red, 0) << layout;
  }
  // A line of spaces in the middle changes no other line's colours: the block with the line
  // taken out is coloured the same, line for line, in the columns layout. (A diagonal runs on
  // down through the blank line, so the lines below it move one diagonal on.)
  std::string without = banner;
  without.erase(without.find("          \n"), 11);
  {
    const std::vector<std::string> args = {"--format", "ansi", "--across-lines", "--layout",
                                           "columns"};
    std::vector<std::string> with = Lines(testing::RunCommand(args, banner).out);
    const std::vector<std::string> bare = Lines(testing::RunCommand(args, without).out);
    ASSERT_EQ(with.size(), bare.size() + 1);
    with.erase(with.begin() + 17);
    EXPECT_EQ(with, bare);
  }
}

}  // namespace
}  // namespace tamrela::cli
