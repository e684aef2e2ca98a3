#include "markup/formats.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "markup/run_merging.h"

namespace tamrela {
namespace {

// Writes RRGGBB in upper-case digits at `at`; returns the end.
char* WriteHex(char* at, const Rgb& color) {
  // The two digits of every byte value, so that a channel is written in one copy.
  static constexpr auto kPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t value = 0; value < 256; ++value) {
      pairs[2 * value] = kDigits[value >> 4];
      pairs[2 * value + 1] = kDigits[value & 0x0F];
    }
    return pairs;
  }();
  std::memcpy(at, &kPairs[2 * std::size_t{color.red}], 2);
  std::memcpy(at + 2, &kPairs[2 * std::size_t{color.green}], 2);
  std::memcpy(at + 4, &kPairs[2 * std::size_t{color.blue}], 2);
  return at + 6;
}

// RRGGBB in upper-case digits, appended in one piece.
void AppendHex(MarkupBuffer& out, const Rgb& color) {
  char code[6];
  WriteHex(code, color);
  out += std::string_view(code, sizeof code);
}

// Eight bytes at a time: a word whose bytes are all plain text is passed over in one step.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when some byte of `word` is `byte`.
constexpr std::uint64_t HasByte(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kEveryByte * byte);
  return (x - kEveryByte) & ~x & kHighBits;
}

// Non-zero when some byte of `word` is below `bound` (at most 0x80).
constexpr std::uint64_t HasByteBelow(std::uint64_t word, unsigned char bound) {
  return (word - kEveryByte * bound) & ~word & kHighBits;
}

// The first position from `at` on whose eight-byte word `mayHold` does not rule out, or the
// start of the last few bytes.
template <typename WordTest>
std::size_t SkipPlainWords(std::string_view text, std::size_t at, WordTest mayHold) {
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (mayHold(word)) break;
  }
  return at;
}

// Appends `text`, writing each byte that `replacement` names as that replacement and every other
// byte as it is. Stretches without such bytes are appended in one piece; `mayHold` says which
// words may hold one.
template <typename Replacement, typename WordTest>
void AppendReplacing(MarkupBuffer& out, std::string_view text, Replacement replacement,
                     WordTest mayHold) {
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size();) {
    at = SkipPlainWords(text, at, mayHold);
    for (const std::size_t stop = std::min(text.size(), at + 8); at < stop; ++at) {
      const std::string_view instead = replacement(text[at]);
      if (instead.empty()) continue;
      out.AppendText(text.substr(plain, at - plain));
      out += instead;
      plain = at + 1;
    }
  }
  out.AppendText(text.substr(plain));
}

std::string_view HtmlEntity(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return {};
  }
}

void AppendHtmlText(MarkupBuffer& out, std::string_view text) {
  AppendReplacing(out, text, HtmlEntity, [](std::uint64_t word) {
    return HasByte(word, '&') | HasByte(word, '<') | HasByte(word, '>');
  });
}

// A JSON string's text: the quote, the backslash and the control characters below U+0020 are
// escaped; everything else, UTF-8 included, stands as it is.
std::string_view JsonEscape(char c) {
  static constexpr std::array<std::string_view, 32> kControls = {
      "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
      "\\b",     "\\t",     "\\n",     "\\u000B", "\\f",     "\\r",     "\\u000E", "\\u000F",
      "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
      "\\u0018", "\\u0019", "\\u001A", "\\u001B", "\\u001C", "\\u001D", "\\u001E", "\\u001F"};
  if (c == '"') return "\\\"";
  if (c == '\\') return "\\\\";
  const auto byte = static_cast<unsigned char>(c);
  return byte < kControls.size() ? kControls[byte] : std::string_view();
}

void AppendJsonText(MarkupBuffer& out, std::string_view text) {
  AppendReplacing(out, text, JsonEscape, [](std::uint64_t word) {
    return HasByteBelow(word, 0x20) | HasByte(word, '"') | HasByte(word, '\\');
  });
}

