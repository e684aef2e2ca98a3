#pragma once

#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/markup.h"
#include "markup/random_source.h"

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

// Splits markup without its style wrapper into elements.
inline std::vector<Element> Elements(std::string_view markup) {
  static constexpr std::string_view kOpen = "<font color=";
  static constexpr std::string_view kClose = "</font>";
  std::vector<Element> elements;
  while (!markup.empty()) {
    if (markup.starts_with(kOpen)) {
      const std::size_t codeEnd = markup.find('>');
      const std::size_t close = markup.find(kClose, codeEnd);
      if (codeEnd == std::string_view::npos || close == std::string_view::npos) {
        throw std::runtime_error("unclosed font element");
      }
      elements.push_back({std::string(markup.substr(kOpen.size(), codeEnd - kOpen.size())),
                          std::string(markup.substr(codeEnd + 1, close - codeEnd - 1))});
      markup.remove_prefix(close + kClose.size());
    } else {
      const std::size_t next = markup.find(kOpen);
      elements.push_back({"", std::string(markup.substr(0, next))});
      markup.remove_prefix(next == std::string_view::npos ? markup.size() : next);
    }
  }
  return elements;
}

// The markup inside the default wrapper (bold, size 4, Times New Roman).
inline std::string_view Unwrapped(std::string_view markup) {
  static constexpr std::string_view kOpen = "<B><font size=4 face=\"Times New Roman\">";
  static constexpr std::string_view kClose = "</font></B>";
  if (!markup.starts_with(kOpen) || !markup.ends_with(kClose)) {
    throw std::runtime_error("markup lacks the default style wrapper");
  }
  markup.remove_prefix(kOpen.size());
  markup.remove_suffix(kClose.size());
  return markup;
}

// A request for `text` in `mode` with a fresh window's stops and limits.
inline MarkupRequest Request(Mode mode, std::string text) {
  MarkupRequest request;
  request.mode = mode;
  request.text = std::move(text);
  request.stops = DefaultStops(mode);
  request.limits = DefaultLimits(mode);
  return request;
}

// Hands out scripted draws and records the bounds asked for.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> draws = {}) : draws_(std::move(draws)) {}
  int UniformBelow(int bound) override {
    bounds.push_back(bound);
    if (draws_.empty()) return 0;
    const int draw = draws_.front();
    draws_.pop_front();
    if (draw < 0 || draw >= bound) throw std::logic_error("scripted draw out of range");
    return draw;
  }
  std::vector<int> bounds;

 private:
  std::deque<int> draws_;
};

}  // namespace tamrela::testing
