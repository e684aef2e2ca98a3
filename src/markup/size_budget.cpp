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

void AppendMarkupWithin(MarkupBuffer& out, std::string_view text, const CheckedSettings& settings,
                        const OutputFormat& format, std::size_t maxBytes, RandomSource& random) {
  RepeatableRandom draws(random);
  const std::vector<int>& limits = settings.limits();
  const int largest = limits.empty() ? 1 : *std::max_element(limits.begin(), limits.end());
  const std::size_t start = out.bytes().size();
  for (int cap = largest;; --cap) {
    draws.Rewind();
    const CheckedSettings capped = settings.WithLimitsCappedAt(cap);
    out.bytes().resize(start);
    AppendMarkup(out, MakeColoredRuns(text, capped, draws), capped.style(), format);
    const std::size_t size = out.bytes().size() - start;
    if (size <= maxBytes) return;
    if (cap <= 1) {
      out.bytes().resize(start);
      throw MarkupTooLong(size, maxBytes);
    }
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
