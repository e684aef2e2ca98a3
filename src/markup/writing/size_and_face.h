#pragma once

// The element, tags or span around the whole markup that give its font size and face, one pair
// of writers for each format that has them. Without `withSize` the size is left out; an empty face
// is left out everywhere but in the font format's sized element.

#include "markup/writing/font_style.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

using SizeAndFaceWriter = void (*)(MarkupBuffer& out, const FontStyle& style, bool withSize);

// Writes nothing: the format shows neither size nor face.
void NoSizeOrFace(MarkupBuffer& out, const FontStyle& style, bool withSize);

// <font size=N face="F">, as the window writes it, and its end.
void OpenFontSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize);
void CloseFontSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize);

// <span style="font-size:...;font-family:'F'">, and its end.
void OpenCssSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize);
void CloseCssSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize);

// [font=F][size=N], and their ends.
void OpenBbCodeSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize);
void CloseBbCodeSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize);

}  // namespace tamrela
