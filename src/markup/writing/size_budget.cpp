#include "markup/writing/size_budget.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "markup/coloring/repeatable_random.h"

namespace tamrela {

MarkupTooLong::MarkupTooLong(std::size_t needed, std::size_t budget, LengthUnit unit)
    : std::length_error("markup needs at least " + std::to_string(needed) + " " +
                        std::string(InfoOf(unit).plural) + ", more than " + std::to_string(budget)),
      needed_(needed) {}

namespace {

// A length being counted in a unit, and the spill that counts and drops what is buffered.
struct LengthCount {
  LengthUnit unit;
  std::size_t length = 0;

  static void CountAndDrop(void* self, std::string& buffered, std::string_view text) {
    auto& count = *static_cast<LengthCount*>(self);
    count.length += LengthIn(buffered, count.unit) + LengthIn(text, count.unit);
    buffered.clear();
  }
};

}  // namespace

std::size_t MarkupSize(std::span<const ColoredRun> runs, const FontStyle& style,
                       const OutputFormat& format, LengthUnit unit) {
  if (InfoOf(unit).everyByte) {
    std::size_t count = 0;
    MarkupBuffer counter = MarkupBuffer::Counting(count);
    AppendMarkup(counter, runs, style, format);
    return count + counter.bytes().size();
  }
  LengthCount count{unit};
  MarkupBuffer counter(&LengthCount::CountAndDrop, &count, 0, 4096);
  AppendMarkup(counter, runs, style, format);
  return count.length + LengthIn(counter.bytes(), unit);
}

namespace {

// The largest cap that changes anything: an uncapped gradient transition shows no more colours
// than it has characters, so the caps above its longest one all give the same markup.
int UsefulCap(const CheckedSettings& settings, std::size_t characters) {
  if (!TraitsOf(settings.mode()).placesStops) return std::numeric_limits<int>::max();
  return std::max(MostColorsOfATransition(characters, settings.stopPlaces()), 1);
}

// One pass per cap tried, each making the same random draws; the last pass's runs are kept.
struct CappedPasses {
  CappedPasses(std::string_view text, const CheckedSettings& settings, const OutputFormat& format,
               std::size_t maxBytes, LengthUnit unit, RandomSource& random)
      : text(text),
        settings(settings),
        format(format),
        maxBytes(maxBytes),
        unit(unit),
        draws(random),
        capped(settings) {}

  std::string_view text;
  const CheckedSettings& settings;
  const OutputFormat& format;
  std::size_t maxBytes;
  LengthUnit unit;
  RepeatableRandom draws;
  RunMaker runMaker;
  CheckedSettings capped;
  std::span<const ColoredRun> runs;
  std::size_t size = 0;
  int lastCap = 0;

  bool Fits(int cap) {
    draws.Rewind();
    capped = settings.WithLimitsCappedAt(cap);
    runs = runMaker.Make(text, capped, draws);
    size = MarkupSize(runs, capped.style(), format, unit);
    lastCap = cap;
    return size <= maxBytes;
  }
};

// The largest cap up to `high` that fits, its pass the last one made. The window's modes try
// each cap in turn, down from the largest, and keep the first that fits. The gradient mode, whose
// cap 1 is known to fit, may have as many caps as a line has characters, each pass as long as
// the line: they are halved towards the largest that fits, as a larger cap gives longer markup
// but for rounding. Throws MarkupTooLong.
int LargestCapThatFits(CappedPasses& passes, int high) {
  if (TraitsOf(passes.settings.mode()).window) {
    for (int cap = high; cap >= 1; --cap) {
      if (passes.Fits(cap)) return cap;
    }
    throw MarkupTooLong(passes.size, passes.maxBytes, passes.unit);
  }
  int low = 1;
  while (low < high) {
    const int middle = low + (high - low + 1) / 2;
    if (passes.Fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  if (passes.lastCap != low) passes.Fits(low);
  return low;
}

}  // namespace

// Each pass counts the markup instead of writing it, so that neither time nor memory grows with
// a markup far over the budget (a template repeating {text} thousands of times); only the pass
// that fits is written.
void AppendMarkupWithin(MarkupBuffer& out, std::string_view text, const CheckedSettings& settings,
                        const OutputFormat& format, std::size_t maxBytes, RandomSource& random,
                        LengthUnit unit) {
  CappedPasses passes(text, settings, format, maxBytes, unit, random);
  const std::vector<int>& limits = settings.limits();
  const int largest = limits.empty() ? 1 : *std::max_element(limits.begin(), limits.end());
  // A gradient that does not fit at cap 1 fits at no cap; that pass is cheap, and spares a
  // refused line the uncapped pass, a run per character.
  if (!TraitsOf(settings.mode()).window && !passes.Fits(1)) {
    throw MarkupTooLong(passes.size, maxBytes, unit);
  }
  if (!passes.Fits(largest)) {
    const int useful = UsefulCap(settings, passes.runMaker.characterCount());
    LargestCapThatFits(passes, std::min(largest, useful) - 1);
  }
  AppendMarkup(out, passes.runs, passes.capped.style(), format);
}

std::string MakeMarkupWithin(std::string_view text, const CheckedSettings& settings,
                             const OutputFormat& format, std::size_t maxBytes, RandomSource& random,
                             LengthUnit unit) {
  MarkupBuffer out;
  AppendMarkupWithin(out, text, settings, format, maxBytes, random, unit);
  return std::move(out.bytes());
}

}  // namespace tamrela
