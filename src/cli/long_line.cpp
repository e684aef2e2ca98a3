#include "cli/long_line.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "cli/buffering.h"
#include "cli/character_windows.h"
#include "cli/markup_refusal.h"
#include "cli/two_readings.h"
#include "cli/window_coloring.h"
#include "markup/coloring/modes.h"
#include "markup/errors.h"

namespace tamrela::cli {
namespace {

// What the first reading of a long line found.
struct LongLineTally {
  std::size_t bytes = 0;  // of the line, its line end aside
  std::size_t characters = 0;
  std::optional<std::size_t> invalidAt;  // the offset of its first byte that is not UTF-8
  std::string refusal;                   // why the format's escaping refuses it
  std::string notHeld;                   // why it could not be copied to a temporary file
  bool endsWithCr = false;
  bool tooLong = false;
};

// Counts the characters of the pieces until a byte is not UTF-8.
void CountPiece(CharacterWindows& windows, std::string_view piece, bool lineEnded,
                LongLineTally& tally) {
  if (tally.invalidAt) return;
  try {
    while (!piece.empty()) {
      piece.remove_prefix(windows.Add(piece));
      while (const auto window = windows.Next(false)) tally.characters += window->characters;
    }
    if (!lineEnded) return;
    if (tally.endsWithCr) windows.DropLast(1);
    while (const auto window = windows.Next(true)) tally.characters += window->characters;
  } catch (const InvalidText& e) {
    tally.invalidAt = e.byteOffset();
  }
}

// The first reading: the line to its end, or until it is longer than the limit, whose rest is
// then skipped. It is copied for the second when that reads a copy.
LineReader::PieceEnd ReadLongLine(LineReader& reader, const LineRules& rules,
                                  CharacterWindows& windows, SecondReading* second,
                                  LongLineTally& tally) {
  RefusalSearch refusals(rules);
  char last = 0;
  for (;;) {
    std::string_view piece;
    const LineReader::PieceEnd end = reader.NextPiece(piece);
    if (end == LineReader::PieceEnd::ReadFailed) return end;
    if (second != nullptr && second->copies() && tally.notHeld.empty() && !second->Keep(piece)) {
      tally.notHeld = second->notKept();
    }
    if (tally.refusal.empty()) tally.refusal = refusals.Search(piece, tally.bytes);
    tally.bytes += piece.size();
    if (!piece.empty()) last = piece.back();
    const bool ended = end != LineReader::PieceEnd::More;
    // A CR before the LF is the line end's; the last line's, with no LF, is the line's own.
    tally.endsWithCr = end == LineReader::PieceEnd::LineEnd && last == '\r';
    tally.bytes -= tally.endsWithCr ? 1 : 0;
    CountPiece(windows, piece, ended, tally);
    tally.tooLong = tally.bytes > rules.maxLineBytes + (ended ? 0 : 1);
    if (ended) return end;
    if (tally.tooLong) {
      reader.SkipRestOfLine();
      return end;
    }
  }
}

// Why a long line is not coloured, told as a line held whole would be; empty when it is.
std::string LongLineProblem(const LongLineTally& tally, const LineRules& rules) {
  if (tally.tooLong) return TooLongProblem(rules.maxLineBytes);
  if (!tally.notHeld.empty()) {
    return "text is too long to hold in memory, and a temporary file for it failed: " +
           tally.notHeld;
  }
  if (!tally.refusal.empty()) return tally.refusal;
  if (tally.invalidAt) {
    return "text is not valid UTF-8 at byte offset " + std::to_string(*tally.invalidAt);
  }
  return {};
}

// How the second reading went: as the first, or why not.
struct SecondReadingEnd {
  enum class Kind { AsFirst, ReadFailed, Changed } kind = Kind::AsFirst;
  std::string change;  // how, when it changed
};

// The second reading: the line again, a window at a time, each window checked for markup the
// format cannot escape before it goes through `coloring`, so that only what was checked is
// written.
SecondReadingEnd ColorAgain(const SecondReading& from, const LongLineTally& tally,
                            std::size_t windowBytes, bool keepSpacesWhole, const LineRules& rules,
                            WindowColoring& coloring, GatherWriter& writer) {
  using Kind = SecondReadingEnd::Kind;
  CharacterWindows windows(windowBytes, keepSpacesWhole);
  RefusalSearch refusals(rules);
  const auto take = [&](const CharacterWindows::Window& window, bool last) {
    std::string refusal = refusals.Search(window.text, window.offset);
    if (!refusal.empty()) return SecondReadingEnd{Kind::Changed, std::move(refusal)};
    coloring.Take(window, last);
    return SecondReadingEnd{};
  };
  try {
    for (std::size_t done = 0; done < tally.bytes;) {
      const std::span<char> room = windows.Room();
      const std::optional<std::size_t> count =
          from.ReadAt(done, room.data(), std::min(room.size(), tally.bytes - done));
      if (!count) return {Kind::ReadFailed, {}};
      if (*count == 0) return {Kind::Changed, "it holds fewer characters than at first"};
      windows.Added(*count);
      done += *count;
      while (const auto window = windows.Next(false)) {
        if (SecondReadingEnd end = take(*window, false); end.kind != Kind::AsFirst) return end;
      }
      if (writer.failed()) return {};
    }
    while (const auto window = windows.Next(true)) {
      if (SecondReadingEnd end = take(*window, true); end.kind != Kind::AsFirst) return end;
    }
  } catch (const InputChangedError&) {
    return {Kind::Changed, "it holds other characters than at first"};
  } catch (const InvalidText&) {
    return {Kind::Changed, "it holds other characters than at first"};
  }
  if (!coloring.AllPlaced()) return {Kind::Changed, "it holds fewer characters than at first"};
  return {};
}

// Tells how the second reading ended, and ends the line: closed where it stopped, when it
// stopped before its end.
PassEnd EndLongLine(LineStep& step, std::size_t lineNumber, const LongLineTally& tally,
                    WindowColoring& coloring, const SecondReadingEnd& end,
                    const SecondReading& second) {
  GatherWriter& writer = step.writer();
  coloring.Close();
  if (end.kind == SecondReadingEnd::Kind::ReadFailed) {
    writer.EndLine();
    return PassEnd::ReadFailed;
  }
  if (end.kind == SecondReadingEnd::Kind::Changed) {
    ReportChange(step.err(), step.rules().input, lineNumber, "the line",
                 second.ChangeWords(end.change));
    writer.EndLine();
    return PassEnd::InputChanged;
  }
  if (tally.endsWithCr && step.rules().keepCrLf) writer.markup() += '\r';
  writer.EndLine();
  if (writer.failed()) return PassEnd::WriteFailed;
  if (!coloring.tooShortFor()) return PassEnd::AllDone;
  Report(step.err(), step.rules().input, lineNumber,
         step.TooShortProblem(tally.characters, *coloring.tooShortFor()));
  return PassEnd::SomeRefused;
}

}  // namespace

std::size_t LongLineWindow(const LineRules& rules, const Buffering& sizes) {
  // A format whose tags reach over the line, colours that white space takes no step of, a line
  // read as markup (its text is not its bytes), and a markup measured, escaped or joined to the
  // next line's are made from the line held whole.
  if (rules.budget || rules.destination != nullptr || WritesWholeLine(rules.format.format) ||
      rules.settings.skipSpaces() || rules.reading != nullptr) {
    return 0;
  }
  const bool byStretches = TraitsOf(rules.settings.mode()).makeSpansIn != nullptr;
  if (byStretches) return std::min(sizes.windowBytes, sizes.colorWindowBytes);
  return rules.format.runTemplate ? 0 : sizes.windowBytes;
}

std::optional<std::size_t> CountLongLine(LineReader& reader, const LineRules& rules,
                                         bool& readFailed) {
  reader.TakeLongLine();
  LongLineTally tally;
  CharacterWindows windows(reader.windowBytes(), TraitsOf(rules.settings.mode()).bareSpaces);
  if (ReadLongLine(reader, rules, windows, nullptr, tally) == LineReader::PieceEnd::ReadFailed) {
    readFailed = true;
    return std::nullopt;
  }
  if (!LongLineProblem(tally, rules).empty()) return std::nullopt;
  return tally.characters;
}

PassEnd ColorLongLine(LineReader& reader, LineStep& step) {
  reader.TakeLongLine();
  // Reading on moves the reader's bytes, which what is gathered may still point into.
  if (!step.writer().Flush()) return PassEnd::WriteFailed;
  ByteSource& in = *reader.source();
  LongLineTally tally;
  SecondReading second =
      SecondReading::OfLine(in, reader.pendingBytes(), step.runs().WholeText().colorer != nullptr);
  const bool keepSpacesWhole = TraitsOf(step.rules().settings.mode()).bareSpaces;
  CharacterWindows windows(reader.windowBytes(), keepSpacesWhole);
  if (ReadLongLine(reader, step.rules(), windows, &second, tally) ==
      LineReader::PieceEnd::ReadFailed) {
    return PassEnd::ReadFailed;
  }
  if (const std::string problem = LongLineProblem(tally, step.rules()); !problem.empty()) {
    Report(step.err(), step.rules().input, reader.lineNumber(), problem);
    // Refused for what it holds, the line keeps its CR LF, as a refused line held whole does.
    const bool refusedText = !tally.tooLong && tally.notHeld.empty();
    if (refusedText && tally.endsWithCr && step.rules().keepCrLf) step.writer().markup() += '\r';
    step.writer().EndLine();
    return PassEnd::SomeRefused;
  }
  BetweenReadings();
  WindowColoring coloring(step, tally.characters);
  const std::size_t colorWindow = std::min(reader.windowBytes(), Buffering{}.colorWindowBytes);
  SecondReadingEnd end = ColorAgain(second, tally, colorWindow, keepSpacesWhole, step.rules(),
                                    coloring, step.writer());
  if (end.kind == SecondReadingEnd::Kind::AsFirst && !second.Unchanged()) {
    end = {SecondReadingEnd::Kind::Changed, "it was written to while it was read"};
  }
  return EndLongLine(step, reader.lineNumber(), tally, coloring, end, second);
}

}  // namespace tamrela::cli
