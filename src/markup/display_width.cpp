#include "markup/display_width.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>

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
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
  const auto length = static_cast<std::int32_t>(character.size());
  std::int32_t at = 0;
  // The first code point that takes a column is the character's base; an emoji presentation
  // selector after it asks for a picture, two columns wide.
  UChar32 base = U_SENTINEL;
  while (at < length) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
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
  // ICU walks at most 2 GiB at once; a line longer than that is taken to show.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) return false;
  }
  return true;
}

}  // namespace tamrela
