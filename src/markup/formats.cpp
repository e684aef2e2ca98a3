#include "markup/formats.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tamrela {
namespace {

// RRGGBB in upper-case digits, appended in one piece.
void AppendHex(MarkupBuffer& out, const Rgb& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char code[6];
  const std::uint8_t channels[] = {color.red, color.green, color.blue};
  for (std::size_t k = 0; k < 3; ++k) {
    code[2 * k] = kDigits[channels[k] >> 4];
    code[2 * k + 1] = kDigits[channels[k] & 0x0F];
  }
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

// A control character would act on the terminal: C0 controls but tab, and DEL, are written as
// their Unicode control pictures (U+2400 + code, U+2421), and C1 controls, which have no
// pictures, as the replacement character.
void AppendTerminalText(MarkupBuffer& out, std::string_view text) {
  const auto mayHold = [](std::uint64_t word) {
    return HasByteBelow(word, 0x20) | HasByte(word, 0x7F) | HasByte(word, 0xC2);
  };
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size();) {
    at = SkipPlainWords(text, at, mayHold);
    for (const std::size_t stop = std::min(text.size(), at + 8); at < stop; ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      const bool c1 =
          byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0;
      if (!c1 && (byte == '\t' || (byte >= 0x20 && byte != 0x7F))) continue;
      out.AppendText(text.substr(plain, at - plain));
      if (c1) {
        out += "\uFFFD";
        ++at;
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

// One dialect, as data: the bold and italic tags, the size-and-face part, how a coloured run is
// written (its colour code between `runOpen` and `runMiddle`), how text is written, and what
// ends the markup.
struct Dialect {
  Tags bold;
  Tags italic;
  void (*openSizeAndFace)(MarkupBuffer& out, const FontStyle& style, bool withSize);
  void (*closeSizeAndFace)(MarkupBuffer& out, const FontStyle& style, bool withSize);
  std::string_view runOpen;
  std::string_view runMiddle;
  std::string_view runClose;
  void (*text)(MarkupBuffer& out, std::string_view text);
  std::string_view end;
};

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
    out += "font-size:";
    out += kCssSizes[static_cast<std::size_t>(style.size - 1)];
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

// Terminals take the colour as three decimal channels, not as a code.
void AppendTerminalColor(MarkupBuffer& out, const Rgb& color) {
  out += "\x1B[38;2;";
  AppendDecimal(out, color.red);
  out += ';';
  AppendDecimal(out, color.green);
  out += ';';
  AppendDecimal(out, color.blue);
  out += 'm';
}

Dialect DialectOf(const OutputFormat& format) {
  switch (format.format) {
    case Format::Font:
      return {{"<B>", "</B>"},
              {"<I>", "</I>"},
              OpenFontSizeAndFace,
              CloseFontSizeAndFace,
              "<font color=",
              ">",
              "</font>",
              format.escapeText ? AppendHtmlText : AppendPlainText,
              ""};
    case Format::Html:
      return {{"<b>", "</b>"},     {"<i>", "</i>"},         OpenCssSizeAndFace,
              CloseCssSizeAndFace, "<span style=\"color:#", "\">",
              "</span>",           AppendHtmlText,          ""};
    case Format::BbCode:
      return {{"[b]", "[/b]"},
              {"[i]", "[/i]"},
              OpenBbCodeSizeAndFace,
              CloseBbCodeSizeAndFace,
              "[color=#",
              "]",
              "[/color]",
              AppendPlainText,
              ""};
    case Format::Ansi:
      return {{"\x1B[1m", ""},    {"\x1B[3m", ""}, NoSizeOrFace, NoSizeOrFace, "", "", "",
              AppendTerminalText, "\x1B[0m"};
    case Format::MiniMessage:
      return {{"<b>", ""},           {"<i>", ""}, NoSizeOrFace, NoSizeOrFace, "<#", ">", "",
              AppendMiniMessageText, ""};
    case Format::Legacy:
      break;
  }
  throw std::invalid_argument("unknown format");
}

void AppendColoredRun(MarkupBuffer& out, const Dialect& dialect, bool terminal, const Rgb& color,
                      std::string_view text) {
  if (terminal) {
    AppendTerminalColor(out, color);
  } else {
    out += dialect.runOpen;
    AppendHex(out, color);
    out += dialect.runMiddle;
  }
  dialect.text(out, text);
  out += dialect.runClose;
}

// A colour code resets bold and italic, so each coloured run repeats them after its colour.
void AppendLegacy(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style) {
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (run.color) {
      out += "&#";
      AppendHex(out, *run.color);
      if (style.bold) out += "&l";
      if (style.italic) out += "&o";
    }
    out.AppendText(run.text);
  }
}

void AppendTemplated(MarkupBuffer& out, std::span<const ColoredRun> runs,
                     const RunTemplate& pattern) {
  bool first = true;
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (!first) out += pattern.separator();
    first = false;
    if (run.color) {
      pattern.Append(out, *run.color, run.text);
    } else {
      pattern.AppendBare(out, run.text);
    }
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

}  // namespace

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
  if (close == std::string_view::npos)
    throw std::invalid_argument("template has a '{' with no '}'");
  throw std::invalid_argument("template has an unknown placeholder '" +
                              std::string(pattern.substr(0, close + 1)) +
                              "'; it knows {hex}, {r}, {g}, {b} and {text}");
}

RunTemplate::RunTemplate(std::string_view pattern, TextEscape escape, std::string separator)
    : escape_(escape), separator_(std::move(separator)) {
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
      throw std::invalid_argument("template has a '}' with no '{'");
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

void RunTemplate::Append(MarkupBuffer& out, const Rgb& color, std::string_view text) const {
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
        AppendBare(out, text);
        break;
    }
  }
}

void RunTemplate::AppendBare(MarkupBuffer& out, std::string_view text) const {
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
  if (format.format == Format::Legacy) return AppendLegacy(out, runs, style);
  const Dialect dialect = DialectOf(format);
  const bool terminal = format.format == Format::Ansi;
  ReserveFor(out, runs, style);
  if (style.bold) out += dialect.bold.open;
  if (style.italic) out += dialect.italic.open;
  dialect.openSizeAndFace(out, style, format.writeSize);
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (run.color) {
      AppendColoredRun(out, dialect, terminal, *run.color, run.text);
    } else {
      dialect.text(out, run.text);
    }
  }
  dialect.closeSizeAndFace(out, style, format.writeSize);
  if (style.italic) out += dialect.italic.close;
  if (style.bold) out += dialect.bold.close;
  out += dialect.end;
}

std::string WriteMarkup(std::span<const ColoredRun> runs, const FontStyle& style,
                        const OutputFormat& format) {
  MarkupBuffer out;
  AppendMarkup(out, runs, style, format);
  return std::move(out.bytes());
}

}  // namespace tamrela
