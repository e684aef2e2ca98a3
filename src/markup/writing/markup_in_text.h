#pragma once

// Text that the readers of a format would take as markup although the format has no way to
// escape it, found by the finder in the format's row.

#include <optional>
#include <string_view>

#include "markup/writing/formats.h"
#include "markup/writing/unescapable_markup.h"

namespace tamrela {

// The first piece of `text` that the readers of `format` would take as markup (see
// unescapable_markup.h). Nothing for the formats that escape their text or have no codes.
std::optional<MarkupInText> FindUnescapableMarkup(Format format, std::string_view text);

// Whether `format` has no escaping of its own, so that escaping its text means refusing text
// that FindUnescapableMarkup finds markup in.
constexpr bool RefusesMarkupToEscape(Format format) {
  return InfoOf(format).unescapableMarkup != nullptr;
}

}  // namespace tamrela
