// LaTeX as the latex format writes it and people write it by hand: xcolor's
// \textcolor[HTML]{RRGGBB}{...}, \textbf, \textit, \emph, \underline, \uline and \sout, the
// escaped special characters (\{ \} \$ \& \# \_ \%) and the commands of the characters they may
// not write as they are (\textbackslash and the like). As TeX does, a command of letters takes
// the spaces after it. Any other command, and a brace that belongs to no command read, stays
// text; so do a raw % or ~, which plain text holds more often than a comment or a tie.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

// A brace group open at this point: a command's argument, whose closing brace is markup that
// restores the colour and style before it, or a group of the text, whose braces are text.
struct Group {
  bool command = false;
  std::optional<Rgb> color;
  StyleParts parts;
};

struct LatexState {
  std::vector<Group> groups;
  std::string name;
};

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::optional<StylePart> PartNamed(std::string_view name) {
  if (name == "textbf") return StylePart::Bold;
  if (name == "textit" || name == "emph") return StylePart::Italic;
  if (name == "underline" || name == "uline") return StylePart::Underline;
  if (name == "sout") return StylePart::Strikethrough;
  return std::nullopt;
}

std::string_view SymbolNamed(std::string_view name) {
  if (name == "textbackslash") return "\\";
  if (name == "textasciitilde") return "~";
  if (name == "textasciicircum") return "^";
  if (name == "textless") return "<";
  if (name == "textgreater") return ">";
  if (name == "textbar") return "|";
  if (name == "textbraceleft") return "{";
  if (name == "textbraceright") return "}";
  if (name == "textunderscore") return "_";
  if (name == "textdollar") return "$";
  return {};
}

std::size_t SkipSpaces(std::string_view markup, std::size_t at) {
  while (at < markup.size() && (markup[at] == ' ' || markup[at] == '\t')) ++at;
  return at;
}

// The body of a `open`...`close` argument at `at`, after spaces, and where it ends; none when
// there is none or it holds a brace.
std::optional<std::string_view> Argument(std::string_view markup, std::size_t& at, char open,
                                         char close) {
  const std::size_t from = SkipSpaces(markup, at);
  if (from >= markup.size() || markup[from] != open) return std::nullopt;
  const std::size_t end = markup.find_first_of(std::string_view("{}[]", 4), from + 1);
  if (end == std::string_view::npos || markup[end] != close) return std::nullopt;
  at = end + 1;
  return markup.substr(from + 1, end - from - 1);
}

// The colour of \textcolor's [HTML]{RRGGBB}, `at` past it; none for any other model or value.
std::optional<Rgb> TextColor(std::string_view markup, std::size_t& at, std::string& lower) {
  std::size_t end = at;
  const std::optional<std::string_view> model = Argument(markup, end, '[', ']');
  const std::optional<std::string_view> value = Argument(markup, end, '{', '}');
  if (!model || !value || value->size() != 6) return std::nullopt;
  LowerInto(*model, lower);
  if (lower != "html") return std::nullopt;
  const std::optional<Rgb> color = ReadSixDigits(*value);
  if (color) at = end;
  return color;
}

// Reads the command of letters at `at` (its backslash) whose name ends at `nameEnd`; the end of
// what it took as markup, or 0 for a command this reader does not take.
std::size_t ApplyCommand(std::string_view markup, std::size_t nameEnd, ReadBuilder& read,
                         LatexState& state) {
  const std::string_view name = state.name;
  if (const std::string_view symbol = SymbolNamed(name); !symbol.empty()) {
    read.Text(symbol);
    if (markup.substr(nameEnd, 2) == "{}") return nameEnd + 2;
    return SkipSpaces(markup, nameEnd);
  }
  std::size_t end = nameEnd;
  std::optional<Rgb> color = read.color;
  std::optional<StylePart> part = PartNamed(name);
  if (!part) {
    if (name != "textcolor") return 0;
    std::string lower;
    color = TextColor(markup, end, lower);
    if (!color) return 0;
  }
  end = SkipSpaces(markup, end);
  if (end >= markup.size() || markup[end] != '{') return 0;
  state.groups.push_back({.command = true, .color = read.color, .parts = read.parts});
  if (part) read.parts.set(*part);
  if (color != read.color) {
    read.color = color;
    read.Break();
  }
  return end + 1;
}

// LaTeX's special characters that a backslash writes as themselves.
bool IsEscapedCharacter(char c) {
  return std::string_view("{}$&#_%").find(c) != std::string_view::npos;
}

}  // namespace

void ReadLatex(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  LatexState state;
  std::size_t plain = 0;
  for (std::size_t at = markup.find_first_of("\\{}"); at != std::string_view::npos;
       at = markup.find_first_of("\\{}", at)) {
    const char c = markup[at];
    if (c == '{') {
      state.groups.push_back({});
      ++at;
      continue;
    }
    if (c == '}') {
      if (state.groups.empty() || !state.groups.back().command) {
        if (!state.groups.empty()) state.groups.pop_back();
        ++at;
        continue;
      }
      read.ShownText(markup.substr(plain, at - plain));
      const Group group = state.groups.back();
      state.groups.pop_back();
      read.parts = group.parts;
      if (group.color != read.color) {
        read.color = group.color;
        read.Break();
      }
      read.Markup(1);
      plain = ++at;
      continue;
    }
    // A backslash: an escaped character, a command of letters, or another control symbol.
    if (at + 1 < markup.size() && IsEscapedCharacter(markup[at + 1])) {
      read.ShownText(markup.substr(plain, at - plain));
      read.Markup(1);
      plain = at + 1;  // the character itself is text
      at += 2;
      continue;
    }
    std::size_t nameEnd = at + 1;
    while (nameEnd < markup.size() && IsLetter(markup[nameEnd])) ++nameEnd;
    if (nameEnd == at + 1) {
      at += 2;  // \\ and the like: the character after is part of the symbol, not markup
      continue;
    }
    state.name.assign(markup.substr(at + 1, nameEnd - at - 1));
    read.ShownText(markup.substr(plain, at - plain));
    plain = at;
    const std::size_t end = ApplyCommand(markup, nameEnd, read, state);
    if (end == 0) {
      at = nameEnd;
      continue;
    }
    read.Markup(end - at);
    at = plain = end;
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace tamrela
