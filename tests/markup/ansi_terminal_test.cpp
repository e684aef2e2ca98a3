// The terminal format fed to a real terminal emulator: every character shows in its run's colour
// with the line's bold and italic, and no control character of the text acts on the screen.

#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "markup/color/oklab.h"
#include "markup/color/terminal_palette.h"
#include "markup/writing/formats.h"

namespace tamrela {
namespace {

constexpr int kColumns = 400;

struct Terminal {
  Terminal() : vt(vterm_new(3, kColumns), vterm_free) {
    vterm_set_utf8(vt.get(), 1);
    screen = vterm_obtain_screen(vt.get());
    vterm_screen_reset(screen, 1);
  }
  void Write(const std::string& bytes) { vterm_input_write(vt.get(), bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, {row, column}, &cell);
    return cell;
  }
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt;
  VTermScreen* screen = nullptr;
};

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (text[at + k] & 0x3F);
    points.push_back(point);
    at += static_cast<std::size_t>(length);
  }
  return points;
}

// What a run's text should look like on the screen: controls as their pictures.
char32_t Shown(char32_t point) {
  if (point >= 0x80 && point < 0xA0) return 0xFFFD;
  if ((point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069)) return 0xFFFD;
  if (point == 0x7F) return 0x2421;
  if (point < 0x20) return 0x2400 + point;
  return point;
}

TEST(AnsiTerminalTest, EveryCharacterShowsInItsRunsColourAndControlsDoNotAct) {
  const std::vector<ColoredRun> runs = {
      {"Hi \u009B2J\u0085<b>", Rgb{0xFF, 0x00, 0x00}},
      {" ", std::nullopt},
      {"\x1B[2J\x1B[H\r\n\x08\x07\x7F", Rgb{0x12, 0x34, 0x56}},
      {"\x1B]0;title\x07 caf\u00E9 \u0416\u0416 \u6F22", Rgb{0x00, 0xFF, 0x7F}},
      {"\u202Eevil\u202C \u2067\u05D0\u2069", Rgb{0x80, 0x00, 0x80}},
      {"\x1B[0m\x1B[38;2;1;2;3mX\x1B"
       "c",
       Rgb{0xAB, 0xCD, 0xEF}},
  };
  const FontStyle style{4, "Arial", {StylePart::Italic, StylePart::Bold}};
  OutputFormat ansi;
  ansi.format = Format::Ansi;

  Terminal terminal;
  terminal.Write("KEEP\r\n");
  terminal.Write(WriteMarkup(runs, style, ansi));

  int column = 0;
  std::optional<Rgb> lastColor;
  for (const ColoredRun& run : runs) {
    if (run.color) lastColor = run.color;
    for (const char32_t point : CodePoints(run.text)) {
      const VTermScreenCell cell = terminal.Cell(1, column);
      ASSERT_EQ(cell.chars[0], Shown(point)) << "column " << column;
      if (point != ' ') {
        ASSERT_TRUE(VTERM_COLOR_IS_RGB(&cell.fg)) << "column " << column;
        EXPECT_EQ(cell.fg.rgb.red, lastColor->red) << "column " << column;
        EXPECT_EQ(cell.fg.rgb.green, lastColor->green) << "column " << column;
        EXPECT_EQ(cell.fg.rgb.blue, lastColor->blue) << "column " << column;
      }
      EXPECT_TRUE(cell.attrs.bold) << "column " << column;
      EXPECT_TRUE(cell.attrs.italic) << "column " << column;
      column += cell.width;
    }
  }
  // The line before is untouched, nothing went past the line, and the cursor stayed on it.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(terminal.Cell(0, k).chars[0], U"KEEP"[k]);
  EXPECT_EQ(terminal.Cell(1, column).chars[0], 0u);
  EXPECT_EQ(terminal.Cell(2, 0).chars[0], 0u);
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal.vt.get()), &cursor);
  EXPECT_EQ(cursor.row, 1);
  EXPECT_EQ(cursor.col, column);

  // The line's end resets the attributes for whatever the terminal shows next.
  terminal.Write("Z");
  const VTermScreenCell after = terminal.Cell(1, column);
  EXPECT_FALSE(after.attrs.bold);
  EXPECT_FALSE(after.attrs.italic);
  EXPECT_FALSE(VTERM_COLOR_IS_RGB(&after.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&after.fg));
}

