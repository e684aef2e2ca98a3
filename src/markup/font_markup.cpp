#include "markup/font_markup.h"

namespace tamrela {
namespace {

void AppendOpeningTags(std::string& out, const FontStyle& style) {
  if (style.bold) out += "<B>";
  if (style.italic) out += "<I>";
  out.append("<font size=").append(std::to_string(style.size)).append(" face=\"");
  out.append(style.face).append("\">");
}

void AppendClosingTags(std::string& out, const FontStyle& style) {
  out += "</font>";
  if (style.italic) out += "</I>";
  if (style.bold) out += "</B>";
}

void AppendRun(std::string& out, const ColoredRun& run) {
  if (!run.color) {
    out += run.text;
    return;
  }
  out.append("<font color=").append(RgbToHtmlCode(*run.color)).append(">");
  out.append(run.text).append("</font>");
}

}  // namespace

void AppendFontMarkup(std::string& out, std::span<const ColoredRun> runs, const FontStyle& style) {
  constexpr std::size_t kTagsPerRun = 32;  // "<font color=RRGGBB>" and "</font>", rounded up
  std::size_t textSize = 0;
  for (const ColoredRun& run : runs) textSize += run.text.size();
  out.reserve(out.size() + textSize + runs.size() * kTagsPerRun + style.face.size() + 64);
  AppendOpeningTags(out, style);
  for (const ColoredRun& run : runs) {
    if (!run.text.empty()) AppendRun(out, run);
  }
  AppendClosingTags(out, style);
}

std::string WriteFontMarkup(std::span<const ColoredRun> runs, const FontStyle& style) {
  std::string markup;
  AppendFontMarkup(markup, runs, style);
  return markup;
}

}  // namespace tamrela
