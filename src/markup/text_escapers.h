#pragma once

// How each format writes the coloured text and the face: as it is, or with the bytes its readers
// would take as markup escaped. Each appends `text` to `out`, passing long plain stretches on in
// one piece.

#include <string_view>

#include "markup/markup_buffer.h"

namespace tamrela {

// The text as it is.
void AppendPlainText(MarkupBuffer& out, std::string_view text);

// &, < and > as HTML entities.
void AppendHtmlText(MarkupBuffer& out, std::string_view text);

// Text that may stand in an HTML attribute value in either quotes as well as between elements:
// the quotes as entities too.
void AppendHtmlAttributeText(MarkupBuffer& out, std::string_view text);

// The text of a JSON string: the quote, the backslash and the controls below U+0020 escaped.
void AppendJsonText(MarkupBuffer& out, std::string_view text);

// Text a terminal shows without acting on it: controls as their pictures, C1 controls and the
// direction controls as the replacement character.
void AppendTerminalText(MarkupBuffer& out, std::string_view text);

// '<' and '\' escaped with a backslash, as MiniMessage reads them.
void AppendMiniMessageText(MarkupBuffer& out, std::string_view text);

// The face as one single-quoted CSS string inside a double-quoted attribute.
void AppendCssString(MarkupBuffer& out, std::string_view face);

}  // namespace tamrela
