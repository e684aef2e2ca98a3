#include "cli/across_lines_input.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "cli/line_pass.h"
#include "cli/line_reader.h"
#include "markup/across_lines.h"

namespace tamrela::cli {
namespace {

// Input that cannot be read twice, held whole.
class HeldSource final : public ByteSource {
 public:
  explicit HeldSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    const std::size_t count = std::min(room, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, into);
    at_ += count;
    return count;
  }
  std::string FailureReason() const override { return {}; }
  bool MarkStart() override { return true; }
  bool ReadAgain() override {
    at_ = 0;
    return true;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

std::string Where(std::size_t lineNumber) {
  return "line " + std::to_string(lineNumber) + ": ";
}

// All of `in`, when it is at most `limit` bytes; nothing when it is longer or a read failed.
std::optional<std::string> HoldAll(ByteSource& in, std::size_t limit, std::size_t blockBytes,
                                   bool& readFailed) {
  std::string held;
  for (;;) {
    const std::size_t before = held.size();
    held.resize(before + blockBytes);
    const std::optional<std::size_t> count = in.Read(held.data() + before, blockBytes);
    if (!count) {
      readFailed = true;
      return std::nullopt;
    }
    held.resize(before + *count);
    if (held.size() > limit) return std::nullopt;
    if (*count == 0) return held;
  }
}

// The characters of all the lines, line ends aside; a line that is too long or not UTF-8 counts
// none, as it will be refused. Nothing when a read failed.
std::optional<std::size_t> CountCharactersOfLines(ByteSource& in, std::size_t maxLineBytes,
                                                  std::size_t blockBytes) {
  LineReader reader(in, maxLineBytes, blockBytes);
  std::size_t total = 0;
  for (;;) {
    switch (reader.Next()) {
      case LineReader::Event::Line:
        try {
          total += CountCharacters(reader.line());
        } catch (const InvalidText&) {
        }
        break;
      case LineReader::Event::TooLong:
      case LineReader::Event::OutOfMemory:
        break;
      case LineReader::Event::NeedInput:
        if (!reader.Fill()) return std::nullopt;
        break;
      case LineReader::Event::End:
        return total;
    }
  }
}

// Appends the markup of one line and its line end; reports and leaves the line empty when it
// cannot be coloured. Returns whether it was refused.
bool ColorLine(AcrossLinesColorer& colorer, const LineReader& reader,
               const CheckedSettings& settings, const OutputFormat& format, GatherWriter& writer,
               const std::function<void(const std::string&)>& report) {
  const std::string_view text = reader.line();
  const GatherWriter::Mark mark = writer.mark();
  std::string problem;
  try {
    if (!text.empty()) AppendMarkup(writer.markup(), colorer.Next(text), settings.style(), format);
  } catch (const InvalidText& e) {
    problem = "text is not valid UTF-8 at byte offset " + std::to_string(e.byteOffset());
  } catch (const std::bad_alloc&) {
    problem = "text is too long to colour in the memory left";
  } catch (const std::length_error&) {
    problem = "standard input changed between its two readings";
  }
  if (!problem.empty()) {
    writer.TakeBack(mark);
    report(Where(reader.lineNumber()) + problem);
  }
  if (reader.endsWithCr()) writer.markup() += '\r';
  writer.EndLine();
  return !problem.empty();
}

AcrossLinesEnd ColorLines(ByteSource& in, std::size_t maxLineBytes, std::size_t blockBytes,
                          AcrossLinesColorer& colorer, const CheckedSettings& settings,
                          const OutputFormat& format, GatherWriter& writer,
                          const std::function<void(const std::string&)>& report) {
  LineReader reader(in, maxLineBytes, blockBytes);
  return ColorEachLine(
      reader, writer, maxLineBytes,
      [&] { return ColorLine(colorer, reader, settings, format, writer, report); },
      [&report](std::size_t lineNumber, const std::string& problem) {
        report(Where(lineNumber) + problem);
      });
}

}  // namespace

AcrossLinesEnd ColorAcrossLines(const AcrossLinesInput& input, const CheckedSettings& settings,
                                const OutputFormat& format, RandomSource& random,
                                GatherWriter& writer,
                                const std::function<void(const std::string&)>& report) {
  std::optional<HeldSource> held;
  ByteSource* source = &input.in;
  if (!input.in.MarkStart()) {
    bool readFailed = false;
    std::optional<std::string> bytes =
        HoldAll(input.in, input.maxBytes, input.blockBytes, readFailed);
    if (readFailed) return AcrossLinesEnd::ReadFailed;
    if (!bytes) {
      report("standard input is longer than --max-line-bytes " + std::to_string(input.maxBytes) +
             " bytes, the most --across-lines holds of input it cannot read twice");
      return AcrossLinesEnd::SomeRefused;
    }
    source = &held.emplace(std::move(*bytes));
  }
  const std::optional<std::size_t> total =
      CountCharactersOfLines(*source, input.maxBytes, input.blockBytes);
  if (!total) return AcrossLinesEnd::ReadFailed;
  if (!source->ReadAgain()) return AcrossLinesEnd::ReadFailed;
  try {
    AcrossLinesColorer colorer(*total, settings, random);
    return ColorLines(*source, input.maxBytes, input.blockBytes, colorer, settings, format, writer,
                      report);
  } catch (const TextTooShort& e) {
    report("standard input has " + std::to_string(*total) + " characters, mode " +
           std::string(ModeName(settings.mode())) + " needs at least " +
           std::to_string(e.minimum()));
    return AcrossLinesEnd::SomeRefused;
  }
}

}  // namespace tamrela::cli
