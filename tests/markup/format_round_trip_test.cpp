// Every format carries the same coloured runs: each output, read back by a small reader of its
// own, gives the runs of the font markup of the same request and seed, and the runs' text is the
// input. Every format but font writes neighbouring runs of one colour as one, so no colour code
// repeats the one before it. The requests cover every mode and both blends. Control pictures
// read back as the controls they stand for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color/oklab.h"
#include "markup/coloring/across_lines.h"
#include "markup/markup.h"
#include "markup/reading/format_reading.h"
#include "markup/writing/formats.h"
#include "published_irc_colors.h"

namespace tamrela {
namespace {

// This test's own reader, apart from the engine's, so that it checks the writers on its own: it
// reads markup made of elements `open CODE openEnd TEXT close`, one pattern for each format.

// One coloured element of a markup: its colour code and content; bare text has an empty code.
struct ReadRun {
  std::string code;
  std::string content;
  friend bool operator==(const ReadRun&, const ReadRun&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ReadRun& e) {
    return out << '{' << e.code << " \"" << e.content << "\"}";
  }
};

// The markup between `head` and `tail`, which it must start and end with.
inline std::string_view Strip(std::string_view markup, std::string_view head,
                              std::string_view tail) {
  if (!markup.starts_with(head) || !markup.ends_with(tail)) {
    throw std::runtime_error("markup lacks its style wrapper");
  }
  markup.remove_prefix(head.size());
  markup.remove_suffix(tail.size());
  return markup;
}

inline std::string AsIs(std::string_view text) {
  return std::string(text);
}

// Reads markup made of coloured elements `open CODE openEnd TEXT close` and bare text between
// them; `decode` turns written text back into the text. Where a format closes nothing (`close`
// empty), an element's text runs to the next opening.
template <typename Decode>
std::vector<ReadRun> ReadElements(std::string_view markup, std::string_view open,
                                  std::string_view openEnd, std::string_view close, Decode decode) {
  std::vector<ReadRun> elements;
  while (!markup.empty()) {
    if (markup.starts_with(open)) {
      const std::size_t codeEnd = markup.find(openEnd, open.size());
      if (codeEnd == std::string_view::npos) throw std::runtime_error("unended element opening");
      const std::size_t textEnd =
          close.empty() ? markup.find(open, codeEnd) : markup.find(close, codeEnd);
      if (!close.empty() && textEnd == std::string_view::npos) {
        throw std::runtime_error("unclosed element");
      }
      const std::string_view code = markup.substr(open.size(), codeEnd - open.size());
      const std::string_view text =
          markup.substr(codeEnd + openEnd.size(), textEnd - codeEnd - openEnd.size());
      elements.push_back({std::string(code), decode(text)});
      markup.remove_prefix(textEnd == std::string_view::npos ? markup.size()
                                                             : textEnd + close.size());
    } else {
      const std::size_t next = markup.find(open);
      elements.push_back({"", decode(markup.substr(0, next))});
      markup.remove_prefix(next == std::string_view::npos ? markup.size() : next);
    }
  }
  return elements;
}

std::string FromHtml(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    bool entity = false;
    for (const auto& [written, character] :
         {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'}, std::pair{"&gt;", '>'}}) {
      if (text.starts_with(written)) {
        plain += character;
        text.remove_prefix(std::string_view(written).size());
        entity = true;
        break;
      }
    }
    if (!entity) {
      plain += text.front();
      text.remove_prefix(1);
    }
  }
  return plain;
}

std::string FromMiniMessage(std::string_view text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '\\' || text[at + 1] == '<')) {
      ++at;
    }
    plain += text[at];
  }
  return plain;
}

// Unity's text, each `<noparse>...</noparse>` as its content.
std::string FromNoParse(std::string_view text) {
  constexpr std::string_view kOpen = "<noparse>";
  constexpr std::string_view kClose = "</noparse>";
  std::string plain;
  for (std::size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen)) {
    plain += text.substr(0, at);
    text.remove_prefix(at + kOpen.size());
    const std::size_t end = text.find(kClose);
    if (end == std::string_view::npos) throw std::runtime_error("unended noparse");
    plain += text.substr(0, end);
    text.remove_prefix(end + kClose.size());
  }
  plain += text;
  return plain;
}

