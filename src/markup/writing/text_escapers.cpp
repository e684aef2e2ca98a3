#include "markup/writing/text_escapers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tamrela {
namespace {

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

// Whether the two bytes at `at` are a C1 control, U+0080..U+009F.
bool IsC1Control(std::string_view text, std::size_t at) {
  return text[at] == '\xC2' && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

// Which characters beyond the C0 and C1 controls a text shows rather than writes.
struct ShownControls {
  bool lineEnds = false;    // LF and CR, which a markup otherwise holds as they are
  bool directions = false;  // the direction controls, as a terminal's text shows them
};
constexpr ShownControls kMarkupControls = {};
constexpr ShownControls kTerminalControls = {.lineEnds = true, .directions = true};

// Whether `byte` is a control that markup text shows as its picture. Tab is text, which the
// layouts place; a line end is one in every markup but a terminal's, where it would move the
// cursor, and TeX's, where it would end the line of input.
bool IsShownControl(unsigned char byte, ShownControls shown) {
  if (byte == '\t') return false;
  if (byte == '\n' || byte == '\r') return shown.lineEnds;
  return byte < 0x20 || byte == 0x7F;
}

// Appends `text` with its control characters shown rather than written: C0 controls (see
// IsShownControl) and DEL as their Unicode control pictures (U+2400 + code, U+2421), and C1
// controls, which have no pictures, as the replacement character; the line ends and the direction
// controls too where `shown` says so. Every other byte that `replacement` names is written as that
// replacement; `mayHold` says which words may hold one.
template <typename Replacement, typename WordTest>
void AppendShowingControls(MarkupBuffer& out, std::string_view text, ShownControls shown,
                           Replacement replacement, WordTest mayHold) {
  const auto mayHoldAny = [shown, mayHold](std::uint64_t word) {
    return HasByteBelow(word, 0x20) | HasByte(word, 0x7F) | HasByte(word, 0xC2) |
           (shown.directions ? HasByte(word, 0xE2) : 0) | mayHold(word);
  };
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size();) {
    at = SkipPlainWords(text, at, mayHoldAny);
    for (const std::size_t stop = std::min(text.size(), at + 8); at < stop; ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      const bool c1 = byte == 0xC2 && IsC1Control(text, at);
      const bool direction = shown.directions && byte == 0xE2 && IsDirectionControl(text, at);
      const bool control = IsShownControl(byte, shown);
      const std::string_view instead =
          c1 || direction || control ? std::string_view() : replacement(text[at]);
      if (!c1 && !direction && !control && instead.empty()) continue;
      out.AppendText(text.substr(plain, at - plain));
      if (c1 || direction) {
        out += "\uFFFD";
        at += c1 ? 1 : 2;
      } else if (control) {
        const int picture = byte == 0x7F ? 0x21 : byte;
        out += "\xE2\x90";
        out += static_cast<char>(0x80 + picture);
      } else {
        out += instead;
      }
      plain = at + 1;
    }
  }
  out.AppendText(text.substr(plain));
}

std::string_view NoReplacement(char) {
  return {};
}

constexpr std::uint64_t NoByte(std::uint64_t) {
  return 0;
}

std::string_view HtmlAttributeEntity(char c) {
  if (c == '"') return "&quot;";
  if (c == '\'') return "&#39;";
  return HtmlEntity(c);
}

std::string_view UnityEscape(char c) {
  if (c == '<') return "<noparse><</noparse>";
  return {};
}

// LaTeX's special characters, and those its default (OT1) fonts show as other glyphs, as the
// commands that write them. A command of letters is followed by {} so that it takes no space
// after it.
std::string_view LatexEscape(char c) {
  switch (c) {
    case '\\':
      return "\\textbackslash{}";
    case '{':
      return "\\{";
    case '}':
      return "\\}";
    case '$':
      return "\\$";
    case '&':
      return "\\&";
    case '#':
      return "\\#";
    case '_':
      return "\\_";
    case '%':
      return "\\%";
    case '~':
      return "\\textasciitilde{}";
    case '^':
      return "\\textasciicircum{}";
    case '<':
      return "\\textless{}";
    case '>':
      return "\\textgreater{}";
    case '|':
      return "\\textbar{}";
    default:
      return {};
  }
}

// The game's chat drops every carriage return, so it is shown as its picture, as other controls
// are.
std::string_view TerrariaEscape(char c) {
  if (c == '\r') return "\u240D";
  return {};
}

// tmux's formats take # for the start of a format, a style or an alias, and the status line
// passes its text through strftime, which takes %; each is doubled.
std::string_view TmuxEscape(char c) {
  if (c == '#') return "##";
  if (c == '%') return "%%";
  return {};
}

std::string_view MiniMessageEscape(char c) {
  if (c == '<') return "\\<";
  if (c == '\\') return "\\\\";
  return {};
}

}  // namespace

void AppendHtmlText(MarkupBuffer& out, std::string_view text) {
  AppendReplacing(out, text, HtmlEntity, [](std::uint64_t word) {
    return HasByte(word, '&') | HasByte(word, '<') | HasByte(word, '>');
  });
}

void AppendJsonText(MarkupBuffer& out, std::string_view text) {
  AppendReplacing(out, text, JsonEscape, [](std::uint64_t word) {
    return HasByteBelow(word, 0x20) | HasByte(word, '"') | HasByte(word, '\\');
  });
}

void AppendPlainText(MarkupBuffer& out, std::string_view text) {
  out.AppendText(text);
}

void AppendTextShowingControls(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, NoReplacement, NoByte);
}

void AppendHtmlTextShowingControls(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, HtmlEntity, [](std::uint64_t word) {
    return HasByte(word, '&') | HasByte(word, '<') | HasByte(word, '>');
  });
}

void AppendHtmlAttributeText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, HtmlAttributeEntity, [](std::uint64_t word) {
    return HasByte(word, '&') | HasByte(word, '<') | HasByte(word, '>') | HasByte(word, '"') |
           HasByte(word, '\'');
  });
}

// A terminal that honours the direction controls would reorder what the user reads.
void AppendTerminalText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kTerminalControls, NoReplacement, NoByte);
}

// A backslash escapes a tag's opening bracket, and itself.
void AppendMiniMessageText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, MiniMessageEscape, [](std::uint64_t word) {
    return HasByte(word, '<') | HasByte(word, '\\');
  });
}

void AppendUnityText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, UnityEscape,
                        [](std::uint64_t word) { return HasByte(word, '<'); });
}

// A line end in TeX's input would end the line, and two of them the paragraph, which no command's
// argument here may hold: they are shown as their pictures, as a terminal's text shows them.
void AppendLatexText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, {.lineEnds = true}, LatexEscape, [](std::uint64_t word) {
    return HasByte(word, '\\') | HasByte(word, '{') | HasByte(word, '}') | HasByte(word, '$') |
           HasByte(word, '&') | HasByte(word, '#') | HasByte(word, '_') | HasByte(word, '%') |
           HasByte(word, '~') | HasByte(word, '^') | HasByte(word, '<') | HasByte(word, '>') |
           HasByte(word, '|');
  });
}

void AppendTerrariaText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, TerrariaEscape,
                        [](std::uint64_t word) { return HasByte(word, '\r'); });
}

void AppendTmuxText(MarkupBuffer& out, std::string_view text) {
  AppendShowingControls(out, text, kMarkupControls, TmuxEscape,
                        [](std::uint64_t word) { return HasByte(word, '#') | HasByte(word, '%'); });
}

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

}  // namespace tamrela
