#include "markup/writing/size_and_face.h"

#include <array>
#include <string>

#include "markup/writing/text_escapers.h"

namespace tamrela {
namespace {

// Sizes 1..7 as browsers show <font size>.
constexpr std::array<std::string_view, 7> kCssSizes = {"x-small", "small",    "medium",   "large",
                                                       "x-large", "xx-large", "xxx-large"};

}  // namespace

void NoSizeOrFace(MarkupBuffer&, const FontStyle&, bool) {}

// With its size, the element is the window's, face="" included; without, it holds the face alone
// and is left out when there is none.
void OpenFontSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize) {
    out += "<font size=";
    out += std::to_string(style.size);
    out += " face=\"";
  } else if (!style.face.empty()) {
    out += "<font face=\"";
  } else {
    return;
  }
  out += style.face;
  out += "\">";
}
void CloseFontSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize || !style.face.empty()) out += "</font>";
}

void OpenCssSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (!withSize && style.face.empty()) return;
  out += "<span style=\"";
  if (withSize) {
    // Checked settings never hold another size; a style made by hand is refused, not read past
    // the table's end.
    if (style.size < kSmallestFontSize || style.size > kLargestFontSize) CheckFontStyle(style);
    out += "font-size:";
    out += kCssSizes[static_cast<std::size_t>(style.size - kSmallestFontSize)];
  }
  if (!style.face.empty()) {
    if (withSize) out += ';';
    out += "font-family:";
    AppendCssString(out, style.face);
  }
  out += "\">";
}
void CloseCssSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize || !style.face.empty()) out += "</span>";
}

void OpenBbCodeSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (!style.face.empty()) {
    out += "[font=";
    out += style.face;
    out += ']';
  }
  if (withSize) {
    out += "[size=";
    out += std::to_string(style.size);
    out += ']';
  }
}
void CloseBbCodeSizeAndFace(MarkupBuffer& out, const FontStyle& style, bool withSize) {
  if (withSize) out += "[/size]";
  if (!style.face.empty()) out += "[/font]";
}

}  // namespace tamrela
