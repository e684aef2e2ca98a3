#include "markup/markup_in_text.h"

namespace tamrela {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters that follow '&' or '§' in a legacy code: colours, styles, reset, hex colour.
bool IsLegacyCode(char c) {
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return (lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f') ||
         (lower >= 'k' && lower <= 'o') || lower == 'r' || lower == 'x';
}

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

std::optional<MarkupInText> FindLegacyCode(std::string_view text) {
  static constexpr std::string_view kSection = "\u00A7";
  static constexpr const char* kLeads = "&\xC2";  // '&', and the first byte of '§'
  for (std::size_t at = text.find_first_of(kLeads); at != std::string_view::npos;
       at = text.find_first_of(kLeads, at + 1)) {
    std::size_t lead = 1;
    if (text[at] != '&') {
      if (text.substr(at, kSection.size()) != kSection) continue;
      lead = kSection.size();
    }
    if (at + lead < text.size()) {
      const char next = text[at + lead];
      if (IsLegacyCode(next) || (lead == 1 && next == '#')) {
        return MarkupInText{at, text.substr(at, lead + 1)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MarkupInText> FindUnescapableMarkup(Format format, std::string_view text) {
  switch (format) {
    case Format::BbCode:
      return FindBbCodeTag(text);
    case Format::Legacy:
      return FindLegacyCode(text);
    default:
      return std::nullopt;
  }
}

}  // namespace tamrela
