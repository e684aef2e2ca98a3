// The dialect of each format that kFormats (formats.h) names.

#include "markup/color/game_palette.h"
#include "markup/writing/dialect.h"
#include "markup/writing/formats.h"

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
const Dialect kMiniMessageDialect = {
    .style = {{{"<b>", ""}, {"<i>", ""}, {"<u>", ""}, {"<st>", ""}}},
    .runOpen = "<#",
    .runMiddle = ">",
    .text = AppendMiniMessageText,
    .escapedText = AppendMiniMessageText,
    .colorsHaveNoEnd = true};
// In the game's codes a colour code resets the style, so each coloured run repeats it after its
// colour.
const Dialect kLegacyDialect = {.style = {{{"&l", ""}, {"&o", ""}, {"&n", ""}, {"&m", ""}}},
                                .styleAfterEachColor = true,
                                .runOpen = "&#",
                                .text = AppendTextShowingControls,
                                .escapedText = AppendTextShowingControls,
                                .colorsHaveNoEnd = true};
// The hex colour code as plugins that translate ampersand codes read it: &x and six &-led digits.
const Dialect kAmpersandHexDialect = {.style = {{{"&l", ""}, {"&o", ""}, {"&n", ""}, {"&m", ""}}},
                                      .styleAfterEachColor = true,
                                      .runOpen = "&x",
                                      .color = AppendAmpersandDigits,
                                      .text = AppendTextShowingControls,
                                      .escapedText = AppendTextShowingControls,
                                      .colorsHaveNoEnd = true};
// The hex colour code with section signs, as Spigot- and Bungee-based servers translate it.
const Dialect kSectionHexDialect = {
    .style = {{{"\u00A7l", ""}, {"\u00A7o", ""}, {"\u00A7n", ""}, {"\u00A7m", ""}}},
    .styleAfterEachColor = true,
    .runOpen = "\u00A7x",
    .color = AppendSectionDigits,
    .text = AppendTextShowingControls,
    .escapedText = AppendTextShowingControls,
    .colorsHaveNoEnd = true};
// The game's own sixteen colour codes, §0..§f, each colour the nearest of them.
const Dialect kSectionCodeDialect = {
    .style = {{{"\u00A7l", ""}, {"\u00A7o", ""}, {"\u00A7n", ""}, {"\u00A7m", ""}}},
    .styleAfterEachColor = true,
    .runOpen = "\u00A7",
    .color = AppendGameColorDigit,
    .text = AppendTextShowingControls,
    .escapedText = AppendTextShowingControls,
    .colorsHaveNoEnd = true,
    .paletteCode = NearestGameColor};
// An array of text components, one per colour, each with its style as fields:
// [{"color":"#FF0000","bold":true,"text":"H"},...]. JSON escapes any text.
const Dialect kTellrawJsonDialect = {.style = {{{",\"bold\":true", ""},
                                                {",\"italic\":true", ""},
                                                {",\"underlined\":true", ""},
                                                {",\"strikethrough\":true", ""}}},
                                     .styleAfterEachColor = true,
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
                                     .colorsHaveNoEnd = true};

}  // namespace tamrela
