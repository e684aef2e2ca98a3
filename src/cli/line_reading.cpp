#include "cli/line_reading.h"

#include "markup/errors.h"
#include "markup/reading/format_reading.h"
#include "markup/text/utf8.h"

namespace tamrela::cli {

std::string_view LineReading::Read(std::string_view line) {
  // Offsets in the line as it came, not in the text read from it.
  for (std::size_t at = 0; at < line.size();) {
    if (static_cast<unsigned char>(line[at]) < 0x80) {
      ++at;
      continue;
    }
    const CodePointAt c = ReadCodePoint(line, at);
    if (c.value < 0) throw InvalidText(at);
    at = c.end;
  }
  if (format_) {
    ReadFormat(*format_, line, read_);
  } else {
    ReadAnyFormat(line, read_, spare_);
  }
  runs_.clear();
  return read_.text;
}

std::span<const ColoredRun> LineReading::Runs() {
  if (runs_.empty()) RunsOfReading(read_, runs_);
  return runs_;
}

LineReading::StyledWriter& LineReading::WriterOf(const FontStyle& base,
                                                 const OutputFormat& format) {
  StyleParts parts;
  std::size_t bits = 0;
  for (const StylePartInfo& part : kStyleParts) {
    bool on = !read_.runs.empty();
    for (const ReadRun& run : read_.runs) on = on && run.parts[part.part];
    const auto k = static_cast<std::size_t>(part.part);
    if (givenParts_[k]) on = *givenParts_[k];
    parts.set(part.part, on);
    if (on) bits |= std::size_t{1} << k;
  }
  std::unique_ptr<StyledWriter>& slot = writers_[bits];
  if (!slot) {
    slot = std::make_unique<StyledWriter>();
    slot->style = base;
    slot->style.parts = parts;
    slot->writer.emplace(slot->style, format);
  }
  return *slot;
}

}  // namespace tamrela::cli
