// Unity's and TextMeshPro's rich text: <color=...> in a hex code or a colour name, the style
// tags, and <noparse>, whose content is text as it stands. Any other tag, and a tag that closes
// nothing open, stays text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color/color_names.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

struct UnityState {
  std::vector<std::optional<Rgb>> colorsBefore;  // the colour each open <color> replaced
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

// A colour as a tag's value has it: a name, #RGB, #RRGGBB, or either with an alpha digit pair
// or digit, which the text shows through and this reader leaves out.
std::optional<Rgb> ColorValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() == 9 && value.front() == '#') value = value.substr(0, 7);
  if (value.size() == 5 && value.front() == '#') value = value.substr(0, 4);
  return ParseColor(value);
}

// Applies the tag between '<' and '>'; false for one this reader does not take, which stays text.
bool ApplyTag(std::string_view inside, ReadBuilder& read, UnityState& state) {
  const bool closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  const std::size_t equals = inside.find('=');
  LowerInto(inside.substr(0, equals), state.name);
  const bool valued = equals != std::string_view::npos;
  if (const std::optional<StylePart> part = PartNamed(state.name)) {
    if (valued) return false;
    return state.parts.Apply(*part, closing, read);
  }
  if (state.name != "color" && state.name != "colour") return false;
  if (closing) {
    if (valued || state.colorsBefore.empty()) return false;
    read.color = state.colorsBefore.back();
    state.colorsBefore.pop_back();
    read.Break();
    return true;
  }
  if (!valued) return false;
  const std::optional<Rgb> color = ColorValue(inside.substr(equals + 1));
  if (!color) return false;
  state.colorsBefore.push_back(read.color);
  read.color = color;
  read.Break();
  return true;
}

}  // namespace

void ReadUnityRichText(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  UnityState state;
  std::size_t plain = 0;
  for (std::size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at)) {
    if (markup.substr(at).starts_with(kNoParseOpen)) {
      // Its content is text up to its end, or to the end of the line where it has none.
      read.ShownText(markup.substr(plain, at - plain));
      read.Markup(kNoParseOpen.size());
      const std::size_t from = at + kNoParseOpen.size();
      const std::size_t end = markup.find(kNoParseClose, from);
      if (end == std::string_view::npos) {
        read.ShownText(markup.substr(from));
        return;
      }
      read.ShownText(markup.substr(from, end - from));
      read.Markup(kNoParseClose.size());
      at = end + kNoParseClose.size();
      plain = at;
      continue;
    }
    at = ReadTagAt(markup, at, '<', '>', plain, read,
                   [&](std::string_view tag) { return ApplyTag(tag, read, state); });
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace tamrela
