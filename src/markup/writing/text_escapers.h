#pragma once

// How each format writes the coloured text and the face: as it is, or with the bytes its readers
// would take as markup escaped. Each appends `text` to `out`, passing long plain stretches on in
// one piece.

#include <string_view>

#include "markup/writing/markup_buffer.h"

namespace tamrela {

// The text as it is.
void AppendPlainText(MarkupBuffer& out, std::string_view text);

// The text as it is, but for its control characters, which markup has no place for: C0 controls
// but tab and the line ends (LF, CR), and DEL, as their Unicode control pictures (U+2400 + code,
// U+2421), and C1 controls, which have no pictures, as the replacement character, as a
// terminal's text shows them.
void AppendTextShowingControls(MarkupBuffer& out, std::string_view text);

// &, < and > as HTML entities; the controls as they are.
void AppendHtmlText(MarkupBuffer& out, std::string_view text);

// &, < and > as HTML entities, the controls shown as AppendTextShowingControls shows them.
void AppendHtmlTextShowingControls(MarkupBuffer& out, std::string_view text);

// Text that may stand in an HTML attribute value in either quotes as well as between elements:
// the quotes as entities too, the controls shown as AppendTextShowingControls shows them.
void AppendHtmlAttributeText(MarkupBuffer& out, std::string_view text);

// The text of a JSON string: the quote, the backslash and the controls below U+0020 escaped.
void AppendJsonText(MarkupBuffer& out, std::string_view text);

// Text a terminal shows without acting on it: controls as their pictures, C1 controls and the
// direction controls as the replacement character.
void AppendTerminalText(MarkupBuffer& out, std::string_view text);

// '<' and '\' escaped with a backslash, as MiniMessage reads them, the controls shown as
// AppendTextShowingControls shows them.
void AppendMiniMessageText(MarkupBuffer& out, std::string_view text);
// Each '<' as <noparse><</noparse>, so that TextMeshPro takes none of the text for a tag.
void AppendUnityText(MarkupBuffer& out, std::string_view text);
// The controls shown as AppendTextShowingControls shows them, and the carriage return as its
// picture too, which the game's chat would drop; the tags the text must not open or close are
// the Terraria writer's to keep out (terraria_tags.h).
void AppendTerrariaText(MarkupBuffer& out, std::string_view text);
// '#' and '%' doubled, as tmux's status line reads them as a format or a strftime code, the
// controls shown as AppendTextShowingControls shows them.
void AppendTmuxText(MarkupBuffer& out, std::string_view text);

// LaTeX's special characters \ { } $ & # _ % ~ ^, and < > |, which its default fonts show as
// other glyphs, as the commands that write them (\textbackslash{}, \{, ...); the controls shown
// as AppendTextShowingControls shows them, and the line ends too.
void AppendLatexText(MarkupBuffer& out, std::string_view text);

// The face as one single-quoted CSS string inside a double-quoted attribute.
void AppendCssString(MarkupBuffer& out, std::string_view face);

}  // namespace tamrela
