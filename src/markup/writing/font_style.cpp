#include "markup/writing/font_style.h"

#include <cstdint>
#include <string>

#include "markup/errors.h"
#include "markup/text/utf8.h"

namespace tamrela {

void CheckFontStyle(const FontStyle& style) {
  if (style.size < kSmallestFontSize || style.size > kLargestFontSize) {
    throw InvalidSetting(Setting::Size, std::to_string(style.size) + " is not a font size " +
                                            std::to_string(kSmallestFontSize) + ".." +
                                            std::to_string(kLargestFontSize));
  }
  const std::string& face = style.face;
  ForEachCodePoint(face, [&face](std::int32_t c, std::string_view bytes) {
    if (c < 0) {
      const auto start = static_cast<std::size_t>(bytes.data() - face.data());
      throw InvalidSetting(Setting::Face, "a font face must be valid UTF-8; byte " +
                                              std::to_string(start) + " is not");
    }
    // C0 and C1 controls and DEL, and the characters that would end the face's attribute.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '"' || c == '<' || c == '>') {
      throw InvalidSetting(Setting::Face,
                           "a font face may not hold a double quote, an angle bracket or a "
                           "control character");
    }
  });
}

}  // namespace tamrela
