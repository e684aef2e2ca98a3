// The dialect of each format that kFormats (formats.h) names.

#include "markup/dialect.h"
#include "markup/formats.h"

namespace tamrela {

// Font keeps a tag per run, as the window has always written it.
const Dialect kFontDialect = {.bold = {"<B>", "</B>"},
                              .italic = {"<I>", "</I>"},
                              .underline = {"<U>", "</U>"},
                              .strikethrough = {"<S>", "</S>"},
                              .openSizeAndFace = OpenFontSizeAndFace,
                              .closeSizeAndFace = CloseFontSizeAndFace,
                              .runOpen = "<font color=",
                              .runMiddle = ">",
                              .runClose = "</font>",
                              .escapedText = AppendHtmlText,
                              .mergesRuns = false};
const Dialect kHtmlDialect = {.bold = {"<b>", "</b>"},
                              .italic = {"<i>", "</i>"},
                              .underline = {"<u>", "</u>"},
                              .strikethrough = {"<s>", "</s>"},
                              .openSizeAndFace = OpenCssSizeAndFace,
                              .closeSizeAndFace = CloseCssSizeAndFace,
                              .runOpen = "<span style=\"color:#",
                              .runMiddle = "\">",
                              .runClose = "</span>",
                              .text = AppendHtmlTextShowingControls,
                              .escapedText = AppendHtmlTextShowingControls};
// A square bracket in the face would end its tag early.
const Dialect kBbCodeDialect = {
    .bold = {"[b]", "[/b]"},
    .italic = {"[i]", "[/i]"},
    .underline = {"[u]", "[/u]"},
    .strikethrough = {"[s]", "[/s]"},
    .openSizeAndFace = OpenBbCodeSizeAndFace,
    .closeSizeAndFace = CloseBbCodeSizeAndFace,
    .face = {.forbidden = "[]", .message = "a BBCode font face may not hold a square bracket"},
    .runOpen = "[color=#",
    .runMiddle = "]",
    .runClose = "[/color]",
    .text = AppendTextShowingControls,
    .escapedText = AppendTextShowingControls};
const Dialect kAnsiDialect = {.bold = {"\x1B[1m", ""},
                              .italic = {"\x1B[3m", ""},
                              .underline = {"\x1B[4m", ""},
                              .strikethrough = {"\x1B[9m", ""},
                              .color = AppendTerminalColor,
                              .text = AppendTerminalText,
                              .escapedText = AppendTerminalText,
                              .end = "\x1B[0m",
                              .colorsHaveNoEnd = true};
const Dialect kMiniMessageDialect = {.bold = {"<b>", ""},
                                     .italic = {"<i>", ""},
                                     .underline = {"<u>", ""},
                                     .strikethrough = {"<st>", ""},
                                     .runOpen = "<#",
                                     .runMiddle = ">",
                                     .text = AppendMiniMessageText,
                                     .escapedText = AppendMiniMessageText,
                                     .colorsHaveNoEnd = true};
// In the game's codes a colour code resets the style, so each coloured run repeats it after its
// colour.
const Dialect kLegacyDialect = {.bold = {"&l", ""},
                                .italic = {"&o", ""},
                                .underline = {"&n", ""},
                                .strikethrough = {"&m", ""},
                                .styleAfterEachColor = true,
                                .runOpen = "&#",
                                .text = AppendTextShowingControls,
                                .escapedText = AppendTextShowingControls,
                                .colorsHaveNoEnd = true};
// The hex colour code as plugins that translate ampersand codes read it: &x and six &-led digits.
const Dialect kAmpersandHexDialect = {.bold = {"&l", ""},
                                      .italic = {"&o", ""},
                                      .underline = {"&n", ""},
                                      .strikethrough = {"&m", ""},
                                      .styleAfterEachColor = true,
                                      .runOpen = "&x",
                                      .color = AppendAmpersandDigits,
                                      .text = AppendTextShowingControls,
                                      .escapedText = AppendTextShowingControls,
                                      .colorsHaveNoEnd = true};
// The game's own form of the same code, with section signs.
const Dialect kSectionHexDialect = {.bold = {"\u00A7l", ""},
                                    .italic = {"\u00A7o", ""},
                                    .underline = {"\u00A7n", ""},
                                    .strikethrough = {"\u00A7m", ""},
                                    .styleAfterEachColor = true,
                                    .runOpen = "\u00A7x",
                                    .color = AppendSectionDigits,
                                    .text = AppendTextShowingControls,
                                    .escapedText = AppendTextShowingControls,
                                    .colorsHaveNoEnd = true};
// An array of text components, one per colour, each with its style as fields:
// [{"color":"#FF0000","bold":true,"text":"H"},...]. JSON escapes any text.
const Dialect kTellrawJsonDialect = {.bold = {",\"bold\":true", ""},
                                     .italic = {",\"italic\":true", ""},
                                     .underline = {",\"underlined\":true", ""},
                                     .strikethrough = {",\"strikethrough\":true", ""},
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
