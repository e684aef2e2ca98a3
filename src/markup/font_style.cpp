#include "markup/font_style.h"

#include <stdexcept>
#include <string>

#include "markup/styled_output.h"

namespace tamrela {

void CheckFontStyle(const FontStyle& style) {
  if (style.size < 1 || style.size > 7) {
    throw std::invalid_argument("font size " + std::to_string(style.size) + " is outside 1..7");
  }
  for (const char c : style.face) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '<' || c == '>' || byte < 0x20 || byte == 0x7F) {
      throw std::invalid_argument(
          "font face may not hold a double quote, an angle bracket or a control character");
    }
  }
}

std::string FontElement(std::string_view colorCode, std::string_view content) {
  std::string element;
  AppendFontElement(element, colorCode, content);
  return element;
}

void AppendFontElement(std::string& out, std::string_view colorCode, std::string_view content) {
  out.append("<font color=").append(colorCode).append(">").append(content).append("</font>");
}

std::string OpeningTags(const FontStyle& style) {
  std::string tags;
  if (style.bold) tags += "<B>";
  if (style.italic) tags += "<I>";
  tags.append("<font size=").append(std::to_string(style.size)).append(" face=\"");
  tags.append(style.face).append("\">");
  return tags;
}

std::string ClosingTags(const FontStyle& style) {
  std::string tags = "</font>";
  if (style.italic) tags += "</I>";
  if (style.bold) tags += "</B>";
  return tags;
}

std::string ApplyFontStyle(std::string_view markup, const FontStyle& style) {
  std::string styled = OpeningTags(style);
  styled.append(markup).append(ClosingTags(style));
  return styled;
}

}  // namespace tamrela
