#include "markup/writing/markup_in_text.h"

namespace tamrela {

std::optional<MarkupInText> FindUnescapableMarkup(Format format, std::string_view text) {
  const MarkupFinder find = InfoOf(format).unescapableMarkup;
  return find != nullptr ? find(text) : std::nullopt;
}

}  // namespace tamrela
