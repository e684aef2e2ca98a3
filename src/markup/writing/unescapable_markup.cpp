#include "markup/writing/unescapable_markup.h"

namespace tamrela {
namespace {

constexpr std::string_view kSection = "\u00A7";

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters that follow '&' or '§' in a colour code: colours, styles, reset, hex colour.
bool IsColorCode(char c) {
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return (lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f') ||
         (lower >= 'k' && lower <= 'o') || lower == 'r' || lower == 'x';
}

// The first code led by '§', or by '&' as well when `ampersand`, which also leads "&#".
std::optional<MarkupInText> FindCode(std::string_view text, bool ampersand) {
  const char* const leads = ampersand ? "&\xC2" : "\xC2";  // '&', and the first byte of '§'
  for (std::size_t at = text.find_first_of(leads); at != std::string_view::npos;
       at = text.find_first_of(leads, at + 1)) {
    std::size_t lead = 1;
    if (text[at] != '&') {
      if (text.substr(at, kSection.size()) != kSection) continue;
      lead = kSection.size();
    }
    if (at + lead < text.size()) {
      const char next = text[at + lead];
      if (IsColorCode(next) || (lead == 1 && next == '#')) {
        return MarkupInText{at, text.substr(at, lead + 1)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MarkupInText> FindBbCodeTag(std::string_view text) {
  for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
    if (at + 1 < text.size()) {
      const char next = text[at + 1];
      if (IsAsciiLetter(next) || next == '/' || next == '*')
        return MarkupInText{at, text.substr(at, 2)};
    }
  }
  return std::nullopt;
}

std::optional<MarkupInText> FindAmpersandCode(std::string_view text) {
  return FindCode(text, true);
}

std::optional<MarkupInText> FindSectionCode(std::string_view text) {
  return FindCode(text, false);
}

}  // namespace tamrela