// Text that may stand in an attribute value in either quotes as well as between elements.
void AppendHtmlAttributeText(MarkupBuffer& out, std::string_view text) {
  AppendReplacing(
      out, text,
      [](char c) -> std::string_view {
        if (c == '"') return "&quot;";
        if (c == '\'') return "&#39;";
        return HtmlEntity(c);
      },
      [](std::uint64_t word) {
        return HasByte(word, '&') | HasByte(word, '<') | HasByte(word, '>') | HasByte(word, '"') |
               HasByte(word, '\'');
      });
}

void AppendPlainText(MarkupBuffer& out, std::string_view text) {
  out.AppendText(text);
}

// Whether the three bytes at `at` are one of the controls that embed, override or isolate a
// direction (U+202A..U+202E, U+2066..U+2069): a terminal that honours them would reorder what
// the user reads.
bool IsDirectionControl(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != '\xE2') return false;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  return (second == 0x80 && third >= 0xAA && third <= 0xAE) ||
         (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

// A control character would act on the terminal: C0 controls but tab, and DEL, are written as
// their Unicode control pictures (U+2400 + code, U+2421), and C1 controls and the direction
// controls, which have no pictures, as the replacement character.
void AppendTerminalText(MarkupBuffer& out, std::string_view text) {
  const auto mayHold = [](std::uint64_t word) {
    return HasByteBelow(word, 0x20) | HasByte(word, 0x7F) | HasByte(word, 0xC2) |
           HasByte(word, 0xE2);
  };
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size();) {
    at = SkipPlainWords(text, at, mayHold);
    for (const std::size_t stop = std::min(text.size(), at + 8); at < stop; ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      const bool c1 =
          byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0;
      const bool direction = byte == 0xE2 && IsDirectionControl(text, at);
      if (!c1 && !direction && (byte == '\t' || (byte >= 0x20 && byte != 0x7F))) continue;
      out.AppendText(text.substr(plain, at - plain));
      if (c1 || direction) {
        out += "\uFFFD";
        at += c1 ? 1 : 2;
      } else {
        const int picture = byte == 0x7F ? 0x21 : byte;
        out += "\xE2\x90";
        out += static_cast<char>(0x80 + picture);
      }
      plain = at + 1;
    }
  }
  out.AppendText(text.substr(plain));
}

// A backslash escapes a tag's opening bracket, and itself.
void AppendMiniMessageText(MarkupBuffer& out, std::string_view text) {
  AppendReplacing(
      out, text,
      [](char c) -> std::string_view {
        if (c == '<') return "\\<";
        if (c == '\\') return "\\\\";
        return {};
      },
      [](std::uint64_t word) { return HasByte(word, '<') | HasByte(word, '\\'); });
}

// The face as one CSS string inside a double-quoted attribute.
void AppendCssString(MarkupBuffer& out, std::string_view face) {
  out += '\'';
  AppendReplacing(
      out, face,
      [](char c) -> std::string_view {
        if (c == '\\') return "\\\\";
        if (c == '\'') return "\\'";
        if (c == '&') return "&amp;";
        return {};
      },
      [](std::uint64_t) { return true; });
  out += '\'';
}

void AppendDecimal(MarkupBuffer& out, std::uint8_t value) {
  char digits[3];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out += std::string_view(digits, static_cast<std::size_t>(written.ptr - digits));
}

// A pair of tags: one opens, one closes (empty where the format closes nothing).
struct Tags {
  std::string_view open;
  std::string_view close;
};

using SizeAndFaceWriter = void (*)(MarkupBuffer& out, const FontStyle& style, bool withSize);
using TextWriter = void (*)(MarkupBuffer& out, std::string_view text);

void NoSizeOrFace(MarkupBuffer&, const FontStyle&, bool) {}

// With its size, the element is the window's, face="" included; without, it holds the face alone
// and is left out when there is none.
void OpenFontSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize) {
    out += "<font size=";
    out += std::to_string(style.size);
    out += " face=\"";
  } else if (!style.face.empty()) {
    out += "<font face=\"";
  } else {
    return;
  }
  out += style.face;
  out += "\">";
}
void CloseFontSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize || !style.face.empty()) out += "</font>";
}

