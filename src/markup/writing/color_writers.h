#pragma once

// How each format writes a run's colour: as RRGGBB, as a terminal's colour code (24-bit or a
// palette entry), or as the game's hex code of one escaped digit after another.

#include <array>
#include <optional>

#include "markup/color/terminal_palette.h"
#include "markup/colored_runs.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

// A format's own palette: the code of the entry nearest a colour, and of the nearest that reads
// on a page (null where the palette takes the nearest all the same).
struct PaletteCodes {
  int (*nearest)(const Rgb& color) = nullptr;
  int (*readable)(const Rgb& color, const ContrastFloor& floor) = nullptr;
};

// The palette entries a terminal shows the colours of one markup as, or a format's own palette's
// codes; -1 for 24-bit colour. The nearest entry is a search: the last two colours' entries are
// kept, as a stretch of runs asks for its first colour and the one after it more than once.
class PaletteEntries {
 public:
  explicit PaletteEntries(TerminalColors colors,
                          const std::optional<ContrastFloor>& floor = std::nullopt)
      : colors_(colors), floor_(floor) {}
  // The codes of a format's own palette, whatever the depth.
  PaletteEntries(PaletteCodes codes, TerminalColors colors,
                 const std::optional<ContrastFloor>& floor)
      : colors_(colors), codes_(codes), floor_(floor) {}
  TerminalColors colors() const { return colors_; }
  // The entry `color` is shown as, or -1 in 24-bit colour.
  int Of(const Rgb& color);

 private:
  struct Known {
    Rgb color;
    int entry = -1;
  };
  int Nearest(const Rgb& color) const;

  TerminalColors colors_;
  PaletteCodes codes_;
  std::optional<ContrastFloor> floor_;  // entries that do not read on its page are passed over
  std::array<Known, 2> known_{};
};

using ColorWriter = void (*)(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// RRGGBB.
void AppendHexColor(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// rrggbb, in lower-case digits.
void AppendLowerHexColor(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// A terminal's select-graphic-rendition code: 38;2;R;G;B, or the palette's entry.
void AppendTerminalColor(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// The six digits of RRGGBB, each after an ampersand: &R&R&G&G&B&B.
void AppendAmpersandDigits(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// The six digits of RRGGBB, each after a section sign: §R§R§G§G§B§B.
void AppendSectionDigits(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// The hex digit, 0..9 or a..f, of the game's sixteen colours the nearest in OKLab, among those
// that read on the page where the palette has a contrast floor: the palette's code.
void AppendGameColorDigit(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

// The two decimal digits, 00..98, of IRC's colour the nearest in OKLab, among those that read on
// the page where the palette has a contrast floor: the palette's code; always two, so that a
// digit of the text after them is never read as part of the code.
void AppendIrcColorCode(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

}  // namespace tamrela
