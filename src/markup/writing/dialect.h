#pragma once

// One format's way of writing, as data; one loop (formats.cpp) writes every dialect.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "markup/colored_runs.h"
#include "markup/writing/color_writers.h"
#include "markup/writing/font_style.h"
#include "markup/writing/markup_buffer.h"
#include "markup/writing/size_and_face.h"
#include "markup/writing/text_escapers.h"

namespace tamrela {

// A pair of tags: one opens, one closes (empty where the format closes nothing).
struct Tags {
  std::string_view open;
  std::string_view close;
};

using TextWriter = void (*)(MarkupBuffer& out, std::string_view text);

struct Dialect;

// Writes every run of a line in a dialect's own way, where its tags reach over several runs;
// returns whether it wrote a colour. `text` writes each piece of text.
using RunsWriter = bool (*)(MarkupBuffer& out, std::span<const ColoredRun> runs,
                            const Dialect& dialect, TextWriter text, const FontStyle& style);

// The tags of each style part, in the order of StylePart; a dialect lists every part, so that a
// new part fails to build until each dialect has its tags (empty for a part it cannot show).
class PartTags {
 public:
  template <std::size_t N>
  consteval PartTags(const Tags (&tags)[N]) {  // NOLINT: written as a list of tags by part
    static_assert(N == kStylePartCount, "the tags of every style part, in the order of StylePart");
    for (std::size_t k = 0; k < N; ++k) tags_[k] = tags[k];
  }
  constexpr const Tags& operator[](StylePart part) const {
    return tags_[static_cast<std::size_t>(part)];
  }

 private:
  std::array<Tags, kStylePartCount> tags_{};
};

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
//
// What a markup opens it closes, so that text put after it takes none of its colour or style:
// where colours have no end, `reset` closes everything at once, written after the runs when a
// colour was written, or in place of the style's closing tags when it is shorter than they are.
// Where the style's parts are fields of each element, `styleHolder` holds them once, in an
// element of their own before the runs that the runs take their style from.
struct Dialect {
  PartTags style;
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
  std::string_view reset = {};
  Tags styleHolder = {};
  RunsWriter runs = nullptr;     // the runs written its own way, in place of one element each
  bool mergesRuns = true;        // neighbouring runs of one colour are written as one
  bool colorsHaveNoEnd = false;  // a colour lasts until the next colour code
  // The code a colour is written as, where the format has a palette of its own: neighbouring
  // runs of one code are written as one. Null where the colour is written as it is (or as the
  // output format's terminal palette has it).
  int (*paletteCode)(const Rgb& color) = nullptr;
  // What goes between a colour code and the text after it, given the first bytes of that text,
  // where they would be read as more of the code; null where no text can be.
  std::string_view (*afterColor)(std::string_view textStart) = nullptr;
  // The same among the entries that read on the floor's page, where the markup keeps a contrast;
  // null where the palette takes the nearest all the same. The markup's PaletteEntries give
  // either, as its colour writer and its merging of runs ask.
  int (*readablePaletteCode)(const Rgb& color, const ContrastFloor& floor) = nullptr;
};

// Appends the tags that open the parts of `style` that are on, to a markup or a string.
template <typename Out>
void OpenStyle(Out& out, const Dialect& dialect, const FontStyle& style) {
  for (const StylePartInfo& part : kStyleParts) {
    if (style.parts[part.part]) out += dialect.style[part.part].open;
  }
}

// Appends the tags that close the parts of `style` that are on, in reverse.
template <typename Out>
void CloseStyle(Out& out, const Dialect& dialect, const FontStyle& style) {
  for (auto part = kStyleParts.rbegin(); part != kStyleParts.rend(); ++part) {
    if (style.parts[part->part]) out += dialect.style[part->part].close;
  }
}

}  // namespace tamrela
