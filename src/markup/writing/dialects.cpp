// The dialect of each format that kFormats (formats.h) names.

#include "markup/color/game_palette.h"
#include "markup/writing/dialect.h"
#include "markup/writing/formats.h"
#include "markup/writing/minimessage_gradient_runs.h"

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

}  // namespace tamrela
