#pragma once

// The style around the whole markup (size, face, italic, bold, underline, strikethrough) and its
// check.

#include <string>

namespace tamrela {

// How the whole markup is shown: the same for every run, whatever the colours.
struct FontStyle {
  int size = 4;                          // HTML font size, kSmallestFontSize..kLargestFontSize
  std::string face = "Times New Roman";  // may be empty; never holds '"', '<', '>' or a control
  bool italic = false;
  bool bold = true;
  bool underline = false;  // the window has neither: its markup never shows them
  bool strikethrough = false;
};

inline constexpr int kSmallestFontSize = 1;
inline constexpr int kLargestFontSize = 7;

// Throws InvalidSetting for a size outside 1..7 (Setting::Size) or a face holding a character
// that would break out of its attribute (Setting::Face).
void CheckFontStyle(const FontStyle& style);

}  // namespace tamrela
