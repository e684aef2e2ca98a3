// The line step: the checks a line passes before and while it is coloured, and the words that
// tell why one was refused.

#include "cli/line_pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cli/message_text.h"
#include "cli/usage.h"
#include "markup/across_lines.h"
#include "markup/markup_in_text.h"
#include "markup/modes.h"
#include "markup/size_budget.h"

namespace tamrela::cli {

void Report(std::ostream& err, std::size_t lineNumber, std::string_view problem) {
  err << kProgramName << ": ";
  if (lineNumber != 0) err << "line " << lineNumber << ": ";
  err << problem << '\n';
}

std::string TooLongProblem(std::size_t maxLineBytes) {
  return "text is longer than --max-line-bytes " + std::to_string(maxLineBytes) + " bytes";
}

std::string MarkupRefusal(const LineRules& rules, std::string_view text, std::size_t offset) {
  if (!rules.refuseMarkup) return {};
  const std::optional<MarkupInText> markup = FindUnescapableMarkup(rules.format.format, text);
  if (!markup) return {};
  return "text holds " + Quoted(markup->form) + " at byte offset " +
         std::to_string(offset + markup->offset) + ", which " +
         std::string(InfoOf(rules.format.format).name) +
         " reads as markup and cannot escape (--escape)";
}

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

// Looks for markup the format cannot escape in a line that comes in pieces, across the seams too.
class RefusalSearch {
 public:
  explicit RefusalSearch(const LineRules& rules) : rules_(rules) {}
  // Why the piece at `offset` in the line is refused, with the bytes before it; empty if not.
  std::string Search(std::string_view piece, std::size_t offset) {
    if (!rules_.refuseMarkup) return {};
    std::string seam = tail_;
    seam.append(piece.substr(0, kSeamBytes));
    std::string refusal = MarkupRefusal(rules_, seam, offset - tail_.size());
    if (refusal.empty()) refusal = MarkupRefusal(rules_, piece, offset);
    tail_.append(piece.substr(piece.size() - std::min(piece.size(), kSeamBytes)));
    tail_.erase(0, tail_.size() - std::min(tail_.size(), kSeamBytes));
    return refusal;
  }

