#include "markup/writing/size_budget.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "markup/coloring/multi_stop_gradient.h"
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

// A pass that colours the text whole and keeps its runs, the last pass's in the end.
struct RunPasses final : CappedPasses {
  RunPasses(std::string_view text, const OutputFormat& format, LengthUnit unit,
            RandomSource& random)
      : text(text), format(format), unit(unit), draws(random) {}

  std::size_t SizeAt(const CheckedSettings& settings) override {
    draws.Rewind();
    capped = settings;
    runs = runMaker.Make(text, *capped, draws);
    return MarkupSize(runs, capped->style(), format, unit);
  }
  std::size_t characters() const override { return runMaker.characterCount(); }

  std::string_view text;
  const OutputFormat& format;
  LengthUnit unit;
  RepeatableRandom draws;
  RunMaker runMaker;
  std::optional<CheckedSettings> capped;
  std::span<const ColoredRun> runs;
};

// Measures passes at caps, remembering the last.
struct CapTries {
  CappedPasses& passes;
  const CheckedSettings& settings;
  std::size_t maxBytes;
  LengthUnit unit;
  std::size_t size = 0;

  bool Fits(int cap) {
    size = passes.SizeAt(settings.WithLimitsCappedAt(cap));
    return size <= maxBytes;
  }
};

// The largest cap up to `high` that fits. The window's modes try each cap in turn, down from the
// largest, and keep the first that fits. The gradient mode, whose cap 1 is known to fit, may have
// as many caps as a line has characters, each pass as long as the line: they are halved towards
// the largest that fits, as a larger cap gives longer markup but for rounding. Throws
// MarkupTooLong.
int LargestCapThatFits(CapTries& tries, int high) {
  if (TraitsOf(tries.settings.mode()).window) {
    for (int cap = high; cap >= 1; --cap) {
      if (tries.Fits(cap)) return cap;
    }
    throw MarkupTooLong(tries.size, tries.maxBytes, tries.unit);
  }
  int low = 1;
  while (low < high) {
    const int middle = low + (high - low + 1) / 2;
    if (tries.Fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

int CapWithin(const CheckedSettings& settings, std::size_t maxBytes, CappedPasses& passes,
              LengthUnit unit) {
  CapTries tries{passes, settings, maxBytes, unit};
  const std::vector<int>& limits = settings.limits();
  const int largest = limits.empty() ? 1 : *std::max_element(limits.begin(), limits.end());
  // A gradient that does not fit at cap 1 fits at no cap; that pass is cheap, and spares a
  // refused line the uncapped pass, a run per character.
  if (!TraitsOf(settings.mode()).window && !tries.Fits(1)) {
    throw MarkupTooLong(tries.size, maxBytes, unit);
  }
  if (tries.Fits(largest)) return largest;
  const int useful = UsefulCap(settings, passes.characters());
  return LargestCapThatFits(tries, std::min(largest, useful) - 1);
}

CheckedSettings LimitsWithin(const CheckedSettings& settings, std::size_t maxBytes,
                             CappedPasses& passes, LengthUnit unit) {
  const int cap = CapWithin(settings, maxBytes, passes, unit);
  CheckedSettings fitted = settings.WithLimitsCappedAt(cap);
  const std::vector<int>& own = settings.limits();
  if (TraitsOf(settings.mode()).window || own.size() < 2) return fitted;
  // A transition shows no more colours than the line has characters.
  const int useful = UsefulCap(settings, passes.characters());
  std::vector<int> caps = fitted.limits();
  const std::vector<GradientStop>& stops = settings.stops();
  const std::vector<StopPlace>& places = settings.stopPlaces();
  std::vector<bool> showsColors(caps.size());
  for (std::size_t k = 0; k < caps.size(); ++k) {
    showsColors[k] =
        TransitionShowsColors(stops[k], stops[k + 1], places[k], places[k + 1], settings.mixing());
  }
  // Steps from the common cap down to 1: each round offers every transition in turn a step
  // more, and a round in which none takes it halves the step; at most 16 passes a transition.
  bool lastFits = false;
  std::size_t passesLeft = 16 * caps.size();
  for (int step = std::max(cap, 1); step >= 1 && passesLeft > 0; step /= 2) {
    for (bool grew = true; grew && passesLeft > 0;) {
      grew = false;
      for (std::size_t k = 0; k < caps.size() && passesLeft > 0; ++k) {
        // A hard edge or a band shows no colours between its stops, whatever its cap: no pass
        // is spent on it.
        const int most = showsColors[k] ? std::min(own[k], useful) : 1;
        if (caps[k] >= most) continue;
        --passesLeft;
        std::vector<int> tried = caps;
        tried[k] = std::min(caps[k] + step, most);
        const CheckedSettings trial = settings.WithLimitsCappedAt(tried);
        lastFits = passes.SizeAt(trial) <= maxBytes;
        if (lastFits) {
          caps = std::move(tried);
          fitted = trial;
          grew = true;
        }
      }
    }
  }
  // The pass that fits is the last one made unless a later try was refused.
  if (!lastFits) passes.SizeAt(fitted);
  return fitted;
}

// Each pass counts the markup instead of writing it, so that neither time nor memory grows with
// a markup far over the budget (a template repeating {text} thousands of times); only the pass
// that fits is written, made again when another was made after it.
void AppendMarkupWithin(MarkupBuffer& out, std::string_view text, const CheckedSettings& settings,
                        const OutputFormat& format, std::size_t maxBytes, RandomSource& random,
                        LengthUnit unit) {
  RunPasses passes(text, format, unit, random);
  const CheckedSettings fitted = LimitsWithin(settings, maxBytes, passes, unit);
  if (passes.capped->limits() != fitted.limits()) passes.SizeAt(fitted);
  AppendMarkup(out, passes.runs, passes.capped->style(), format);
}

std::string MakeMarkupWithin(std::string_view text, const CheckedSettings& settings,
                             const OutputFormat& format, std::size_t maxBytes, RandomSource& random,
                             LengthUnit unit) {
  MarkupBuffer out;
  AppendMarkupWithin(out, text, settings, format, maxBytes, random, unit);
  return std::move(out.bytes());
}

}  // namespace tamrela
