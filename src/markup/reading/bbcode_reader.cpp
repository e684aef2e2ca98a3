// BBCode: [color=...] in a CSS colour name or a hex code, the style tags, and the size and font
// tags the bbcode format wraps its runs in. Any other tag, and a tag that closes nothing open,
// stays text.

#include <string>
#include <string_view>
#include <vector>

#include "markup/color/color_names.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

enum class Element { Color, Size, Font };

struct OpenElement {
  Element element;
  std::optional<Rgb> before;
};

struct BbCodeState {
  std::vector<OpenElement> open;
  OpenStyleTags parts;
  std::string name;
};

std::optional<StylePart> PartNamed(std::string_view name) {
  if (name == "b") return StylePart::Bold;
  if (name == "i") return StylePart::Italic;
  if (name == "u") return StylePart::Underline;
  if (name == "s") return StylePart::Strikethrough;
  return std::nullopt;
}

std::optional<Element> ElementNamed(std::string_view name) {
  if (name == "color" || name == "colour") return Element::Color;
  if (name == "size") return Element::Size;
  if (name == "font") return Element::Font;
  return std::nullopt;
}

// Applies the tag between '[' and ']'; false for one this reader does not take, which stays text.
bool ApplyTag(std::string_view inside, ReadBuilder& read, BbCodeState& state) {
  const bool closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  const std::size_t equals = inside.find('=');
  LowerInto(inside.substr(0, equals), state.name);
  const bool valued = equals != std::string_view::npos;
  if (const std::optional<StylePart> part = PartNamed(state.name)) {
    if (valued) return false;
    return state.parts.Apply(*part, closing, read);
  }
  const std::optional<Element> element = ElementNamed(state.name);
  if (!element) return false;
  if (closing) {
    if (valued) return false;
    for (auto each = state.open.rbegin(); each != state.open.rend(); ++each) {
      if (each->element != *element) continue;
      read.color = each->before;
      state.open.erase(std::next(each).base(), state.open.end());
      read.Break();
      return true;
    }
    return false;
  }
  if (!valued) return false;
  std::optional<Rgb> color;
  if (*element == Element::Color) {
    color = ParseColor(inside.substr(equals + 1));
    if (!color) return false;
  }
  state.open.push_back({*element, read.color});
  if (color) read.color = color;
  read.Break();
  return true;
}

}  // namespace

void ReadBbCode(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  BbCodeState state;
  std::size_t plain = 0;
  for (std::size_t at = markup.find('['); at != std::string_view::npos; at = markup.find('[', at)) {
    at = ReadTagAt(markup, at, '[', ']', plain, read,
                   [&](std::string_view tag) { return ApplyTag(tag, read, state); });
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace tamrela