// Sizes 1..7 as browsers show <font size>.
constexpr std::array<std::string_view, 7> kCssSizes = {"x-small", "small",    "medium",   "large",
                                                       "x-large", "xx-large", "xxx-large"};

void OpenCssSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (!withSize && style.face.empty()) return;
  out += "<span style=\"";
  if (withSize) {
    // Checked settings never hold another size; a style made by hand is refused, not read past
    // the table's end.
    if (style.size < kSmallestFontSize || style.size > kLargestFontSize) CheckFontStyle(style);
    out += "font-size:";
    out += kCssSizes[static_cast<std::size_t>(style.size - kSmallestFontSize)];
  }
  if (!style.face.empty()) {
    if (withSize) out += ';';
    out += "font-family:";
    AppendCssString(out, style.face);
  }
  out += "\">";
}
void CloseCssSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize || !style.face.empty()) out += "</span>";
}

void OpenBbCodeSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (!style.face.empty()) {
    out += "[font=";
    out += style.face;
    out += ']';
  }
  if (withSize) {
    out += "[size=";
    out += std::to_string(style.size);
    out += ']';
  }
}
void CloseBbCodeSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize) out += "[/size]";
  if (!style.face.empty()) out += "[/font]";
}

// The palette entries a terminal shows the colours of one markup as, or -1 for 24-bit colour.
// The nearest entry is a search: the last two colours' entries are kept, as a stretch of runs
// asks for its first colour and the one after it more than once.
class PaletteEntries {
 public:
  explicit PaletteEntries(TerminalColors colors) : colors_(colors) {}
  TerminalColors colors() const { return colors_; }
  int Of(const Rgb& color) {
    if (colors_ == TerminalColors::TrueColor) return -1;
    for (const Known& each : known_) {
      if (each.entry >= 0 && each.color == color) return each.entry;
    }
    known_[1] = known_[0];
    known_[0] = {color,
                 colors_ == TerminalColors::Palette256 ? Nearest256(color) : Nearest16(color)};
    return known_[0].entry;
  }

 private:
  struct Known {
    Rgb color;
    int entry = -1;
  };
  TerminalColors colors_;
  std::array<Known, 2> known_{};
};

// Terminals take the colour as three decimal channels, not as a code, or as a palette entry:
// 38;5;N of the 256, or 30..37 and 90..97 for the 16 standard colours.
void AppendTerminalColor(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette) {
  const TerminalColors colors = palette.colors();
  const int entry = palette.Of(color);
  if (colors == TerminalColors::Palette256) {
    out += "\x1B[38;5;";
    AppendDecimal(out, static_cast<std::uint8_t>(entry));
    out += 'm';
    return;
  }
  if (colors == TerminalColors::Palette16) {
    out += entry < 8 ? "\x1B[3" : "\x1B[9";
    out += static_cast<char>('0' + entry % 8);
    out += 'm';
    return;
  }
  out += "\x1B[38;2;";
  AppendDecimal(out, color.red);
  out += ';';
  AppendDecimal(out, color.green);
  out += ';';
  AppendDecimal(out, color.blue);
  out += 'm';
}

// A colour as its RRGGBB code.
void AppendHexColor(MarkupBuffer& out, const Rgb& color, PaletteEntries&) {
  AppendHex(out, color);
}

using ColorWriter = void (*)(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette);

}  // namespace

// One format's way of writing, as data. A coloured run is `runOpen`, its colour, `runMiddle`, its
// text and `runClose`. The style's tags open before the first run and close after the last, or,
// where a colour code resets them, follow every colour code.
struct Dialect {
  Tags bold = {};
  Tags italic = {};
  bool styleAfterEachColor = false;
  SizeAndFaceWriter openSizeAndFace = NoSizeOrFace;
  SizeAndFaceWriter closeSizeAndFace = NoSizeOrFace;
  std::string_view runOpen = {};
  ColorWriter color = AppendHexColor;
  std::string_view runMiddle = {};
  std::string_view runClose = {};
  TextWriter text = AppendPlainText;
  TextWriter escapedText = AppendPlainText;  // the text when the user asks for escaping
  std::string_view end = {};
  bool mergesRuns = true;        // neighbouring runs of one colour are written as one
  bool colorsHaveNoEnd = false;  // a colour lasts until the next colour code
};