 private:
  static constexpr std::size_t kSeamBytes = 16;  // far more than any form of markup
  const LineRules& rules_;
  std::string tail_;  // the last bytes of the pieces before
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
// then skipped. A copy of it goes to `copy` when there is one.
LineReader::PieceEnd ReadLongLine(LineReader& reader, const LineRules& rules,
                                  CharacterWindows& windows, TemporaryFile* copy,
                                  LongLineTally& tally) {
  RefusalSearch refusals(rules);
  char last = 0;
  for (;;) {
    std::string_view piece;
    const LineReader::PieceEnd end = reader.NextPiece(piece);
    if (end == LineReader::PieceEnd::ReadFailed) return end;
    if (copy != nullptr && tally.notHeld.empty() && !copy->Append(piece)) {
      tally.notHeld = std::strerror(errno);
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

// The random draws of a line's colours, noted as they are made and then made again, so that a
// second layout of the same line comes out as the first.
class NotedDraws final : public RandomSource {
 public:
  explicit NotedDraws(RandomSource& source) : source_(source) {}
  int UniformBelow(int bound) override {
    if (replaying_) return draws_.at(next_++);
    draws_.push_back(source_.UniformBelow(bound));
    return draws_.back();
  }
  void Replay() { replaying_ = true; }

 private:
  RandomSource& source_;
  std::vector<int> draws_;
  std::size_t next_ = 0;
  bool replaying_ = false;
};

// The second reading's windows, coloured at their characters' places in the line. The font
// format writes a tag for every run, so it must know whether a window's first run goes on from
// the window before's last or is a run of its own in the same colour: the spans of those two
// characters tell where the mode makes a stretch's spans alone; for another, a second layout of
// the line, over a stand-in text of one byte a character, tells by holding both characters.
class WindowColoring {
 public:
  WindowColoring(LineStep& step, std::size_t characters)
      : draws_(step.rules().random),
        markup_(step.writer().markup(), step.rules().settings.style(), step.rules().format) {
    try {
      colored_.emplace(characters, step.rules().settings, draws_);
    } catch (const TextTooShort& e) {
      tooShortFor_ = e.minimum();
      return;
    }
    if (step.rules().format.format != Format::Font) return;
    // A mode that makes a stretch's spans alone tells from the two characters' own.
    if (TraitsOf(step.rules().settings.mode()).makeSpansIn) {
      settings_ = &step.rules().settings;
      characters_ = characters;
      return;
    }
    draws_.Replay();
    layout_.emplace(characters, step.rules().settings, draws_);
  }

  std::optional<int> tooShortFor() const { return tooShortFor_; }
  bool AllPlaced() const { return !colored_ || colored_->AllPlaced(); }

  // Throws InputChangedError when the window is not what the first reading found.
  void Take(const CharacterWindows::Window& window, bool last) {
    const ColoredRun bare{.text = window.text, .color = std::nullopt};
    std::span<const ColoredRun> runs(&bare, 1);
    try {
      if (colored_) runs = colored_->Next(window.text);
    } catch (const std::length_error&) {
      throw InputChangedError();
    } catch (const InvalidText&) {
      throw InputChangedError();
    }
    markup_.Append(runs, last, joins_);
    placed_ += window.characters;
    if (!last && (layout_ || settings_)) joins_ = RunGoesOn();
  }

 private:
  // Whether the character after the windows so far is in the run of the one before it.
  bool RunGoesOn() {
    if (settings_) {
      pair_.clear();
      TraitsOf(settings_->mode())
          .makeSpansIn(pair_, characters_, placed_ - 1, placed_ + 1, *settings_);
      return pair_.size() == 1;
    }
    const std::size_t count = placed_ + 1 - laidOut_;
    if (standIn_.size() < count) standIn_.resize(count, 'a');
    const std::span<const ColoredRun> runs =
        layout_->Next(std::string_view(standIn_).substr(0, count));
    laidOut_ += count;
    return runs.back().text.size() >= 2;
  }

  NotedDraws draws_;
  WindowedMarkup markup_;
  std::optional<AcrossLinesColorer> colored_;
  std::optional<AcrossLinesColorer> layout_;
  const CheckedSettings* settings_ = nullptr;  // when the mode's spans tell instead
  std::size_t characters_ = 0;
  std::vector<ColoredSpan> pair_;
  std::optional<int> tooShortFor_;
  std::string standIn_;
  std::size_t placed_ = 0;   // characters of the windows written
  std::size_t laidOut_ = 0;  // characters of the stand-in laid out
  bool joins_ = false;
};

}  // namespace

void LineStep::AppendMarkupOf(std::string_view text) {
  if (rules_.maxBytes) {
    AppendMarkupWithin(writer_.markup(), text, rules_.settings, rules_.format, *rules_.maxBytes,
                       rules_.random);
  } else {
    markup_.Append(writer_.markup(), runs_.Next(text));
  }
}

std::string LineStep::TooShortProblem(std::size_t characters, int minimum) const {
  return "text has " + CountOf(characters, "character") + ", mode " +
         std::string(ModeName(rules_.settings.mode())) + " needs at least " +
         std::to_string(minimum);
}

// A text too short for its mode is still written, so that no line of the input is lost: as one
// run with no colour, in the style's wrappers and escaped as the format escapes any text. With
// --max-bytes it is written only when it fits.
void LineStep::AppendUncolored(std::string_view text) {
  const ColoredRun run{.text = text, .color = std::nullopt};
  const std::span<const ColoredRun> runs(&run, 1);
  const FontStyle& style = rules_.settings.style();
  if (rules_.maxBytes && MarkupSize(runs, style, rules_.format) > *rules_.maxBytes) return;
  AppendMarkup(writer_.markup(), runs, style, rules_.format);
}

// Why the engine refused a text, in plain words; called while the engine's exception is being
// handled, which it rethrows when it is not a refusal of the text.
std::string LineStep::WhyRefused() const {
  try {
    throw;
  } catch (const InvalidText& e) {
    return "text is not valid UTF-8 at byte offset " + std::to_string(e.byteOffset());
  } catch (const MarkupTooLong& e) {
    return "markup needs at least " + std::to_string(e.needed()) +
           " bytes, more than --max-bytes " + std::to_string(rules_.maxBytes.value_or(0));
  } catch (const std::bad_alloc&) {
    // The runs of a huge line may not fit beside the line itself; the lines after it may.
    return "text is too long to colour in the memory left";
  }
}

LineStep::Outcome LineStep::Color(std::string_view text, std::size_t lineNumber, bool endsWithCr) {
  const GatherWriter::Mark mark = writer_.mark();
  std::string problem;
  bool uncolored = false;
  Outcome outcome = Outcome::Written;
  try {
    problem = MarkupRefusal(rules_, text);
    if (problem.empty() && !text.empty()) AppendMarkupOf(text);
  } catch (const InputChangedError&) {
    writer_.TakeBack(mark);
    return Outcome::InputChanged;
  } catch (const TextTooShort& e) {
    problem = TooShortProblem(CountCharacters(text), e.minimum());
    uncolored = true;
  } catch (...) {
    problem = WhyRefused();
  }
  if (!problem.empty()) {
    // The engine refuses a text before it writes any markup for it; only running out of
    // memory can stop it part way. What is gathered of the line is dropped; should some of a
    // huge line's markup have gone out already, the line ends where it stopped.
    writer_.TakeBack(mark);
    if (uncolored) AppendUncolored(text);
    Report(err_, lineNumber, problem);
    outcome = Outcome::Refused;
  }
  if (endsWithCr && rules_.keepCrLf) writer_.markup() += '\r';
  writer_.EndLine();
  return outcome;
}

void LineStep::Skip(std::size_t lineNumber, std::string_view problem) {
  Report(err_, lineNumber, problem);
  writer_.EndLine();
}

namespace {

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

// Where the second reading reads the line from.
struct LineCopy {
  int descriptor;
  off_t start;
};

// The second reading: the line again, a window at a time, through `coloring`. Nothing when it
// went as the first; otherwise how the input changed, or an empty text when reading failed.
std::optional<std::string> ColorAgain(const LineCopy& from, const LongLineTally& tally,
                                      std::size_t windowBytes, bool keepSpacesWhole,
                                      WindowColoring& coloring, GatherWriter& writer) {
  CharacterWindows windows(windowBytes, keepSpacesWhole);
  try {
    for (std::size_t done = 0; done < tally.bytes;) {
      const std::span<char> room = windows.Room();
      const std::optional<std::size_t> count =
          ReadAt(from.descriptor, from.start + static_cast<off_t>(done), room.data(),
                 std::min(room.size(), tally.bytes - done));
      if (!count) return std::string();
      if (*count == 0) return "it holds fewer characters than at first";
      windows.Added(*count);
      done += *count;
      while (const auto window = windows.Next(false)) coloring.Take(*window, false);
      if (writer.failed()) return std::nullopt;
    }
    while (const auto window = windows.Next(true)) coloring.Take(*window, true);
  } catch (const InputChangedError&) {
    return "it holds other characters than at first";
  } catch (const InvalidText&) {
    return "it holds other characters than at first";
  }
  if (!coloring.AllPlaced()) return "it holds fewer characters than at first";
  return std::nullopt;
}

}  // namespace

namespace {

// Where the second reading finds the line: the regular file it is in, from where it starts, or
// the temporary copy the first reading makes of it.
struct SecondSource {
  std::optional<FilePlace> place;
  std::optional<TemporaryFile> copy;

  SecondSource(ByteSource& in, std::size_t readAhead, LongLineTally& tally)
      : place(in.NextPlace()) {
    if (place) {
      place->offset -= static_cast<off_t>(readAhead);
      in.MarkStart();
      return;
    }
    try {
      copy.emplace();
    } catch (const std::system_error& e) {
      tally.notHeld = std::strerror(e.code().value());
    }
  }
  LineCopy from() const {
    return place ? LineCopy{place->descriptor, place->offset} : LineCopy{copy->descriptor(), 0};
  }
};

// Tells how the second reading ended, and ends the line.
LongLineEnd EndLongLine(LineStep& step, std::size_t lineNumber, const LongLineTally& tally,
                        const WindowColoring& coloring, const std::optional<std::string>& change) {
  GatherWriter& writer = step.writer();
  if (change) {
    if (change->empty()) return LongLineEnd::ReadFailed;
    Report(step.err(), lineNumber,
           "standard input changed between the two readings of the line: " + *change);
    writer.EndLine();
    return LongLineEnd::InputChanged;
  }
  if (tally.endsWithCr && step.rules().keepCrLf) writer.markup() += '\r';
  writer.EndLine();
  if (writer.failed()) return LongLineEnd::WriteFailed;
  if (!coloring.tooShortFor()) return LongLineEnd::Written;
  Report(step.err(), lineNumber, step.TooShortProblem(tally.characters, *coloring.tooShortFor()));
  return LongLineEnd::Refused;
}

}  // namespace

LongLineEnd ColorLongLine(LineReader& reader, LineStep& step) {
  reader.TakeLongLine();
  // Reading on moves the reader's bytes, which what is gathered may still point into.
  if (!step.writer().Flush()) return LongLineEnd::WriteFailed;
  ByteSource& in = *reader.source();
  LongLineTally tally;
  SecondSource second(in, reader.pendingBytes(), tally);
  const bool spectrum = step.rules().settings.mode() == Mode::Spectrum;
  CharacterWindows windows(reader.windowBytes(), spectrum);
  TemporaryFile* copy = second.copy ? &*second.copy : nullptr;
  if (ReadLongLine(reader, step.rules(), windows, copy, tally) ==
      LineReader::PieceEnd::ReadFailed) {
    return LongLineEnd::ReadFailed;
  }
  if (const std::string problem = LongLineProblem(tally, step.rules()); !problem.empty()) {
    step.Skip(reader.lineNumber(), problem);
    return LongLineEnd::Refused;
  }
  WindowColoring coloring(step, tally.characters);
  const std::size_t colorWindow = std::min(reader.windowBytes(), Buffering{}.colorWindowBytes);
  std::optional<std::string> change =
      ColorAgain(second.from(), tally, colorWindow, spectrum, coloring, step.writer());
  if (!change && second.place && !in.SameAsMarked()) change = "it was written to while it was read";
  return EndLongLine(step, reader.lineNumber(), tally, coloring, change);
}

namespace {

// How a long line ended the pass, if it did; notes a refused one.
std::optional<PassEnd> PassEndOf(LongLineEnd end, bool& refused) {
  switch (end) {
    case LongLineEnd::Written:
      return std::nullopt;
    case LongLineEnd::Refused:
      refused = true;
      return std::nullopt;
    case LongLineEnd::ReadFailed:
      return PassEnd::ReadFailed;
    case LongLineEnd::WriteFailed:
      return PassEnd::WriteFailed;
    case LongLineEnd::InputChanged:
      break;
  }
  return PassEnd::InputChanged;
}

}  // namespace

PassEnd ColorEachLine(LineReader& reader, LineStep& step) {
  GatherWriter& writer = step.writer();
  reader.LendTo(writer);
  bool refused = false;
  for (;;) {
    switch (reader.Next()) {
      case LineReader::Event::Line: {
        const LineStep::Outcome outcome =
            step.Color(reader.line(), reader.lineNumber(), reader.endsWithCr());
        if (outcome == LineStep::Outcome::InputChanged) return PassEnd::InputChanged;
        refused = outcome == LineStep::Outcome::Refused || refused;
        break;
      }
      case LineReader::Event::TooLong:
        step.Skip(reader.lineNumber(), TooLongProblem(step.rules().maxLineBytes));
        refused = true;
        break;
      case LineReader::Event::OutOfMemory:
        step.Skip(reader.lineNumber(), "text is too long to hold in the memory left");
        refused = true;
        break;
      case LineReader::Event::NeedInput:
        if (reader.longLine()) {
          if (const std::optional<PassEnd> end = PassEndOf(ColorLongLine(reader, step), refused)) {
            return *end;
          }
          break;
        }
        // Writing out first gives a line typed at a terminal its markup at once, and lets the
        // reader move its buffer without the writer copying what it still had to write.
        if (!writer.Flush()) return PassEnd::WriteFailed;
        if (!reader.Fill()) return PassEnd::ReadFailed;
        break;
      case LineReader::Event::End:
        if (!writer.Flush()) return PassEnd::WriteFailed;
        return refused ? PassEnd::SomeRefused : PassEnd::AllDone;
    }
    if (writer.failed()) return PassEnd::WriteFailed;
  }
}

}  // namespace tamrela::cli
