#include "markup/reading/format_reading.h"

#include <utility>

namespace tamrela {

void ReadFormat(Format format, std::string_view markup, MarkupRead& read) {
  InfoOf(format).reader.read(markup, read);
}

Format ReadAnyFormat(std::string_view markup, MarkupRead& read, MarkupRead& spare) {
  Format found = kFormats.front().format;
  kFormats.front().reader.read(markup, read);
  for (std::size_t row = 1; row < kFormats.size(); ++row) {
    // Formats that share a reader read alike: the first of them stands for the rest.
    if (kFormats[row].reader.read == kFormats[row - 1].reader.read) continue;
    kFormats[row].reader.read(markup, spare);
    if (spare.markupBytes > read.markupBytes) {
      std::swap(read, spare);
      found = kFormats[row].format;
    }
  }
  return found;
}

void RunsOfReading(const MarkupRead& read, std::vector<ColoredRun>& runs) {
  runs.clear();
  const std::string_view text(read.text);
  for (const ReadRun& run : read.runs) {
    runs.push_back({.text = text.substr(run.begin, run.end - run.begin), .color = run.color});
  }
}

}  // namespace tamrela
