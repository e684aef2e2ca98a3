/*
 * Colours a range of character positions between neighbouring stops, giving spans rather than
 * markup. GradientSpans cuts the length into one to three pieces and hands each to GradientSegment
 * with a running start, so the spans come out in text order.
 */
#include "markup/gradient.h"

#include <cstdlib>
#include <stdexcept>

#include "markup/slots.h"

namespace tamrela {
namespace {

int Step(int from, int to, int steps) {
  const int sign = from > to ? -1 : (to > from ? 1 : 0);
  // The division drops the remainder, so the last colour can fall short of the end stop: 0 to 255
  // in 4 steps gives 63 a step and ends at 252. `steps` must not be zero.
  return std::abs(from - to) / steps * sign;
}

// The characters of each piece, in order.
std::vector<std::size_t> PieceLengths(std::size_t length, std::size_t pieces,
                                      RandomSource& random) {
  if (pieces == 3) {
    const std::size_t third = length / 3;
    std::vector<std::size_t> lengths(3, third);
    // The last piece never gets a leftover character.
    for (std::size_t leftover = length - 3 * third; leftover > 0; --leftover) {
      // With 11 characters each piece has 3 and two draws follow, giving 5, 3, 3 or 4, 4, 3 or 3,
      // 5, 3.
      ++lengths[random.UniformBelow(2) == 0 ? 0 : 1];
    }
    return lengths;
  }
  if (pieces == 2) return {length - length / 2, length / 2};
  if (pieces == 1) return {length};
  throw std::invalid_argument("a gradient has one, two or three transitions");
}

}  // namespace

std::vector<ColoredSpan> GradientSegment(std::size_t begin, std::size_t length,
                                         const GradientStop& start, const GradientStop& end,
                                         int limit) {
  if (length == 0) throw std::invalid_argument("a gradient piece needs a character");
  // A limit of 0 would wrap round when 1 is taken from it as a std::size_t below.
  if (limit < 1) throw std::invalid_argument("limit must be at least 1");
  if (length == 1) return {{start.rgb, begin, begin + 1}};
  if (length == 2) return {{start.rgb, begin, begin + 1}, {end.rgb, begin + 1, begin + 2}};
  // `given` decides here, not `rgb`: stops that differ only in `given` still go through the slots,
  // with steps of zero.
  if (start.given == end.given) return {{start.rgb, begin, begin + length}};

  // A piece at most one character longer than the limit gets a slot per character.
  std::size_t steps = length - 1;
  // Steps are one fewer than colours: 10 characters with limit 5 take 4 steps and 5 slots, while 6
  // characters with limit 5 keep 5 steps and get 6 slots.
  if (static_cast<std::size_t>(limit) < length - 1) steps = static_cast<std::size_t>(limit) - 1;
  if (steps == 0) steps = 1;  // limit 1 still runs from the start colour to exactly the end colour
  const int q = static_cast<int>(steps);
  const Rgb& from = start.rgb;
  const Rgb& to = end.rgb;
  const int stepRed = Step(from.red, to.red, q);
  const int stepGreen = Step(from.green, to.green, q);
  const int stepBlue = Step(from.blue, to.blue, q);

  // The loop reads starts[slot + 1] for the last slot too, so this must hold q + 2 positions, the
  // last being the end of the piece.
  const std::vector<std::size_t> starts = DistributeToSlots(length, q + 1);
  std::vector<ColoredSpan> spans;
  spans.reserve(static_cast<std::size_t>(q) + 1);
  for (int j = 0; j <= q; ++j) {
    // Truncated steps keep every channel between its two stops.
    const Rgb color{static_cast<std::uint8_t>(from.red + j * stepRed),
                    static_cast<std::uint8_t>(from.green + j * stepGreen),
                    static_cast<std::uint8_t>(from.blue + j * stepBlue)};
    const auto slot = static_cast<std::size_t>(j);
    spans.push_back({color, begin + starts[slot], begin + starts[slot + 1]});
  }
  return spans;
}

std::vector<ColoredSpan> GradientSpans(std::size_t length, std::span<const GradientStop> stops,
                                       std::span<const int> limits, RandomSource& random) {
  // This keeps stops[k + 1] and limits[k] in range in the loop below.
  if (stops.size() != limits.size() + 1) {
    throw std::invalid_argument("a gradient takes one limit per pair of neighbouring stops");
  }
  // Only three pieces draw from `random`. A length too short to fill every piece leaves one empty,
  // which GradientSegment refuses by throwing.
  const std::vector<std::size_t> lengths = PieceLengths(length, limits.size(), random);
  std::vector<ColoredSpan> spans;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    const std::vector<ColoredSpan> piece =
        GradientSegment(begin, lengths[k], stops[k], stops[k + 1], limits[k]);
    spans.insert(spans.end(), piece.begin(), piece.end());
    begin += lengths[k];
  }
  return spans;
}

}  // namespace tamrela
