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

std::string MakeMarkupWithin(const MarkupRequest& request, const OutputFormat& format,
                             std::size_t maxBytes, RandomSource& random) {
  RepeatableRandom draws(random);
  MarkupRequest capped = request;
  const int largest =
      request.limits.empty() ? 1 : *std::max_element(request.limits.begin(), request.limits.end());
  MarkupBuffer markup;
  for (int cap = largest;; --cap) {
    for (std::size_t k = 0; k < capped.limits.size(); ++k) {
      capped.limits[k] = std::min(request.limits[k], cap);
    }
    draws.Rewind();
    const std::vector<ColoredRun> runs = MakeColoredRuns(capped, draws);
    markup.bytes().clear();
    AppendMarkup(markup, runs, capped.style, format);
    if (markup.bytes().size() <= maxBytes) return std::move(markup.bytes());
    if (cap <= 1) throw MarkupTooLong(markup.bytes().size(), maxBytes);
  }
}

}  // namespace tamrela