// Font keeps a tag per run, as the window has always written it.
const Dialect kFontDialect = {.bold = {"<B>", "</B>"},
                              .italic = {"<I>", "</I>"},
                              .openSizeAndFace = OpenFontSizeAndFace,
                              .closeSizeAndFace = CloseFontSizeAndFace,
                              .runOpen = "<font color=",
                              .runMiddle = ">",
                              .runClose = "</font>",
                              .escapedText = AppendHtmlText,
                              .mergesRuns = false};
const Dialect kHtmlDialect = {.bold = {"<b>", "</b>"},
                              .italic = {"<i>", "</i>"},
                              .openSizeAndFace = OpenCssSizeAndFace,
                              .closeSizeAndFace = CloseCssSizeAndFace,
                              .runOpen = "<span style=\"color:#",
                              .runMiddle = "\">",
                              .runClose = "</span>",
                              .text = AppendHtmlText,
                              .escapedText = AppendHtmlText};
const Dialect kBbCodeDialect = {.bold = {"[b]", "[/b]"},
                                .italic = {"[i]", "[/i]"},
                                .openSizeAndFace = OpenBbCodeSizeAndFace,
                                .closeSizeAndFace = CloseBbCodeSizeAndFace,
                                .runOpen = "[color=#",
                                .runMiddle = "]",
                                .runClose = "[/color]"};
const Dialect kAnsiDialect = {.bold = {"\x1B[1m", ""},
                              .italic = {"\x1B[3m", ""},
                              .color = AppendTerminalColor,
                              .text = AppendTerminalText,
                              .escapedText = AppendTerminalText,
                              .end = "\x1B[0m",
                              .colorsHaveNoEnd = true};
const Dialect kMiniMessageDialect = {.bold = {"<b>", ""},
                                     .italic = {"<i>", ""},
                                     .runOpen = "<#",
                                     .runMiddle = ">",
                                     .text = AppendMiniMessageText,
                                     .escapedText = AppendMiniMessageText,
                                     .colorsHaveNoEnd = true};
// A colour code resets bold and italic, so each coloured run repeats them after its colour.
const Dialect kLegacyDialect = {.bold = {"&l", ""},
                                .italic = {"&o", ""},
                                .styleAfterEachColor = true,
                                .runOpen = "&#",
                                .colorsHaveNoEnd = true};

namespace {

// How one markup is written in the format's dialect, with the choices that the output format
// makes for it.
struct Writing {
  explicit Writing(const OutputFormat& format)
      : dialect(*InfoOf(format.format).dialect),
        text(format.escapeText ? dialect.escapedText : dialect.text),
        merges(dialect.mergesRuns),
        colorsHaveNoEnd(dialect.colorsHaveNoEnd),
        // Only terminal colours are taken from a palette.
        palette(dialect.color == AppendTerminalColor ? format.terminalColors
                                                     : TerminalColors::TrueColor) {}

