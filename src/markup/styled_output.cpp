#include "markup/styled_output.h"

#include <vector>

namespace tamrela {

std::string WriteStyledMarkup(const TextCharacters& characters, std::span<const ColoredSpan> spans,
                              const FontStyle& style, bool loneSpaceStaysBare) {
  std::vector<std::size_t> positions;
  positions.reserve(spans.size() + 1);
  for (const ColoredSpan& span : spans) positions.push_back(span.begin);
  positions.push_back(spans.empty() ? 0 : spans.back().end);
  const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);

  const std::string opening = OpeningTags(style);
  const std::string closing = ClosingTags(style);
  const std::string_view text = characters.text();
  std::string out;
  out.reserve(opening.size() + text.size() + spans.size() * 32 + closing.size());
  out += opening;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const std::string_view content = text.substr(offsets[k], offsets[k + 1] - offsets[k]);
    if (content.empty()) continue;
    if (loneSpaceStaysBare && content == " ") {
      out += content;
      continue;
    }
    AppendFontElement(out, spans[k].code, content);
  }
  out += closing;
  return out;
}

}  // namespace tamrela
