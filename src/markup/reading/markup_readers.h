#pragma once

// The readers of the formats, which the format table (writing/formats.h) names row by row; each
// reads a line of markup into a MarkupRead (markup_read.h), taking what it does not understand
// for text.

#include <string_view>

#include "markup/reading/markup_read.h"

namespace tamrela {

// The window's font elements and HTML: <font color> in any CSS colour, <b>, <i>, <u>, <s> and
// their longer names, character references; HTML also <span style="color:..."> and Pango's
// <span foreground="..."> (or fgcolor, color), and the control
// pictures its writer shows controls as.
void ReadFontMarkup(std::string_view markup, MarkupRead& read);
void ReadHtmlMarkup(std::string_view markup, MarkupRead& read);
// [color=name|#rgb|#rrggbb], [b], [i], [u], [s], [size] and [font].
void ReadBbCode(std::string_view markup, MarkupRead& read);
// SGR codes: 30..37, 90..97, 38;5;N and 38;2;R;G;B in the palette the ansi writer writes, 39 and
// 0, bold, italic, underline and strikethrough on and off. Other complete control sequences are
// left out; a cut one stays text.
void ReadAnsi(std::string_view markup, MarkupRead& read);
// <#RRGGBB>, the sixteen named colours, <color:...>, <gradient:...>, the styles, their closing
// tags and <reset>; \< and \\ as their characters.
void ReadMiniMessage(std::string_view markup, MarkupRead& read);
// The game's codes led by '&' or by '§' (game_code_reader.cpp).
void ReadAmpersandCodes(std::string_view markup, MarkupRead& read);
void ReadSectionCodes(std::string_view markup, MarkupRead& read);
// A JSON text component, or an array of them, as /tellraw takes it; a line that is not one
// stays text whole.
void ReadTellrawJson(std::string_view markup, MarkupRead& read);
// Unity's and TextMeshPro's rich text: <color=#RRGGBB> (or #RGB, #RRGGBBAA, a name), </color>,
// <b>, <i>, <u>, <s> and their closing tags, and <noparse>...</noparse> as its text.
void ReadUnityRichText(std::string_view markup, MarkupRead& read);
// IRC's codes: \x03 and a colour of 00..98 (the extended palette's, 99 the client's own) with an
// optional background, \x04 and a hex colour, the style toggles and \x0F (irc_reader.cpp).
void ReadIrcCodes(std::string_view markup, MarkupRead& read);
// LaTeX: xcolor's \textcolor[HTML]{RRGGBB}{...}, the style commands, the escaped special
// characters and the commands of characters (latex_reader.cpp).
void ReadLatex(std::string_view markup, MarkupRead& read);
// Terraria's chat tags: [c/RRGGBB:text] (or color, and the hex digits the game reads), a tag of
// a name the game does not know as its text, uncoloured; the game's other tags stay text.
void ReadTerrariaTags(std::string_view markup, MarkupRead& read);
// tmux's status line: #[fg=...] and the attributes in its styles, ## and %% as # and %.
void ReadTmuxStyles(std::string_view markup, MarkupRead& read);

}  // namespace tamrela
