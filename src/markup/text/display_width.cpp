#include "markup/text/display_width.h"

#include <unicode/uchar.h>

#include "markup/text/utf8.h"

namespace tamrela {
namespace {

constexpr UChar32 kEmojiPresentationSelector = 0xFE0F;
constexpr std::size_t kTabStop = 8;

bool TakesNoColumn(UChar32 c) {
  const auto category = static_cast<UCharCategory>(u_charType(c));
  return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
         category == U_FORMAT_CHAR || category == U_CONTROL_CHAR;
}

bool IsWide(UChar32 c) {
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ||
         u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) ||
         u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR);
}

}  // namespace

int CharacterWidth(std::string_view character) {
  // The first code point that takes a column is the character's base; an emoji presentation
  // selector after it asks for a picture, two columns wide.
  UChar32 base = U_SENTINEL;
  for (std::size_t at = 0; at < character.size();) {
    const CodePointAt read = ReadCodePoint(character, at);
    at = read.end;
    const UChar32 c = read.value;
    if (c < 0) continue;
    if (base == U_SENTINEL) {
      if (c == '\t') return 1;
      if (!TakesNoColumn(c)) base = c;
    } else if (c == kEmojiPresentationSelector) {
      return 2;
    }
  }
  if (base == U_SENTINEL) return 0;
  return IsWide(base) ? 2 : 1;
}

std::size_t NextColumn(std::size_t column, std::string_view character) {
  if (character == "\t") return (column / kTabStop + 1) * kTabStop;
  return column + static_cast<std::size_t>(CharacterWidth(character));
}

bool IsBlank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const CodePointAt read = ReadCodePoint(text, at);
    if (read.value < 0 || !u_isUWhiteSpace(read.value)) return false;
    at = read.end;
  }
  return true;
}

}  // namespace tamrela