// Control pictures back to the controls they stand for.
std::string FromTerminal(std::string_view text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 2) == "\xE2\x90" && at + 2 < text.size()) {
      const auto last = static_cast<unsigned char>(text[at + 2]);
      if (last >= 0x80 && last <= 0xA1 && last != 0xA0) {
        plain += last == 0xA1 ? '\x7F' : static_cast<char>(last - 0x80);
        at += 2;
        continue;
      }
    }
    plain += text[at];
  }
  return plain;
}

std::string Decimal(std::string_view channels) {
  unsigned red = 0, green = 0, blue = 0;
  if (std::sscanf(std::string(channels).c_str(), "%u;%u;%u", &red, &green, &blue) != 3) {
    throw std::runtime_error("bad terminal colour");
  }
  char code[7];
  std::snprintf(code, sizeof code, "%02X%02X%02X", red, green, blue);
  return code;
}

// The length of the game's hex colour code at `at`, `lead`x and six `lead`-led hex digits, or 0.
std::size_t HexCodeLength(std::string_view markup, std::size_t at, std::string_view lead) {
  const std::size_t step = lead.size() + 1;
  if (markup.substr(at, step) != std::string(lead) + "x") return 0;
  for (std::size_t digit = at + step; digit < at + 7 * step; digit += step) {
    if (markup.substr(digit, lead.size()) != lead || digit + lead.size() >= markup.size() ||
        !std::isxdigit(static_cast<unsigned char>(markup[digit + lead.size()]))) {
      return 0;
    }
  }
  return 7 * step;
}

// Reads the game's hex colour codes as the game does: a colour code resets the style, so bold
// and italic (`lead`l and `lead`o, which kStyle asks for) must follow every one of them; a run's
// text goes on to the next colour code.
std::vector<ReadRun> ReadHexCodes(std::string_view markup, std::string_view lead) {
  std::vector<ReadRun> runs;
  const std::string style = std::string(lead) + "l" + std::string(lead) + "o";
  for (std::size_t at = 0; at < markup.size();) {
    ReadRun run;
    if (const std::size_t length = HexCodeLength(markup, at, lead); length > 0) {
      for (std::size_t digit = at + 2 * lead.size() + 1; digit < at + length;
           digit += lead.size() + 1) {
        run.code += markup[digit];
      }
      at += length;
      if (markup.substr(at, style.size()) != style) throw std::runtime_error("style not restored");
      at += style.size();
    }
    std::size_t end = at;
    while (end < markup.size() && HexCodeLength(markup, end, lead) == 0) ++end;
    run.content = FromTerminal(markup.substr(at, end - at));
    runs.push_back(run);
    at = end;
  }
  return runs;
}

// The markup of a format whose colours have no end, without the reset that must end it once a
// colour code (`code`) was written.
std::string_view ResetEnded(std::string_view markup, std::string_view code,
                            std::string_view reset) {
  if (markup.find(code) == std::string_view::npos) return markup;
  return Strip(markup, "", reset);
}

Rgb FromHex(std::string_view hex) {
  const auto channel = [hex](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  };
  return {channel(0), channel(2), channel(4)};
}

// The two digits of the palette's colour nearest RRGGBB in OKLab, every entry compared, the
// lowest of equally near ones.
std::string NearestIrcCode(std::string_view hex) {
  const OkLab lab = ToOkLab(FromHex(hex));
  int nearest = 0;
  double best = 0;
  for (int code = 0; code < 99; ++code) {
    const double distance =
        DistanceSquared(lab, ToOkLab(FromHex(testing::kPublishedIrcColors[code])));
    if (code == 0 || distance < best) {
      best = distance;
      nearest = code;
    }
  }
  return std::string{static_cast<char>('0' + nearest / 10), static_cast<char>('0' + nearest % 10)};
}