  const Dialect& dialect;
  TextWriter text;
  bool merges;
  bool colorsHaveNoEnd;
  PaletteEntries palette;
};

// The style's bold and italic tags that open.
void OpenStyle(MarkupBuffer& out, const Dialect& dialect, const FontStyle& style) {
  if (style.bold) out += dialect.bold.open;
  if (style.italic) out += dialect.italic.open;
}

// Writes runs of short plain text with a few fixed-size copies: the tags around a run are laid
// out once per markup, each run's tags and text are put together in a chunk on the stack, and
// the chunk is appended in one piece when it is full. For text of a character or two a run this
// takes about half the instructions of appending each part on its own.
class ShortRunWriter {
 public:
  // `writing`'s runs, each written as its dialect's tags around its colour and its text; unusable
  // when the dialect writes colours or text otherwise.
  ShortRunWriter(const Writing& writing, const FontStyle& style) {
    const Dialect& dialect = writing.dialect;
    std::string middle(dialect.runMiddle);
    if (dialect.styleAfterEachColor) {
      if (style.bold) middle += dialect.bold.open;
      if (style.italic) middle += dialect.italic.open;
    }
    usable_ = writing.text == AppendPlainText && dialect.color == AppendHexColor &&
              dialect.runOpen.size() + 6 + middle.size() <= sizeof head_ &&
              dialect.runClose.size() <= sizeof close_;
    if (!usable_) return;
    // Copied as ranges: a dialect's empty tags may have no data at all.
    std::ranges::copy(dialect.runOpen, head_);
    hexAt_ = dialect.runOpen.size();
    std::ranges::copy(middle, head_ + hexAt_ + 6);
    headSize_ = hexAt_ + 6 + middle.size();
    std::ranges::copy(dialect.runClose, close_);
    closeSize_ = dialect.runClose.size();
  }
  ShortRunWriter(const ShortRunWriter&) = delete;
  ShortRunWriter& operator=(const ShortRunWriter&) = delete;

  // Gathers the run; false, writing out what is gathered, when it is not a run this writes.
  bool Append(MarkupBuffer& out, const Rgb& color, std::string_view text) {
    if (!usable_ || text.size() > kMostTextBytes || out.HandsOnText(text.size())) {
      Flush(out);
      return false;
    }
    if (used_ > sizeof chunk_ - kMostRunBytes) Flush(out);
    char* at = chunk_ + used_;
    std::memcpy(at, head_, sizeof head_);
    WriteHex(at + hexAt_, color);
    at += headSize_;
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    std::memcpy(at, close_, sizeof close_);
    used_ = static_cast<std::size_t>(at + closeSize_ - chunk_);
    return true;
  }

