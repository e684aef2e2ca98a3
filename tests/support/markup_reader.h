#pragma once

// Reads coloured markup back into its elements, for tests that hold a writer's output against the
// runs it was given. One reader serves every format: each is a pattern of an opening, a colour
// code, the end of the opening, the text and a closing.

#include <algorithm>
#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamrela::testing {

// One coloured element of a markup: its colour code and content; bare text has an empty code.
struct Element {
  std::string code;
  std::string content;
  friend bool operator==(const Element&, const Element&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Element& e) {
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
std::vector<Element> ReadElements(std::string_view markup, std::string_view open,
                                  std::string_view openEnd, std::string_view close, Decode decode) {
  std::vector<Element> elements;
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

// The tags a reader still holds open where `markup` ends, innermost last, so that text put after
// it would show them. Tags run from `open` to `close` (< and >, or [ and ]); one whose name starts
// with / closes the innermost tag of that name and those opened inside it; `reset`, where named,
// closes all. Where `backslashEscapes`, a backslash makes the next character text.
inline std::vector<std::string> OpenTagsAtEnd(std::string_view markup, char open, char close,
                                              bool backslashEscapes, std::string_view reset = {}) {
  std::vector<std::string> tags;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    if (backslashEscapes && markup[at] == '\\') {
      ++at;
      continue;
    }
    if (markup[at] != open) continue;
    const std::size_t end = markup.find(close, at);
    if (end == std::string_view::npos) throw std::runtime_error("unended tag");
    std::string tag(markup.substr(at + 1, end - at - 1));
    at = end;
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!reset.empty() && tag == reset) {
      tags.clear();
    } else if (tag.starts_with("/")) {
      const auto name = [](std::string_view t) { return t.substr(0, t.find_first_of(" =:")); };
      const auto match = std::find_if(tags.rbegin(), tags.rend(), [&](const std::string& o) {
        return name(o) == name(std::string_view(tag).substr(1));
      });
      if (match == tags.rend()) throw std::runtime_error("closes what is not open: " + tag);
      tags.erase(std::prev(match.base()), tags.end());
    } else {
      tags.push_back(tag);
    }
  }
  return tags;
}

// The codes of the game's kind, led by `lead` (& or the section sign), still in force where
// `markup` ends: the last colour (lead and # or x), and the style codes after it; lead and r
// resets both.
inline std::string CodesInForceAtEnd(std::string_view markup, std::string_view lead) {
  std::string color;
  std::string style;
  for (std::size_t at = markup.find(lead); at != std::string_view::npos;
       at = markup.find(lead, at + 1)) {
    const std::size_t code = at + lead.size();
    if (code >= markup.size()) break;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(markup[code])));
    if (c == 'r') {
      color.clear();
      style.clear();
    } else if (c == '#' || c == 'x') {
      color = c;
      style.clear();
    } else if (c == 'l' || c == 'o' || c == 'n' || c == 'm') {
      style += c;
    }
  }
  return color + style;
}

// The terminal's select-graphic-rendition codes still in force where `markup` ends: every code
// since the last reset (ESC[0m or ESC[m).
inline std::vector<std::string> TerminalCodesInForceAtEnd(std::string_view markup) {
  std::vector<std::string> codes;
  for (std::size_t at = markup.find("\x1B["); at != std::string_view::npos;
       at = markup.find("\x1B[", at + 1)) {
    const std::size_t end = markup.find('m', at);
    if (end == std::string_view::npos) throw std::runtime_error("unended code");
    const std::string code(markup.substr(at + 2, end - at - 2));
    if (code.empty() || code == "0") {
      codes.clear();
    } else {
      codes.push_back(code);
    }
  }
  return codes;
}

}  // namespace tamrela::testing