// Reads mIRC's codes as its clients do: \x03 takes up to two digits, and after them a comma and
// up to two more as a background; \x02, \x1D, \x1F and \x1E toggle bold, italic, underline
// and strikethrough; \x0F ends everything. The text must be bold and italic throughout, as
// kStyle asks, and ended by \x0F; a background, which the runs never ask for, means text was
// taken for a code.
std::vector<ReadRun> ReadIrc(std::string_view markup) {
  if (!markup.ends_with("\x0F")) throw std::runtime_error("not ended by \\x0F");
  markup.remove_suffix(1);
  std::vector<ReadRun> runs;
  bool parts[4] = {};
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t at = 0; at < markup.size(); ++at) {
    const char c = markup[at];
    if (const std::size_t toggle = std::string_view("\x02\x1D\x1F\x1E").find(c);
        toggle != std::string_view::npos) {
      parts[toggle] = !parts[toggle];
      continue;
    }
    if (c == '\x03') {
      std::string code;
      while (code.size() < 2 && at + 1 < markup.size() && isDigit(markup[at + 1])) {
        code += markup[++at];
      }
      if (code.size() != 2) throw std::runtime_error("a colour code of one digit or none");
      if (at + 2 < markup.size() && markup[at + 1] == ',' && isDigit(markup[at + 2])) {
        throw std::runtime_error("text read as a background colour");
      }
      runs.push_back({code, ""});
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      throw std::runtime_error("a control character in the text");
    }
    if (!parts[0] || !parts[1] || parts[2] || parts[3]) {
      throw std::runtime_error("text outside the style");
    }
    if (runs.empty()) runs.push_back({"", ""});
    runs.back().content += c;
  }
  for (ReadRun& run : runs) run.content = FromTerminal(run.content);
  return runs;
}

// Reads LaTeX as TeX does: a backslash starts a command, of letters (the spaces after it skipped)
// or of one other character; braces group; $ & # ^ _ ~ % and the line ends may not stand as
// themselves in text. The markup must be \textbf{\textit{...}}, as kStyle asks, holding text and
// \textcolor[HTML]{RRGGBB}{...} of text, every brace closed; each element is a run of its own.
std::vector<ReadRun> ReadLatex(std::string_view markup) {
  if (!markup.starts_with("\\textbf{\\textit{")) {
    throw std::runtime_error("markup lacks its style wrapper");
  }
  enum class Group { Style, Color, Empty };  // Empty: the {} after a command, which stays empty
  std::vector<Group> groups;
  std::vector<ReadRun> runs;
  bool joinable = false;  // the last run takes the next text
  const auto add = [&](std::string_view text) {
    if (groups.empty() || groups.back() == Group::Empty) {
      throw std::runtime_error("text outside the style, or in a command's {}");
    }
    if (joinable) {
      runs.back().content += text;
    } else {
      runs.push_back({"", std::string(text)});
      joinable = true;
    }
  };
  const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  static const std::vector<std::pair<std::string, std::string>> kSymbols = {
      {"textbackslash", "\\"}, {"textasciitilde", "~"}, {"textasciicircum", "^"},
      {"textless", "<"},       {"textgreater", ">"},    {"textbar", "|"}};
  for (std::size_t at = 0; at < markup.size();) {
    const char c = markup[at];
    if (std::string_view("$&#^_~%\n\r").find(c) != std::string_view::npos) {
      throw std::runtime_error(std::string("a special character as it is: ") + c);
    }
    if (c == '{' || c == '}') {
      if (c == '{') {
        groups.push_back(Group::Empty);
      } else if (groups.empty()) {
        throw std::runtime_error("a brace closes nothing");
      } else {
        if (groups.back() == Group::Color) joinable = false;
        groups.pop_back();
        if (groups.empty() && at + 1 != markup.size()) {
          throw std::runtime_error("markup after the style wrapper");
        }
      }
      ++at;
      continue;
    }
    if (c != '\\') {
      add(markup.substr(at++, 1));
      continue;
    }
    if (++at >= markup.size()) throw std::runtime_error("a backslash at the end");
    if (!isLetter(markup[at])) {
      if (std::string_view("{}$&#_%").find(markup[at]) == std::string_view::npos) {
        throw std::runtime_error("an unknown control symbol");
      }
      add(markup.substr(at++, 1));
      continue;
    }
    const std::size_t nameStart = at;
    while (at < markup.size() && isLetter(markup[at])) ++at;
    const std::string name(markup.substr(nameStart, at - nameStart));
    while (at < markup.size() && markup[at] == ' ') ++at;  // TeX takes them after a command
    const auto symbol = std::ranges::find(kSymbols, name, &decltype(kSymbols)::value_type::first);
    if (symbol != kSymbols.end()) {
      add(symbol->second);
      continue;
    }
    if (name == "textcolor") {
      const std::string_view rest = markup.substr(at);
      if (!rest.starts_with("[HTML]{") || rest.size() < 15 || rest.substr(13, 2) != "}{") {
        throw std::runtime_error("not [HTML]{RRGGBB}{");
      }
      if (std::ranges::find(groups, Group::Color) != groups.end()) {
        throw std::runtime_error("a colour inside a colour");
      }
      runs.push_back({std::string(rest.substr(7, 6)), ""});
      joinable = true;
      groups.push_back(Group::Color);
      at += 15;
    } else if (name == "textbf" || name == "textit") {
      if (at >= markup.size() || markup[at] != '{') throw std::runtime_error("no argument");
      groups.push_back(Group::Style);
      ++at;
    } else {
      throw std::runtime_error("an unknown command \\" + name);
    }
  }
  if (!groups.empty()) throw std::runtime_error("a brace left open");
  for (ReadRun& run : runs) run.content = FromTerminal(run.content);
  return runs;
}