  // Appends what is gathered to `out`; called before anything else is written there.
  void Flush(MarkupBuffer& out) {
    if (used_ == 0) return;
    out += std::string_view(chunk_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kMostTextBytes = 64;
  static constexpr std::size_t kMostRunBytes = 32 + kMostTextBytes + 16;

  bool usable_ = false;
  char head_[32] = {};
  char close_[16] = {};
  std::size_t hexAt_ = 0;
  std::size_t headSize_ = 0;
  std::size_t closeSize_ = 0;
  std::size_t used_ = 0;
  char chunk_[4096];
};

// One colour code, then the text of every run of `stretch`, which share its colour.
void AppendColoredRun(MarkupBuffer& out, Writing& writing, const FontStyle& style, const Rgb& color,
                      std::span<const ColoredRun> stretch) {
  const Dialect& dialect = writing.dialect;
  out += dialect.runOpen;
  dialect.color(out, color, writing.palette);
  out += dialect.runMiddle;
  if (dialect.styleAfterEachColor) OpenStyle(out, dialect, style);
  for (const ColoredRun& run : stretch) writing.text(out, run.text);
  out += dialect.runClose;
}

// The runs written as one from `first`, which has text. Where colours have no end, bare runs
// after a coloured one join it: they show in its colour all the same.
std::span<const ColoredRun> StretchFrom(std::span<const ColoredRun> runs, std::size_t first,
                                        Writing& writing) {
  const bool endless = writing.colorsHaveNoEnd;
  // Colours that a palette shows as one entry are written as one.
  const std::optional<Rgb>& color = runs[first].color;
  const int entry = color ? writing.palette.Of(*color) : -1;
  const std::size_t end =
      SameColorEnd(runs, first, [&](const std::optional<Rgb>& next, const std::optional<Rgb>&) {
        if (endless && color && !next) return true;
        if (entry < 0 || !next) return next == color;
        return writing.palette.Of(*next) == entry;
      });
  return runs.subspan(first, end - first);
}

// Calls `write` for each stretch of runs written as one, in order, skipping runs without text.
template <typename Write>
void ForEachStretch(std::span<const ColoredRun> runs, Writing& writing, Write write) {
  for (std::size_t k = 0; k < runs.size();) {
    if (runs[k].text.empty()) {
      ++k;
      continue;
    }
    // Font writes every run on its own: no stretch is looked for, which for lines of a few
    // characters a run is nearly a tenth of their cost.
    const std::span<const ColoredRun> stretch =
        writing.merges ? StretchFrom(runs, k, writing) : runs.subspan(k, 1);
    k += stretch.size();
    write(stretch);
  }
}

// The colour a template writes the first run in: the first coloured run's, or black in a text
// with no coloured run at all (spaces alone in the spectrum mode), which shows nothing anyway.
Rgb FirstTemplateColor(std::span<const ColoredRun> runs) {
  const auto colored = std::ranges::find_if(
      runs, [](const ColoredRun& run) { return run.color && !run.text.empty(); });
  return colored == runs.end() ? Rgb{} : *colored->color;
}

// Every run through the pattern, so that the markup is only instances of it between separators,
// as data that is read back needs. A run without a colour (a space of the spectrum mode) takes
// the colour of the run before it and so joins that run's instance: the space stays with the
// word it follows. Runs before the first coloured one take its colour and join it.
void AppendTemplated(MarkupBuffer& out, std::span<const ColoredRun> runs,
                     const RunTemplate& pattern) {
  Rgb color = FirstTemplateColor(runs);
  bool first = true;
  for (std::size_t k = 0; k < runs.size();) {
    if (runs[k].text.empty()) {
      ++k;
      continue;
    }
    color = runs[k].color.value_or(color);
    const std::size_t end =
        SameColorEnd(runs, k, [&](const std::optional<Rgb>& next, const std::optional<Rgb>&) {
          return next.value_or(color) == color;
        });
    if (!first) out += pattern.separator();
    first = false;
    pattern.Append(out, color, runs.subspan(k, end - k));
    k = end;
  }
}

// Room for the whole markup at once, unless long text is handed on rather than buffered.
void ReserveFor(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style) {
  constexpr std::size_t kTagsPerRun = 48;  // the longest run tags, rounded up
  std::size_t textSize = 0;
  for (const ColoredRun& run : runs) textSize += run.text.size();
  if (!out.HandsOnText(textSize)) {
    out.bytes().reserve(out.bytes().size() + textSize + runs.size() * kTagsPerRun +
                        style.face.size() + 96);
  }
}

// A pattern and its separator are written into every line's markup: each must be UTF-8, and no
// control but tab may act on what shows the markup. `part` names the text in the messages.
void CheckTemplateText(std::string_view text, InvalidTemplate::Part part) {
  const std::string name = part == InvalidTemplate::Part::Pattern ? "template" : "separator";
  const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  if (text.size() > static_cast<std::size_t>(length)) {
    throw InvalidTemplate(part, name + " is too long");
  }
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(text.data(), at, length, c);
    if (c < 0) {
      throw InvalidTemplate(part,
                            name + " is not valid UTF-8 at byte offset " + std::to_string(start));
    }
    if ((c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0)) {
      throw InvalidTemplate(part, name + " holds a control character at byte offset " +
                                      std::to_string(start) + "; only tab may stand in it");
    }
  }
}

}  // namespace

InvalidTemplate::InvalidTemplate(Part part, const std::string& message)
    : std::invalid_argument(message), part_(part) {}

// The placeholder at the start of `pattern`, which starts with '{', and its length in the pattern.
std::pair<RunTemplate::Field, std::size_t> RunTemplate::Placeholder(std::string_view pattern) {
  static constexpr std::array<std::pair<std::string_view, Field>, 5> kFields = {{
      {"{hex}", Field::Hex},
      {"{r}", Field::Red},
      {"{g}", Field::Green},
      {"{b}", Field::Blue},
      {"{text}", Field::Text},
  }};
  for (const auto& [name, field] : kFields) {
    if (pattern.starts_with(name)) return {field, name.size()};
  }
  const std::size_t close = pattern.find('}');
  if (close == std::string_view::npos) {
    throw InvalidTemplate(InvalidTemplate::Part::Pattern, "template has a '{' with no '}'");
  }
  throw InvalidTemplate(InvalidTemplate::Part::Pattern,
                        "template has an unknown placeholder '" +
                            std::string(pattern.substr(0, close + 1)) +
                            "'; it knows {hex}, {r}, {g}, {b} and {text}");
}

RunTemplate::RunTemplate(std::string_view pattern, TextEscape escape, std::string separator)
    : escape_(escape), separator_(std::move(separator)) {
  CheckTemplateText(pattern, InvalidTemplate::Part::Pattern);
  CheckTemplateText(separator_, InvalidTemplate::Part::Separator);
  std::string literal;
  const auto flush = [&] {
    if (!literal.empty()) pieces_.push_back({Field::Literal, std::move(literal)});
    literal.clear();
  };
  while (!pattern.empty()) {
    if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
      literal += pattern.front();
      pattern.remove_prefix(2);
    } else if (pattern.front() == '}') {
      throw InvalidTemplate(InvalidTemplate::Part::Pattern, "template has a '}' with no '{'");
    } else if (pattern.front() != '{') {
      literal += pattern.front();
      pattern.remove_prefix(1);
    } else {
      const auto [field, length] = Placeholder(pattern);
      flush();
      pieces_.push_back({field, {}});
      pattern.remove_prefix(length);
    }
  }
  flush();
}

