// The dialect of each format that kFormats (formats.h) names.

#include "markup/dialect.h"
#include "markup/formats.h"

namespace tamrela {

// Font keeps a tag per run, as the window has always written it.
const Dialect kFontDialect = {.bold = {"<B>", "</B>"},
                              .italic = {"<I>", "</I>"},
                              .openSizeAndFace = OpenFontSizeAndFace,
                              .closeSizeAndFace = CloseFontSizeAndFace,
                              .runOpen = "<font color=",
                              .runMiddle = ">",
                              .runClose = "</font>",
                              .escapedText = AppendHtmlText,
                              .mergesRuns = false};
const Dialect kHtmlDialect = {.bold = {"<b>", "</b>"},
                              .italic = {"<i>", "</i>"},
                              .openSizeAndFace = OpenCssSizeAndFace,
                              .closeSizeAndFace = CloseCssSizeAndFace,
                              .runOpen = "<span style=\"color:#",
                              .runMiddle = "\">",
                              .runClose = "</span>",
                              .text = AppendHtmlText,
                              .escapedText = AppendHtmlText};
// A square bracket in the face would end its tag early.
const Dialect kBbCodeDialect = {
    .bold = {"[b]", "[/b]"},
    .italic = {"[i]", "[/i]"},
    .openSizeAndFace = OpenBbCodeSizeAndFace,
    .closeSizeAndFace = CloseBbCodeSizeAndFace,
    .face = {.forbidden = "[]", .message = "a BBCode font face may not hold a square bracket"},
    .runOpen = "[color=#",
    .runMiddle = "]",
    .runClose = "[/color]"};
const Dialect kAnsiDialect = {.bold = {"\x1B[1m", ""},
                              .italic = {"\x1B[3m", ""},
                              .color = AppendTerminalColor,
                              .text = AppendTerminalText,
                              .escapedText = AppendTerminalText,
                              .end = "\x1B[0m",
                              .colorsHaveNoEnd = true};
const Dialect kMiniMessageDialect = {.bold = {"<b>", ""},
                                     .italic = {"<i>", ""},
                                     .runOpen = "<#",
                                     .runMiddle = ">",
                                     .text = AppendMiniMessageText,
                                     .escapedText = AppendMiniMessageText,
                                     .colorsHaveNoEnd = true};
// A colour code resets bold and italic, so each coloured run repeats them after its colour.
const Dialect kLegacyDialect = {.bold = {"&l", ""},
                                .italic = {"&o", ""},
                                .styleAfterEachColor = true,
                                .runOpen = "&#",
                                .colorsHaveNoEnd = true};

}  // namespace tamrela
