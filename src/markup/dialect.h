#pragma once

// One format's way of writing, as data; one loop (formats.cpp) writes every dialect.

#include <string_view>

#include "markup/color_writers.h"
#include "markup/font_style.h"
#include "markup/markup_buffer.h"
#include "markup/size_and_face.h"
#include "markup/text_escapers.h"

namespace tamrela {

// A pair of tags: one opens, one closes (empty where the format closes nothing).
struct Tags {
  std::string_view open;
  std::string_view close;
};

using TextWriter = void (*)(MarkupBuffer& out, std::string_view text);

// The characters a format's face may not hold, and the message that refuses one.
struct FaceRule {
  std::string_view forbidden;
  std::string_view message;
};

// The markup is `begin`, the style's tags, the size-and-face part, the runs with `between`
// between two of them, the closing parts in reverse, and `end`. A coloured run is `runOpen`, its
// colour, `runMiddle`, `beforeText`, its text and `runClose`; a run without a colour is its text
// inside `bare`. The style's tags open before the first run and close after the last, or, where a
// colour code resets them, follow every colour code, between `runMiddle` and `beforeText`. A
// style part whose tags are empty is one the format cannot show.
struct Dialect {
  Tags bold = {};
  Tags italic = {};
  Tags underline = {};
  Tags strikethrough = {};
  bool styleAfterEachColor = false;
  SizeAndFaceWriter openSizeAndFace = NoSizeOrFace;
  SizeAndFaceWriter closeSizeAndFace = NoSizeOrFace;
  FaceRule face = {};
  std::string_view begin = {};
  std::string_view runOpen = {};
  ColorWriter color = AppendHexColor;
  std::string_view runMiddle = {};
  std::string_view beforeText = {};
  std::string_view runClose = {};
  Tags bare = {};
  std::string_view between = {};
  TextWriter text = AppendPlainText;
  TextWriter escapedText = AppendPlainText;  // the text when the user asks for escaping
  std::string_view end = {};
  bool mergesRuns = true;        // neighbouring runs of one colour are written as one
  bool colorsHaveNoEnd = false;  // a colour lasts until the next colour code
};

// Appends the tags that open the parts of `style` that are on, to a markup or a string.
template <typename Out>
void OpenStyle(Out& out, const Dialect& dialect, const FontStyle& style) {
  if (style.bold) out += dialect.bold.open;
  if (style.italic) out += dialect.italic.open;
  if (style.underline) out += dialect.underline.open;
  if (style.strikethrough) out += dialect.strikethrough.open;
}

// Appends the tags that close the parts of `style` that are on, in reverse.
template <typename Out>
void CloseStyle(Out& out, const Dialect& dialect, const FontStyle& style) {
  if (style.strikethrough) out += dialect.strikethrough.close;
  if (style.underline) out += dialect.underline.close;
  if (style.italic) out += dialect.italic.close;
  if (style.bold) out += dialect.bold.close;
}

}  // namespace tamrela
