// The line step: the checks a line passes before and while it is coloured, and the words that
// tell why one was refused.

#include "cli/line_step.h"

#include <new>
#include <ostream>
#include <stdexcept>

#include "cli/budget_windows.h"
#include "cli/line_reading.h"
#include "cli/markup_refusal.h"
#include "cli/stop_fitting.h"
#include "cli/usage.h"
#include "markup/coloring/modes.h"
#include "markup/text/display_width.h"
#include "markup/writing/destinations.h"
#include "markup/writing/size_budget.h"

namespace tamrela::cli {

void Report(std::ostream& err, std::size_t lineNumber, std::string_view problem) {
  err << kProgramName << ": ";
  if (lineNumber != 0) err << "line " << lineNumber << ": ";
  err << problem << '\n';
}

void Report(std::ostream& err, const InputName& input, std::size_t lineNumber,
            std::string_view problem) {
  if (input.shown.empty()) return Report(err, lineNumber, problem);
  err << kProgramName << ": " << input.shown;
  if (lineNumber != 0) err << ':' << lineNumber;
  err << ": " << problem << '\n';
}

namespace {

// The characters of a text that are not white space: those a mode that skips spaces colours.
std::size_t CharactersBesidesSpaces(std::string_view text) {
  const TextCharacters characters(text);
  std::vector<std::size_t> positions(characters.size() + 1);
  for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
  const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
  std::size_t shown = 0;
  for (std::size_t k = 0; k < characters.size(); ++k) {
    if (!IsBlank(text.substr(offsets[k], offsets[k + 1] - offsets[k]))) ++shown;
  }
  return shown;
}

}  // namespace

std::string TooLongProblem(std::size_t maxLineBytes) {
  return "text is longer than --max-line-bytes " + std::to_string(maxLineBytes) + " bytes";
}

// A line read as markup (--from) that is not coloured anew: its text, or its own colours in the
// output format, held to the length budget as a whole, or the stops of its colours. Text and
// colours go where the markup goes: into the destination's block, escaped as it escapes.
void LineStep::AppendReadLine(std::string_view text) {
  LineReading& reading = *rules_.reading;
  switch (reading.use()) {
    case ReadingUse::ColorAnew:
      return AppendMarkupOf(text);
    case ReadingUse::PrintStops:
      writer_.markup() += FittedStops(reading.reading(), reading.mostStops());
      return;
    case ReadingUse::Strip:
    case ReadingUse::KeepColors:
      break;
    case ReadingUse::Count:
      throw std::logic_error("no use of a reading");
  }
  MarkupBuffer forDestination;
  MarkupBuffer& out = rules_.destination != nullptr ? forDestination : writer_.markup();
  if (reading.use() == ReadingUse::Strip) {
    out.AppendText(text);
  } else {
    const std::span<const ColoredRun> runs = reading.Runs();
    LineReading::StyledWriter& styled = reading.WriterOf(rules_.settings.style(), rules_.format);
    if (rules_.budget) {
      const LengthUnit unit = rules_.budget->unit;
      const std::size_t around =
          rules_.destination != nullptr ? AroundLength(*rules_.destination, unit) : 0;
      const std::size_t size = MarkupSize(runs, styled.style, rules_.format, unit) + around;
      if (size > rules_.budget->limit) throw MarkupTooLong(size, rules_.budget->limit, unit);
    }
    styled.writer->Append(out, runs);
  }
  if (rules_.destination != nullptr) {
    writer_.markup() +=
        ForDestination(*rules_.destination, forDestination.bytes(), !joinedLineOpen_);
  }
}

// The markup of `text` within the budget, which what the destination writes around it takes
// its share of; a budget too small for that alone fits no markup. A long line whose markup is
// counted in bytes is fitted a window at a time.
void LineStep::AppendWithin(MarkupBuffer& out, std::string_view text) {
  // A frame is coloured with its own settings, the gradient moved on; the windows colour with
  // the rules' own, which a line written once shares.
  const CheckedSettings* shown = runs_.shownSettings();
  const CheckedSettings& settings = shown != nullptr ? *shown : rules_.settings;
  if (&settings == &rules_.settings && FitsInWindows(rules_, text.size(), fitWindowBytes_)) {
    AppendWindowsWithin(out, text, rules_, fitWindowBytes_);
    return;
  }
  const LengthBudget& budget = *rules_.budget;
  const std::size_t around =
      rules_.destination != nullptr ? AroundLength(*rules_.destination, budget.unit) : 0;
  try {
    AppendMarkupWithin(out, text, settings, rules_.format,
                       budget.limit > around ? budget.limit - around : 0, rules_.random,
                       budget.unit);
  } catch (const MarkupTooLong& e) {
    throw MarkupTooLong(e.needed() + around, budget.limit, budget.unit);
  }
}

void LineStep::AppendMarkupOf(std::string_view text) {
  if (rules_.destination == nullptr) {
    if (rules_.budget) {
      AppendWithin(writer_.markup(), text);
    } else {
      markup_.Append(writer_.markup(), runs_.Next(text));
    }
    return;
  }
  MarkupBuffer markup;
  if (rules_.budget) {
    AppendWithin(markup, text);
  } else {
    markup_.Append(markup, runs_.Next(text));
  }
  writer_.markup() += ForDestination(*rules_.destination, markup.bytes(), !joinedLineOpen_);
}

bool LineStep::JoinsLineBefore(std::size_t lineNumber) const {
  return rules_.destination != nullptr && !rules_.destination->join.empty() && lineNumber > 1 &&
         joinedLineOpen_;
}

void LineStep::EndJoinedLines() {
  if (!joinedLineOpen_) return;
  joinedLineOpen_ = false;
  writer_.EndLine();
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
  if (rules_.destination == nullptr) {
    if (rules_.budget &&
        MarkupSize(runs, style, rules_.format, rules_.budget->unit) > rules_.budget->limit) {
      return;
    }
    AppendMarkup(writer_.markup(), runs, style, rules_.format);
    return;
  }
  MarkupBuffer markup;
  AppendMarkup(markup, runs, style, rules_.format);
  const std::string written = ForDestination(*rules_.destination, markup.bytes(), !joinedLineOpen_);
  if (rules_.budget && LengthIn(written, rules_.budget->unit) > rules_.budget->limit) return;
  writer_.markup() += written;
}

// Why the engine refused a text, in plain words; called while the engine's exception is being
// handled, which it rethrows when it is not a refusal of the text.
std::string LineStep::WhyRefused() const {
  try {
    throw;
  } catch (const InvalidText& e) {
    return "text is not valid UTF-8 at byte offset " + std::to_string(e.byteOffset());
  } catch (const MarkupTooLong& e) {
    const LengthUnit unit = rules_.budget ? rules_.budget->unit : LengthUnit::Bytes;
    return "markup needs at least " + std::to_string(e.needed()) + " " +
           std::string(InfoOf(unit).plural) + ", more than " +
           (rules_.budget ? rules_.budget->source : std::string());
  }
}

PassEnd LineStep::Color(std::string_view text, std::size_t lineNumber, bool endsWithCr) {
  const DestinationInfo* destination = rules_.destination;
  const GatherWriter::Mark mark = writer_.mark();
  if (destination != nullptr && destination->mostLines != 0 &&
      lineNumber > destination->mostLines) {
    EndJoinedLines();
    ReportFrame(lineNumber, std::string(destination->name) + " takes at most " +
                                CountOf(destination->mostLines, "line"));
    EndLine(writer_.mark(), lineNumber);
    return PassEnd::SomeRefused;
  }
  const bool joins = JoinsLineBefore(lineNumber);
  if (joins) writer_.markup() += destination->join;
  std::string problem;
  bool uncolored = false;
  PassEnd outcome = PassEnd::AllDone;
  try {
    if (rules_.reading != nullptr) {
      text = rules_.reading->Read(text);
      // Plain text and stops are no markup of the format's to escape.
      const ReadingUseInfo& use = InfoOf(rules_.reading->use());
      if (use.writesMarkup) problem = MarkupRefusal(rules_, text);
      if (problem.empty() && (!text.empty() || use.writesForNoText)) {
        AppendReadLine(text);
      }
    } else {
      problem = MarkupRefusal(rules_, text);
      if (problem.empty() && !text.empty()) AppendMarkupOf(text);
    }
  } catch (const InputChangedError&) {
    writer_.TakeBack(mark);
    return PassEnd::InputChanged;
  } catch (const TextTooShort& e) {
    const std::size_t shown = rules_.settings.skipSpaces() ? CharactersBesidesSpaces(text) : 0;
    if (shown > 0) {
      problem = "text has " + CountOf(shown, "character") + " besides white space, mode " +
                std::string(ModeName(rules_.settings.mode())) + " needs at least " +
                std::to_string(e.minimum());
    } else {
      problem = TooShortProblem(CountCharacters(text), e.minimum());
    }
    uncolored = true;
  } catch (const std::bad_alloc&) {
    // The runs of a huge line may not fit beside the line itself; the lines after it may, at
    // the places they would have had.
    problem = "text is too long to colour in the memory left";
    try {
      runs_.NotColored(text);
    } catch (const InputChangedError&) {
      writer_.TakeBack(mark);
      return PassEnd::InputChanged;
    }
  } catch (...) {
    problem = WhyRefused();
  }
  if (!problem.empty()) {
    // The engine refuses a text before it writes any markup for it; only running out of
    // memory can stop it part way. What is gathered of the line is dropped; should some of a
    // huge line's markup have gone out already, the line ends where it stopped.
    writer_.TakeBack(mark);
    if (uncolored) AppendUncolored(text);
    ReportFrame(lineNumber, problem);
    outcome = PassEnd::SomeRefused;
  }
  // A line that a later one may join ends with the value, at the end of input or before a line
  // too many.
  if (destination != nullptr && !destination->join.empty() && lineNumber != 0 &&
      lineNumber < destination->mostLines) {
    joinedLineOpen_ = true;
    return outcome;
  }
  joinedLineOpen_ = false;
  if (endsWithCr && rules_.keepCrLf) writer_.markup() += '\r';
  if (!EndLine(mark, lineNumber)) outcome = PassEnd::SomeRefused;
  return outcome;
}

// A frame's markup is whole in the writer until its line ends (the writer of an animation hands
// no text on), so it is quoted there as it stands. Markup that YAML cannot hold, which valid
// input never makes, leaves an empty text and a message.
bool LineStep::EndLine(const GatherWriter::Mark& start, std::size_t lineNumber) {
  bool held = true;
  if (rules_.frameWriting != nullptr &&
      !rules_.frameWriting->output->frameText(writer_.markup().bytes(), start.bytes)) {
    writer_.TakeBack(start);
    Report(err_, rules_.input, lineNumber, "markup is not valid UTF-8, which YAML cannot hold");
    rules_.frameWriting->output->frameText(writer_.markup().bytes(), start.bytes);
    held = false;
  }
  writer_.EndLine();
  return held;
}

// The frames of a line are refused for the same reason alike, a text that is not UTF-8 or holds
// markup that cannot be escaped: that is told once for the line, not once a frame.
void LineStep::ReportFrame(std::size_t lineNumber, const std::string& problem) {
  if (problem == lastFrameProblem_) return;
  Report(err_, rules_.input, lineNumber, problem);
  lastFrameProblem_ = problem;
}

PassEnd LineStep::ColorFrames(std::string_view text, std::size_t lineNumber, bool endsWithCr) {
  PassEnd outcome = PassEnd::AllDone;
  lastFrameProblem_.clear();
  if (FrameWriting* animation = rules_.frameWriting; animation != nullptr) {
    writer_.markup() +=
        animation->output->opening(animation->name, ++animation->opened, animation->interval);
  }
  for (std::size_t frame = 0; frame < runs_.frames(); ++frame) {
    runs_.ShowFrame(frame);
    const PassEnd end = Color(text, lineNumber, endsWithCr);
    if (end != PassEnd::AllDone) outcome = end;
    if (end != PassEnd::AllDone && end != PassEnd::SomeRefused) break;
  }
  runs_.ShowFrame(0);
  return outcome;
}

void LineStep::Skip(std::size_t lineNumber, std::string_view problem) {
  EndJoinedLines();
  Report(err_, rules_.input, lineNumber, problem);
  // A line of frames is written as an empty line for each frame, or as an animation of empty
  // texts, as a line refused for what it holds is: the lines after it keep their places, and
  // their animations the names of their lines.
  if (FrameWriting* animation = rules_.frameWriting; animation != nullptr) {
    writer_.markup() +=
        animation->output->opening(animation->name, ++animation->opened, animation->interval);
  }
  for (std::size_t frame = 0; frame < runs_.frames(); ++frame) {
    EndLine(writer_.mark(), lineNumber);
  }
}

FrameRuns::FrameRuns(const CheckedSettings& settings, std::size_t frames, FrameStyle style,
                     RandomSource& random)
    : random_(random) {
  frames_.reserve(frames);
  for (std::size_t k = 0; k < frames; ++k) {
    frames_.push_back(settings.WithLoop({frames, FrameTraitsOf(style).frameOnLoop(k, frames)}));
  }
}

}  // namespace tamrela::cli