// An entry of the colour cube (16..231) or the grey ramp (232..255) as xterm and most terminals
// show it; libvterm's own ramp is different, so the entry it reads is compared with these.
Rgb XtermColor(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const auto level = [](int step) {
    return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step);
  };
  return {level((index - 16) / 36), level((index - 16) / 6 % 6), level((index - 16) % 6)};
}

// Random colours written with a palette show on the terminal as palette entries; with 256
// colours, each is the cube or grey entry nearest the run's colour in OKLab; with 16, a standard
// colour.
TEST(AnsiTerminalTest, PaletteDepthsShowTheNearestEntry) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<ColoredRun> runs;
  for (int k = 0; k < 300; ++k) {
    runs.push_back({k % 7 == 0 ? "ab" : "c", Rgb{static_cast<std::uint8_t>(channel(random)),
                                                 static_cast<std::uint8_t>(channel(random)),
                                                 static_cast<std::uint8_t>(channel(random))}});
  }
  const FontStyle style{4, "", {}};
  for (const TerminalColors colors : {TerminalColors::Palette256, TerminalColors::Palette16}) {
    OutputFormat ansi;
    ansi.format = Format::Ansi;
    ansi.terminalColors = colors;
    Terminal terminal;
    terminal.Write(WriteMarkup(runs, style, ansi));
    const int last = colors == TerminalColors::Palette256 ? 256 : 16;
    const int first = colors == TerminalColors::Palette256 ? 16 : 0;
    int column = 0;
    for (const ColoredRun& run : runs) {
      for (std::size_t k = 0; k < run.text.size(); ++k, ++column) {
        const VTermScreenCell cell = terminal.Cell(0, column);
        ASSERT_EQ(cell.chars[0], static_cast<uint32_t>(run.text[k]));
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << "column " << column;
        const int shown = cell.fg.indexed.idx;
        ASSERT_GE(shown, first);
        ASSERT_LT(shown, last);
        if (colors == TerminalColors::Palette16) continue;
        const OkLab wanted = ToOkLab(*run.color);
        const double distance = DistanceSquared(wanted, ToOkLab(XtermColor(shown)));
        for (int other = first; other < last; ++other) {
          ASSERT_LE(distance, DistanceSquared(wanted, ToOkLab(XtermColor(other))) + 1e-12)
              << "column " << column << " shows " << shown << ", " << other << " is nearer";
        }
      }
    }
  }
}

TEST(AnsiTerminalTest, SixteenColoursOfKnownColours) {
  struct Case {
    Rgb color;
    int entry;
  };
  const Case cases[] = {{{0, 0, 0}, 0},    {{0xFF, 0, 0}, 9},        {{0, 0xFF, 0}, 10},
                        {{0, 0, 0xFF}, 4}, {{0xFF, 0xFF, 0xFF}, 15}, {{0x80, 0x80, 0x80}, 8},
                        {{0xC0, 0, 0}, 1}, {{0xFF, 0xFF, 0x20}, 11}, {{0xE0, 0xE0, 0xE0}, 7}};
  OutputFormat ansi;
  ansi.format = Format::Ansi;
  ansi.terminalColors = TerminalColors::Palette16;
  for (const Case& c : cases) {
    const std::vector<ColoredRun> runs = {{"x", c.color}};
    Terminal terminal;
    terminal.Write(WriteMarkup(runs, FontStyle{4, "", {}}, ansi));
    const VTermScreenCell cell = terminal.Cell(0, 0);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
    EXPECT_EQ(cell.fg.indexed.idx, c.entry)
        << int{c.color.red} << ',' << int{c.color.green} << ',' << int{c.color.blue};
  }
}

}  // namespace
}  // namespace tamrela
