// The dialect of each format that kFormats (formats.h) names.

#include "markup/color/game_palette.h"
#include "markup/color/irc_palette.h"
#include "markup/writing/dialect.h"
#include "markup/writing/formats.h"
#include "markup/writing/minimessage_gradient_runs.h"
#include "markup/writing/terraria_tags.h"

namespace tamrela {

// Font keeps a tag per run, as the window has always written it.
const Dialect kFontDialect = {
    .style = {{{"<B>", "</B>"}, {"<I>", "</I>"}, {"<U>", "</U>"}, {"<S>", "</S>"}}},
    .openSizeAndFace = OpenFontSizeAndFace,
    .closeSizeAndFace = CloseFontSizeAndFace,
    .runOpen = "<font color=",
    .runMiddle = ">",
    .runClose = "</font>",
    .escapedText = AppendHtmlText,
    .mergesRuns = false};
const Dialect kHtmlDialect = {
    .style = {{{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}, {"<s>", "</s>"}}},
    .openSizeAndFace = OpenCssSizeAndFace,
    .closeSizeAndFace = CloseCssSizeAndFace,
    .runOpen = "<span style=\"color:#",
    .runMiddle = "\">",
    .runClose = "</span>",
    .text = AppendHtmlTextShowingControls,
    .escapedText = AppendHtmlTextShowingControls};
// A square bracket in the face would end its tag early.
const Dialect kBbCodeDialect = {
    .style = {{{"[b]", "[/b]"}, {"[i]", "[/i]"}, {"[u]", "[/u]"}, {"[s]", "[/s]"}}},
    .openSizeAndFace = OpenBbCodeSizeAndFace,
    .closeSizeAndFace = CloseBbCodeSizeAndFace,
    .face = {.forbidden = "[]", .message = "a BBCode font face may not hold a square bracket"},
    .runOpen = "[color=#",
    .runMiddle = "]",
    .runClose = "[/color]",
    .text = AppendTextShowingControls,
    .escapedText = AppendTextShowingControls};
const Dialect kAnsiDialect = {
    .style = {{{"\x1B[1m", ""}, {"\x1B[3m", ""}, {"\x1B[4m", ""}, {"\x1B[9m", ""}}},
    .color = AppendTerminalColor,
    .text = AppendTerminalText,
    .escapedText = AppendTerminalText,
    .end = "\x1B[0m",
    .colorsHaveNoEnd = true};
// Colour tags are left open, each inside the one before: <reset> closes them all at once.
const Dialect kMiniMessageDialect = {
    .style = {{{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}, {"<st>", "</st>"}}},
    .runOpen = "<#",
    .runMiddle = ">",
    .text = AppendMiniMessageText,
    .escapedText = AppendMiniMessageText,
    .reset = "<reset>",
    .colorsHaveNoEnd = true};
// MiniMessage's gradient tags, each over as many runs as it can carry
// (minimessage_gradient_runs.h).
const Dialect kMiniMessageGradientDialect = {
    .style = {{{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}, {"<st>", "</st>"}}},
    .runOpen = "<#",
    .runMiddle = ">",
    .text = AppendMiniMessageText,
    .escapedText = AppendMiniMessageText,
    .reset = "<reset>",
    .runs = AppendMiniMessageGradientRuns,
    .colorsHaveNoEnd = true};
// In the game's codes a colour code resets the style, so each coloured run repeats it after its
// colour.
const Dialect kLegacyDialect = {.style = {{{"&l", ""}, {"&o", ""}, {"&n", ""}, {"&m", ""}}},
                                .styleAfterEachColor = true,
                                .runOpen = "&#",
                                .text = AppendTextShowingControls,
                                .escapedText = AppendTextShowingControls,
                                .reset = "&r",
                                .colorsHaveNoEnd = true};
// The hex colour code as plugins that translate ampersand codes read it: &x and six &-led digits.
const Dialect kAmpersandHexDialect = {.style = {{{"&l", ""}, {"&o", ""}, {"&n", ""}, {"&m", ""}}},
                                      .styleAfterEachColor = true,
                                      .runOpen = "&x",
                                      .color = AppendAmpersandDigits,
                                      .text = AppendTextShowingControls,
                                      .escapedText = AppendTextShowingControls,
                                      .reset = "&r",
                                      .colorsHaveNoEnd = true};
// The hex colour code with section signs, as Spigot- and Bungee-based servers translate it.
const Dialect kSectionHexDialect = {
    .style = {{{"\u00A7l", ""}, {"\u00A7o", ""}, {"\u00A7n", ""}, {"\u00A7m", ""}}},
    .styleAfterEachColor = true,
    .runOpen = "\u00A7x",
    .color = AppendSectionDigits,
    .text = AppendTextShowingControls,
    .escapedText = AppendTextShowingControls,
    .reset = "\u00A7r",
    .colorsHaveNoEnd = true};
// The game's own sixteen colour codes, §0..§f, each colour the nearest of them.
const Dialect kSectionCodeDialect = {
    .style = {{{"\u00A7l", ""}, {"\u00A7o", ""}, {"\u00A7n", ""}, {"\u00A7m", ""}}},
    .styleAfterEachColor = true,
    .runOpen = "\u00A7",
    .color = AppendGameColorDigit,
    .text = AppendTextShowingControls,
    .escapedText = AppendTextShowingControls,
    .reset = "\u00A7r",
    .colorsHaveNoEnd = true,
    .paletteCode = NearestGameColor,
    .readablePaletteCode = NearestReadableGameColor};
// The same sixteen led by '&', &0..&f, as the plugins that translate ampersand codes read them:
// what legacy and ampersand-hex write when asked for sixteen colours.
const Dialect kAmpersandCodeDialect = {.style = {{{"&l", ""}, {"&o", ""}, {"&n", ""}, {"&m", ""}}},
                                       .styleAfterEachColor = true,
                                       .runOpen = "&",
                                       .color = AppendGameColorDigit,
                                       .text = AppendTextShowingControls,
                                       .escapedText = AppendTextShowingControls,
                                       .reset = "&r",
                                       .colorsHaveNoEnd = true,
                                       .paletteCode = NearestGameColor,
                                       .readablePaletteCode = NearestReadableGameColor};
// An array of text components, one per colour. The elements of an array after the first take
// the first's style, so a style is written once, as fields of an empty first element:
// [{"text":"","bold":true},{"color":"#FF0000","text":"H"},...]. JSON escapes any text.
const Dialect kTellrawJsonDialect = {.style = {{{",\"bold\":true", ""},
                                                {",\"italic\":true", ""},
                                                {",\"underlined\":true", ""},
                                                {",\"strikethrough\":true", ""}}},
                                     .begin = "[",
                                     .runOpen = "{\"color\":\"#",
                                     .runMiddle = "\"",
                                     .beforeText = ",\"text\":\"",
                                     .runClose = "\"}",
                                     .bare = {"{\"text\":\"", "\"}"},
                                     .between = ",",
                                     .text = AppendJsonText,
                                     .escapedText = AppendJsonText,
                                     .end = "]",
                                     .styleHolder = {"{\"text\":\"\"", "}"},
                                     .colorsHaveNoEnd = true};

// Unity's and TextMeshPro's rich text. Asked to escape, each '<' is written inside <noparse>,
// which TextMeshPro reads; Unity's own UI text has no escape, so the text is written as it is
// unless asked.
const Dialect kUnityDialect = {
    .style = {{{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}, {"<s>", "</s>"}}},
    .runOpen = "<color=#",
    .runMiddle = ">",
    .runClose = "</color>",
    .text = AppendTextShowingControls,
    .escapedText = AppendUnityText};

// Pango's markup, as GTK and the bars and notifiers built on it read it: its text is XML, so it
// is always escaped, and controls XML may not hold are shown as pictures.
const Dialect kPangoDialect = {
    .style = {{{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}, {"<s>", "</s>"}}},
    .runOpen = "<span foreground=\"#",
    .runMiddle = "\">",
    .runClose = "</span>",
    .text = AppendHtmlTextShowingControls,
    .escapedText = AppendHtmlTextShowingControls};

// A comma and a digit right after a colour code would be read as its background: two bold codes,
// which cancel out, stand between them. Writing a background instead would paint one the text
// never asked for (99, the client's own, is not one every client knows).
std::string_view IrcAfterColor(std::string_view textStart) {
  if (textStart.size() == 2 && textStart[0] == ',' && textStart[1] >= '0' && textStart[1] <= '9') {
    return "\x02\x02";
  }
  return {};
}

// IRC's mIRC codes: \x03 and two digits, the nearest of its ninety-nine colours, which does not
// end the style; the style codes are toggles, written once, and \x0F ends everything. Its codes
// are controls, so a text showing its controls as pictures holds none of them.
const Dialect kIrcDialect = {.style = {{{"\x02", ""}, {"\x1D", ""}, {"\x1F", ""}, {"\x1E", ""}}},
                             .runOpen = "\x03",
                             .color = AppendIrcColorCode,
                             .text = AppendTextShowingControls,
                             .escapedText = AppendTextShowingControls,
                             .end = "\x0F",
                             .colorsHaveNoEnd = true,
                             .paletteCode = NearestIrcColor,
                             .afterColor = IrcAfterColor,
                             .readablePaletteCode = NearestReadableIrcColor};

// LaTeX with xcolor's \textcolor[HTML]; the strike-through is ulem's \sout. Every brace the
// markup opens it closes, its text's braces escaped.
const Dialect kLatexDialect = {
    .style = {{{"\\textbf{", "}"}, {"\\textit{", "}"}, {"\\underline{", "}"}, {"\\sout{", "}"}}},
    .runOpen = "\\textcolor[HTML]{",
    .runMiddle = "}{",
    .runClose = "}",
    .text = AppendLatexText,
    .escapedText = AppendLatexText};

// Terraria's chat tags, [c/RRGGBB:text], written a tag per stretch by their own writer
// (terraria_tags.h), which keeps the text's brackets and backslashes from acting as tags; the
// game's chat has no style tags.
const Dialect kTerrariaDialect = {.style = {{{"", ""}, {"", ""}, {"", ""}, {"", ""}}},
                                  .runOpen = "[c/",
                                  .runMiddle = ":",
                                  .runClose = "]",
                                  .text = AppendTerrariaText,
                                  .escapedText = AppendTerrariaText,
                                  .runs = AppendTerrariaRuns};

// tmux's status line: a style #[...] sets what follows until the next, #[default] ends them all.
// Its text is always escaped, as every # in it would start a format, a style or an alias; its
// colours are lower case, as #D and #F are aliases even inside a style.
const Dialect kTmuxDialect = {.style = {{{"#[bold]", ""},
                                         {"#[italics]", ""},
                                         {"#[underscore]", ""},
                                         {"#[strikethrough]", ""}}},
                              .runOpen = "#[fg=#",
                              .color = AppendLowerHexColor,
                              .runMiddle = "]",
                              .text = AppendTmuxText,
                              .escapedText = AppendTmuxText,
                              .end = "#[default]",
                              .colorsHaveNoEnd = true};

}  // namespace tamrela
