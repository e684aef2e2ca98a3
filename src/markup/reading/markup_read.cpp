#include "markup/reading/markup_read.h"

#include "markup/text/utf8.h"

namespace tamrela {

std::vector<std::optional<Rgb>> CodePointColors(const MarkupRead& read) {
  std::vector<std::optional<Rgb>> colors;
  const std::string_view text(read.text);
  for (const ReadRun& run : read.runs) {
    ForEachCodePoint(text.substr(run.begin, run.end - run.begin),
                     [&](std::int32_t, std::string_view) { colors.push_back(run.color); });
  }
  return colors;
}

}  // namespace tamrela