// Terraria's chat as the game finds its tags, left to right: '[' (not after a backslash), a name
// of 1 to 10 ASCII letters, optionally '/' and options without ':', then ':', a text of one
// character or more on one line, and the first ']' after it not after a backslash. A colour tag
// c/RRGGBB shows its text in that colour; a tag of another name shows its text uncoloured.
std::vector<ReadRun> ReadTerrariaChat(std::string_view markup) {
  std::vector<ReadRun> runs;
  const auto add = [&runs](const std::string& code, std::string_view written) {
    const std::string text = FromTerminal(written);
    if (text.empty()) return;
    if (!runs.empty() && runs.back().code == code) {
      runs.back().content += text;
    } else {
      runs.push_back({code, text});
    }
  };
  std::size_t plain = 0;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    if (markup[at] != '[' || (at > 0 && markup[at - 1] == '\\')) continue;
    std::size_t end = at + 1;
    while (end < markup.size() && end - at <= 10 &&
           std::isalpha(static_cast<unsigned char>(markup[end])) &&
           static_cast<unsigned char>(markup[end]) < 0x80) {
      ++end;
    }
    const std::string_view name = markup.substr(at + 1, end - at - 1);
    if (name.empty() || name.size() > 10 || end >= markup.size()) continue;
    std::string_view options;
    if (markup[end] == '/') {
      const std::size_t colon = markup.find(':', end + 1);
      if (colon == std::string_view::npos || colon == end + 1) continue;
      options = markup.substr(end + 1, colon - end - 1);
      end = colon;
    }
    if (markup[end] != ':') continue;
    std::size_t close = end + 2;
    while (close < markup.size() && (markup[close] != ']' || markup[close - 1] == '\\')) ++close;
    if (close >= markup.size()) continue;
    const std::string_view text = markup.substr(end + 1, close - end - 1);
    if (text.find('\n') != std::string_view::npos) continue;
    add("", markup.substr(plain, at - plain));
    if (name == "c") {
      if (options.size() != 6) throw std::runtime_error("a colour of other than six digits");
      add(std::string(options), text);
    } else {
      add("", text);
    }
    plain = close + 1;
    at = close;
  }
  add("", markup.substr(plain));
  return runs;
}

