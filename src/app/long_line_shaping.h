#pragma once

// Keeps typing into a line edit quick while it holds a long plain text.

#include <QString>

class QLineEdit;

// A line edit lays out its whole text on every change, and most of that time goes to OpenType
// shaping: with 100,000 characters each key took 25 ms. For Latin, Cyrillic, Greek, digits and
// punctuation shaping adds only kerning, so while a line holds more than kLongText characters
// and nothing that shaping joins or places, its font skips shaping (QFont::PreferNoShaping) and a
// key takes a quarter of the time. Any other script, combining marks, joiners and characters
// beyond the Basic Multilingual Plane (emoji, flags) keep the shaping on, so they always show
// right. A short line is always shaped, kerning included.
void skipShapingOfLongPlainText(QLineEdit* line);

namespace long_line_shaping {

inline constexpr qsizetype kLongText = 4096;

// Whether `text` is long and holds nothing that needs shaping to show right.
bool canSkipShaping(const QString& text);

}  // namespace long_line_shaping
