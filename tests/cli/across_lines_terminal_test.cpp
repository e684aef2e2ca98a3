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

}  // namespace
}  // namespace tamrela::cli