void RunTemplate::Append(MarkupBuffer& out, const Rgb& color,
                         std::span<const ColoredRun> runs) const {
  for (const Piece& piece : pieces_) {
    switch (piece.field) {
      case Field::Literal:
        out += piece.literal;
        break;
      case Field::Hex:
        AppendHex(out, color);
        break;
      case Field::Red:
        AppendDecimal(out, color.red);
        break;
      case Field::Green:
        AppendDecimal(out, color.green);
        break;
      case Field::Blue:
        AppendDecimal(out, color.blue);
        break;
      case Field::Text:
        for (const ColoredRun& run : runs) AppendText(out, run.text);
        break;
    }
  }
}

// Appends `text` as {text} stands for it, escaped as the template says.
void RunTemplate::AppendText(MarkupBuffer& out, std::string_view text) const {
  switch (escape_) {
    case TextEscape::None:
      return out.AppendText(text);
    case TextEscape::Json:
      return AppendJsonText(out, text);
    case TextEscape::Html:
      return AppendHtmlAttributeText(out, text);
  }
}

void CheckFormatStyle(const OutputFormat& format, const FontStyle& style) {
  if (!format.runTemplate && format.format == Format::BbCode &&
      style.face.find_first_of("[]") != std::string::npos) {
    throw std::invalid_argument("a BBCode font face may not hold a square bracket");
  }
}

void AppendMarkup(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style,
                  const OutputFormat& format) {
  if (format.runTemplate) return AppendTemplated(out, runs, *format.runTemplate);
  Writing writing(format);
  const Dialect& dialect = writing.dialect;
  ReserveFor(out, runs, style);
  if (!dialect.styleAfterEachColor) OpenStyle(out, dialect, style);
  dialect.openSizeAndFace(out, style, format.writeSize);
  ShortRunWriter shortRuns(writing, style);
  ForEachStretch(runs, writing, [&](std::span<const ColoredRun> stretch) {
    const std::optional<Rgb>& color = stretch.front().color;
    if (color && stretch.size() == 1 && shortRuns.Append(out, *color, stretch.front().text)) return;
    shortRuns.Flush(out);
    if (color) {
      AppendColoredRun(out, writing, style, *color, stretch);
    } else {
      for (const ColoredRun& run : stretch) writing.text(out, run.text);
    }
  });
  shortRuns.Flush(out);
  dialect.closeSizeAndFace(out, style, format.writeSize);
  if (!dialect.styleAfterEachColor) {
    if (style.italic) out += dialect.italic.close;
    if (style.bold) out += dialect.bold.close;
  }
  out += dialect.end;
}

std::string WriteMarkup(std::span<const ColoredRun> runs, const FontStyle& style,
                        const OutputFormat& format) {
  MarkupBuffer out;
  AppendMarkup(out, runs, style, format);
  return std::move(out.bytes());
}

}  // namespace tamrela
