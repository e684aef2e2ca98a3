#include "markup/font_style.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <string>

#include "markup/errors.h"

namespace tamrela {

void CheckFontStyle(const FontStyle& style) {
  if (style.size < kSmallestFontSize || style.size > kLargestFontSize) {
    throw InvalidSetting(Setting::Size, std::to_string(style.size) + " is not a font size " +
                                            std::to_string(kSmallestFontSize) + ".." +
                                            std::to_string(kLargestFontSize));
  }
  const std::string& face = style.face;
  if (face.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw InvalidSetting(Setting::Face, "a font face this long is no face");
  }
  const auto length = static_cast<int32_t>(face.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(face.data(), at, length, c);
    if (c < 0) {
      throw InvalidSetting(Setting::Face, "a font face must be valid UTF-8; byte " +
                                              std::to_string(start) + " is not");
    }
    // C0 and C1 controls and DEL, and the characters that would end the face's attribute.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '"' || c == '<' || c == '>') {
      throw InvalidSetting(Setting::Face,
                           "a font face may not hold a double quote, an angle bracket or a "
                           "control character");
    }
  }
}

}  // namespace tamrela