// tmux's status line: its styles after the bold and italics the kStyle asks for, up to the
// #[default] that ends it. A run of #s before '[' is halved, and an odd one opens a style; every
// other # and % comes doubled, as a lone one would be a format or a strftime code.
std::vector<ReadRun> ReadTmuxStatus(std::string_view markup) {
  markup = Strip(markup, "#[bold]#[italics]", "#[default]");
  std::vector<ReadRun> runs;
  ReadRun run;
  for (std::size_t at = 0; at < markup.size();) {
    if (markup[at] == '%') {
      if (markup.substr(at, 2) != "%%") throw std::runtime_error("a lone %");
      run.content += '%';
      at += 2;
      continue;
    }
    if (markup[at] != '#') {
      run.content += markup[at++];
      continue;
    }
    std::size_t end = at;
    while (end < markup.size() && markup[end] == '#') ++end;
    const std::size_t hashes = end - at;
    run.content.append(hashes / 2, '#');
    at = end;
    if (hashes % 2 == 0) continue;
    if (markup.substr(at, 5) != "[fg=#" || at + 12 > markup.size() || markup[at + 11] != ']') {
      throw std::runtime_error("a lone # or a style other than a colour");
    }
    if (!run.code.empty() || !run.content.empty()) runs.push_back(run);
    run = {};
    for (const char c : markup.substr(at + 5, 6)) {
      if (std::isupper(static_cast<unsigned char>(c)))
        throw std::runtime_error("#D, #F are aliases");
      run.code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    at += 12;
  }
  if (!run.code.empty() || !run.content.empty()) runs.push_back(run);
  for (ReadRun& each : runs) each.content = FromTerminal(each.content);
  return runs;
}

const FontStyle kStyle{5, "Arial", {StylePart::Italic, StylePart::Bold}};
constexpr std::string_view kPattern = "\uE000{hex}\uE001{r};{g};{b}\uE002{text}\uE003";

std::vector<ReadRun> ReadBack(Format format, bool templated, std::string_view markup) {
  if (templated) {
    return ReadElements(markup, "\uE000", "\uE001", "\uE003", [](std::string_view text) {
      // A coloured run's "r;g;b\uE002text"; bare text has no channels.
      const std::size_t channels = text.find("\uE002");
      return std::string(channels == std::string_view::npos ? text : text.substr(channels + 3));
    });
  }
  switch (format) {
    case Format::Font:
      return ReadElements(Strip(markup, "<B><I><font size=5 face=\"Arial\">", "</font></I></B>"),
                          "<font color=", ">", "</font>", AsIs);
    case Format::Html:
      return ReadElements(
          Strip(markup, "<b><i><span style=\"font-size:x-large;font-family:'Arial'\">",
                "</span></i></b>"),
          "<span style=\"color:#", "\">", "</span>",
          [](std::string_view text) { return FromTerminal(FromHtml(text)); });
    case Format::BbCode:
      return ReadElements(Strip(markup, "[b][i][font=Arial][size=5]", "[/size][/font][/i][/b]"),
                          "[color=#", "]", "[/color]", FromTerminal);
    case Format::Ansi: {
      std::vector<ReadRun> runs = ReadElements(Strip(markup, "\x1B[1m\x1B[3m", "\x1B[0m"),
                                               "\x1B[38;2;", "m", "", FromTerminal);
      for (ReadRun& run : runs) {
        if (!run.code.empty()) run.code = Decimal(run.code);
      }
      return runs;
    }
    case Format::MiniMessage:
      // Its two style tags take longer to close than the reset.
      return ReadElements(
          Strip(markup, "<b><i>", "<reset>"), "<#", ">", "",
          [](std::string_view text) { return FromTerminal(FromMiniMessage(text)); });
    case Format::Unity:
      return ReadElements(Strip(markup, "<b><i>", "</i></b>"), "<color=#", ">", "</color>",
                          [](std::string_view text) { return FromTerminal(FromNoParse(text)); });
    case Format::Pango:
      return ReadElements(Strip(markup, "<b><i>", "</i></b>"), "<span foreground=\"#", "\">",
                          "</span>",
                          [](std::string_view text) { return FromTerminal(FromHtml(text)); });
    case Format::Irc:
      return ReadIrc(markup);
    case Format::Latex:
      return ReadLatex(markup);
    case Format::Terraria:
      // The game's chat has no style tags.
      return ReadTerrariaChat(markup);
    case Format::Tmux:
      return ReadTmuxStatus(markup);
    case Format::Legacy:
      return ReadElements(ResetEnded(markup, "&#", "&r"), "&#", "&l&o", "", FromTerminal);
    case Format::AmpersandHex:
      return ReadHexCodes(ResetEnded(markup, "&x", "&r"), "&");
    case Format::SectionHex:
      return ReadHexCodes(ResetEnded(markup, "\u00A7x", "\u00A7r"), "\u00A7");
    case Format::MiniMessageGradient:
      // Read by MiniMessage's gradient rule instead (minimessage_gradient_test.cpp).
      break;
    case Format::TellrawJson:
      // Read by python3's json module instead (tests/cli/minecraft_formats_test.py).
      break;
    case Format::SectionCodes:
      // Its colours are the nearest of sixteen, not the runs' own; read by the destination
      // tests (tests/cli/destinations_test.cpp).
      break;
    case Format::Count:
      break;
  }
  throw std::logic_error("unknown format");
}

// Bare text after a coloured run reads back as part of it in formats whose colours have no end
// tag; such formats are compared with bare runs joined to the run before them.
std::vector<ReadRun> JoinBareRuns(const std::vector<ReadRun>& runs) {
  std::vector<ReadRun> joined;
  for (const ReadRun& run : runs) {
    if (run.code.empty() && !joined.empty()) {
      joined.back().content += run.content;
    } else {
      joined.push_back(run);
    }
  }
  return joined;
}

// Text with markup characters, braces, a backslash, LaTeX's special characters, controls (IRC's
// codes among them), a comma and a digit, Cyrillic, combining marks and emoji sequences; never
// the private-use characters the template test uses as delimiters. A # follows a letter: after &
// or < it would open a colour of the game's codes, which cannot escape it, or of MiniMessage,
// whose escaped \<# this test's reader does not tell from a tag.
std::string RandomText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"a",
                                                   "b",
                                                   "Z",
                                                   " ",
                                                   "<",
                                                   ">",
                                                   "&",
                                                   "\\",
                                                   "[",
                                                   "]",
                                                   "{",
                                                   "}",
                                                   "\"",
                                                   "'",
                                                   "\t",
                                                   "\x1B",
                                                   "\r",
                                                   "\n",
                                                   "\x7F",
                                                   "\x01",
                                                   "ж",
                                                   "Ё",
                                                   "e\u0301",
                                                   "\U0001F44D\U0001F3FD",
                                                   "\U0001F1F7\U0001F1FA",
                                                   "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                                   "\u6F22",
                                                   ",",
                                                   "5",
                                                   "%",
                                                   "$",
                                                   "x#",
                                                   "^",
                                                   "_",
                                                   "~",
                                                   "|",
                                                   "\x02",
                                                   "\x03",
                                                   "\x0F"};
  std::uniform_int_distribution<std::size_t> length(1, 60);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (std::size_t n = length(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

// Neighbouring runs of one colour as one, as every format but font writes them.
// A template gives a bare run the colour of the run before it, or of the first coloured run when
// it comes first (black when there is none).
std::vector<ReadRun> ColorBareRuns(std::vector<ReadRun> runs) {
  const auto colored =
      std::ranges::find_if(runs, [](const ReadRun& run) { return !run.code.empty(); });
  std::string code = colored == runs.end() ? "000000" : colored->code;
  for (ReadRun& run : runs) {
    if (run.code.empty()) run.code = code;
    code = run.code;
  }
  return runs;
}

std::vector<ReadRun> JoinSameColorRuns(const std::vector<ReadRun>& runs) {
  std::vector<ReadRun> joined;
  for (const ReadRun& run : runs) {
    if (!joined.empty() && joined.back().code == run.code) {
      joined.back().content += run.content;
    } else {
      joined.push_back(run);
    }
  }
  return joined;
}

// The runs as Terraria's chat shows them: a line end is outside every tag, and the backslashes
// that end a stretch of one colour, which no tag can end with, show in the colour of what follows
// them (none at the end).
std::vector<ReadRun> AsTerrariaShowsThem(const std::vector<ReadRun>& runs) {
  std::string bytes;
  std::vector<std::string> codes;
  for (const ReadRun& run : runs) {
    for (const char c : run.content) {
      bytes += c;
      codes.push_back(c == '\n' ? std::string() : run.code);
    }
  }
  std::vector<ReadRun> shown(bytes.size());
  std::string next;       // the colour shown after the byte at hand
  bool trailing = false;  // the byte after it is a backslash that ends its stretch
  for (std::size_t k = bytes.size(); k-- > 0;) {
    const bool stretchEnds = k + 1 == bytes.size() || codes[k + 1] != codes[k];
    trailing = bytes[k] == '\\' && (stretchEnds || trailing);
    shown[k] = {trailing ? next : codes[k], std::string(1, bytes[k])};
    next = shown[k].code;
  }
  return JoinSameColorRuns(shown);
}

// What a format's reader gives for the runs the font markup reads back as: neighbouring runs of
// one colour as one, bare text after a coloured run part of it where colours have no end tag,
// IRC's colours the nearest of its palette, and Terraria's as its chat shows them.
std::vector<ReadRun> ExpectedOf(Format format, std::vector<ReadRun> font) {
  if (format == Format::Irc) {
    for (ReadRun& run : font) {
      if (!run.code.empty()) run.code = NearestIrcCode(run.code);
    }
  }
  switch (format) {
    case Format::Html:
    case Format::BbCode:
    case Format::Unity:
    case Format::Pango:
    case Format::Latex:
      return JoinSameColorRuns(font);
    case Format::Terraria:
      return AsTerrariaShowsThem(font);
    default:
      return JoinSameColorRuns(JoinBareRuns(font));
  }
}

MarkupRequest RandomRequest(std::mt19937& random) {
  MarkupRequest request;
  request.mode = static_cast<Mode>(std::uniform_int_distribution<int>(0, 4)(random));
  request.text = RandomText(random);
  request.scheme = std::uniform_int_distribution<int>(0, 4)(random);
  if (request.mode != Mode::Spectrum && random() % 2 == 0) request.blend = Blend::OkLab;
  // Few colours, so that neighbouring slots often share one.
  std::uniform_int_distribution<int> channel(0, 3);
  const auto stops = request.mode == Mode::Gradient
                         ? std::uniform_int_distribution<int>(2, 32)(random)
                         : StopCount(request.mode);
  for (int k = 0; k < stops; ++k) {
    request.stops.push_back(Rgb{static_cast<std::uint8_t>(channel(random) * 85),
                                static_cast<std::uint8_t>(channel(random) * 85),
                                static_cast<std::uint8_t>(channel(random) * 85)});
  }
  std::uniform_int_distribution<int> limit(1, std::max(1, MaxLimit(request.mode)));
  const int limits = request.mode == Mode::Gradient ? stops - 1 : LimitCount(request.mode);
  for (int k = 0; k < limits; ++k) request.limits.push_back(limit(random));
  request.style = kStyle;
  return request;
}

TEST(FormatRoundTripTest, EveryFormatCarriesTheFontMarkupsRuns) {
  std::mt19937 random(20261215);
  int checked = 0;
  for (int round = 0; round < 1000; ++round) {
    const MarkupRequest request = RandomRequest(random);
    const std::uint64_t seed = random();
    std::vector<ColoredRun> runs;
    try {
      SeededRandom draws(seed);
      runs = MakeColoredRuns(request, draws);
    } catch (const TextTooShort&) {
      continue;
    }
    SeededRandom draws(seed);
    const std::string font = MakeMarkup(request, draws);
    const std::vector<ReadRun> expected = ReadBack(Format::Font, false, font);
    std::string joinedText;
    for (const ReadRun& run : expected) joinedText += run.content;
    ASSERT_EQ(joinedText, request.text);

    for (const FormatInfo& info : kFormats) {
      if (info.format == Format::TellrawJson || info.format == Format::MiniMessageGradient ||
          info.format == Format::SectionCodes) {
        continue;
      }
      OutputFormat format;
      format.format = info.format;
      const std::string markup = WriteMarkup(runs, kStyle, format);
      if (info.format == Format::Font) {
        ASSERT_EQ(markup, font);
      }
      const std::vector<ReadRun> read = ReadBack(info.format, false, markup);
      if (info.format == Format::Font) {
        ASSERT_EQ(read, expected);
        continue;
      }
      const std::vector<ReadRun> merged = ExpectedOf(info.format, expected);
      ASSERT_EQ(read, merged) << info.name << " of " << request.text;
      if (EscapingOf(info.format) == TextEscaping::OnRequest) {
        // Escaped as asked, its text reads back the same.
        format.escapeText = true;
        ASSERT_EQ(ReadBack(info.format, false, WriteMarkup(runs, kStyle, format)), merged)
            << info.name << " escaped, of " << request.text;
      }
      // No code repeats the one before it.
      for (std::size_t k = 1; k < read.size(); ++k) {
        ASSERT_TRUE(read[k].code.empty() || read[k].code != read[k - 1].code)
            << info.name << " of " << request.text;
      }
    }
    OutputFormat pattern;
    pattern.runTemplate.emplace(kPattern);
    ASSERT_EQ(ReadBack(Format::Font, true, WriteMarkup(runs, kStyle, pattern)),
              JoinSameColorRuns(ColorBareRuns(expected)));
    ++checked;
  }
  EXPECT_GT(checked, 500);
}

// Terraria's and tmux's markup over texts full of their own: tags begun, brackets, backslashes,
// #s before braces, parentheses and styles, %s, line ends and controls, some runs left without
// a colour. Each reads back, by this test's reader and by the engine's, as the font markup does.
TEST(FormatRoundTripTest, TerrariaAndTmuxCarryTextsFullOfTheirOwnMarkup) {
  static const std::vector<std::string> kPieces = {"a",
                                                   "c",
                                                   "Z",
                                                   " ",
                                                   "[",
                                                   "]",
                                                   "\\",
                                                   "\\\\",
                                                   ":",
                                                   "/",
                                                   "#",
                                                   "##",
                                                   "%",
                                                   "{",
                                                   "(",
                                                   "[c/",
                                                   "[c/FF0000:",
                                                   "[i:1]",
                                                   "[ab/x:",
                                                   "#[",
                                                   "#{",
                                                   "#(",
                                                   "#[fg=#ff0000]",
                                                   "]]",
                                                   "\n",
                                                   "\r",
                                                   "\x01",
                                                   "ж",
                                                   "\U0001F44D",
                                                   "%H",
                                                   "#D"};
  std::mt19937 random(20270105);
  int checked = 0;
  for (int round = 0; round < 1500; ++round) {
    MarkupRequest request = RandomRequest(random);
    request.text.clear();
    for (std::size_t n = random() % 30 + 1; n > 0; --n)
      request.text += kPieces[random() % kPieces.size()];
    std::vector<ColoredRun> runs;
    try {
      SeededRandom draws(random());
      runs = MakeColoredRuns(request, draws);
    } catch (const TextTooShort&) {
      continue;
    }
    for (ColoredRun& run : runs) {
      if (random() % 4 == 0) run.color.reset();
    }
    const std::vector<ReadRun> expected = ReadBack(Format::Font, false, WriteMarkup(runs, kStyle));
    for (const Format format : {Format::Terraria, Format::Tmux}) {
      OutputFormat output;
      output.format = format;
      const std::string markup = WriteMarkup(runs, kStyle, output);
      ASSERT_EQ(ReadBack(format, false, markup), ExpectedOf(format, expected))
          << InfoOf(format).name << " of " << request.text << " as " << markup;
      MarkupRead read;
      ReadFormat(format, markup, read);
      ASSERT_EQ(read.text, request.text) << InfoOf(format).name << " as " << markup;
    }
    ++checked;
  }
  EXPECT_GT(checked, 1000);
}

// Lines coloured as one text: each line's markup, in every format, reads back as the line's
// font markup does, merged where the format merges, and the font markup reads back as the line.
TEST(FormatRoundTripTest, EveryFormatCarriesTheRunsOfLinesColouredAsOneText) {
  std::mt19937 random(20261216);
  int checked = 0;
  for (int round = 0; round < 200; ++round) {
    MarkupRequest request = RandomRequest(random);
    std::vector<std::string> lines;
    std::size_t characters = 0;
    for (int k = std::uniform_int_distribution<int>(1, 6)(random); k > 0; --k) {
      std::string line = RandomText(random);
      // Line ends split the lines; they are not part of them.
      std::erase_if(line, [](char c) { return c == '\n' || c == '\r'; });
      characters += CountCharacters(line);
      lines.push_back(line);
    }
    const CheckedSettings settings = CheckSettings(request);
    SeededRandom draws(random());
    std::optional<AcrossLinesColorer> colorer;
    try {
      colorer.emplace(characters, settings, draws);
    } catch (const TextTooShort&) {
      continue;
    }
    for (const std::string& line : lines) {
      const std::span<const ColoredRun> runs = colorer->Next(line);
      const std::vector<ReadRun> expected =
          ReadBack(Format::Font, false, WriteMarkup(runs, kStyle));
      std::string text;
      for (const ReadRun& run : expected) text += run.content;
      ASSERT_EQ(text, line);
      for (const FormatInfo& info : kFormats) {
        if (info.format == Format::Font || info.format == Format::TellrawJson ||
            info.format == Format::MiniMessageGradient || info.format == Format::SectionCodes) {
          continue;
        }
        OutputFormat format;
        format.format = info.format;
        ASSERT_EQ(ReadBack(info.format, false, WriteMarkup(runs, kStyle, format)),
                  ExpectedOf(info.format, expected))
            << info.name << " of " << line;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace tamrela
