#include "markup/size_budget.h"

#include <algorithm>
#include <string>
#include <vector>

#include "markup/repeatable_random.h"

namespace tamrela {

MarkupTooLong::MarkupTooLong(std::size_t needed, std::size_t budget)
    : std::length_error("markup needs at least " + std::to_string(needed) + " bytes, more than " +
                        std::to_string(budget)),
      needed_(needed) {}

namespace {

// The size of the runs' markup, counted without being held.
std::size_t MarkupSize(std::span<const ColoredRun> runs, const FontStyle& style,
                       const OutputFormat& format) {
  std::size_t count = 0;
  MarkupBuffer counter = MarkupBuffer::Counting(count);
  AppendMarkup(counter, runs, style, format);
  return count + counter.bytes().size();
}

}  // namespace

// Each pass counts the markup instead of writing it, so that neither time nor memory grows with
// a markup far over the budget (a template repeating {text} thousands of times); only the pass
// that fits is written.
void AppendMarkupWithin(MarkupBuffer& out, std::string_view text, const CheckedSettings& settings,
                        const OutputFormat& format, std::size_t maxBytes, RandomSource& random) {
  RepeatableRandom draws(random);
  const std::vector<int>& limits = settings.limits();
  const int largest = limits.empty() ? 1 : *std::max_element(limits.begin(), limits.end());
  RunMaker runMaker;
  for (int cap = largest;; --cap) {
    draws.Rewind();
    const CheckedSettings capped = settings.WithLimitsCappedAt(cap);
    const std::span<const ColoredRun> runs = runMaker.Make(text, capped, draws);
    const std::size_t size = MarkupSize(runs, capped.style(), format);
    if (size <= maxBytes) return AppendMarkup(out, runs, capped.style(), format);
    if (cap <= 1) throw MarkupTooLong(size, maxBytes);
  }
}

std::string MakeMarkupWithin(std::string_view text, const CheckedSettings& settings,
                             const OutputFormat& format, std::size_t maxBytes,
                             RandomSource& random) {
  MarkupBuffer out;
  AppendMarkupWithin(out, text, settings, format, maxBytes, random);
  return std::move(out.bytes());
}

}  // namespace tamrela
