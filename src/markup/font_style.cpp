#include "markup/font_style.h"

#include <string>

#include "markup/errors.h"

namespace tamrela {

void CheckFontStyle(const FontStyle& style) {
  if (style.size < kSmallestFontSize || style.size > kLargestFontSize) {
    throw InvalidSetting(Setting::Size, std::to_string(style.size) + " is not a font size " +
                                            std::to_string(kSmallestFontSize) + ".." +
                                            std::to_string(kLargestFontSize));
  }
  for (const char c : style.face) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '<' || c == '>' || byte < 0x20 || byte == 0x7F) {
      throw InvalidSetting(Setting::Face,
                           "a font face may not hold a double quote, an angle bracket or a "
                           "control character");
    }
  }
}

}  // namespace tamrela
