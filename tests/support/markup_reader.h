#pragma once

// Reads coloured markup back into its elements, for tests that hold a writer's output against the
// runs it was given. One reader serves every format: each is a pattern of an opening, a colour
// code, the end of the opening, the text and a closing.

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

}  // namespace tamrela::testing
