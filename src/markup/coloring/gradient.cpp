#include "markup/coloring/gradient.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "markup/coloring/slots.h"

namespace tamrela {
namespace {

int Step(int from, int to, int steps) {
  const int sign = from > to ? -1 : (to > from ? 1 : 0);
  return std::abs(from - to) / steps * sign;
}

// The characters of each piece, in order: the first `count` entries.
struct PieceLengths {
  std::array<std::size_t, 3> lengths{};
  std::size_t count = 0;
};

PieceLengths LengthsOfPieces(std::size_t length, std::size_t pieces, RandomSource& random) {
  if (pieces == 3) {
    const std::size_t third = length / 3;
    // The last piece never gets a leftover character. Counted apart, not in the array: an
    // increment of one element between stores of the whole stalls the load that follows.
    std::size_t first = third;
    std::size_t second = third;
    for (std::size_t leftover = length - 3 * third; leftover > 0; --leftover) {
      ++(random.UniformBelow(2) == 0 ? first : second);
    }
    return {{first, second, third}, 3};
  }
  if (pieces == 2) return {{length - length / 2, length / 2, 0}, 2};
  if (pieces == 1) return {{length, 0, 0}, 1};
  throw std::invalid_argument("a gradient has one, two or three transitions");
}

// The q + 1 slots of a piece, slot j starting at character startOf(j) of the piece, coloured from
// `from` to `to` in whole steps of each channel.
template <typename StartOf>
void AppendRgbSlots(std::vector<ColoredSpan>& spans, StartOf startOf, std::size_t begin, int q,
                    const Rgb& from, const Rgb& to) {
  const int stepRed = Step(from.red, to.red, q);
  const int stepGreen = Step(from.green, to.green, q);
  const int stepBlue = Step(from.blue, to.blue, q);
  // Grown once and filled in place: a push of each slot is a call and a check of room.
  const std::size_t first = spans.size();
  spans.resize(first + static_cast<std::size_t>(q) + 1);
  for (int j = 0; j <= q; ++j) {
    // Truncated steps keep every channel between its two stops.
    const Rgb color{static_cast<std::uint8_t>(from.red + j * stepRed),
                    static_cast<std::uint8_t>(from.green + j * stepGreen),
                    static_cast<std::uint8_t>(from.blue + j * stepBlue)};
    const auto slot = static_cast<std::size_t>(j);
    spans[first + slot] = {color, begin + startOf(slot), begin + startOf(slot + 1)};
  }
}

// The same slots mixed evenly in one of the other blends.
template <typename StartOf>
void AppendMixedSlots(std::vector<ColoredSpan>& spans, StartOf startOf, std::size_t begin, int q,
                      const Rgb& start, const Rgb& end, const Mixing& mixing) {
  for (int j = 0; j <= q; ++j) {
    const auto slot = static_cast<std::size_t>(j);
    spans.push_back({MixColors(start, end, static_cast<double>(j) / q, mixing),
                     begin + startOf(slot), begin + startOf(slot + 1)});
  }
}

template <typename StartOf>
void AppendSlots(std::vector<ColoredSpan>& spans, StartOf startOf, std::size_t begin, int q,
                 const Rgb& start, const Rgb& end, const Mixing& mixing) {
  if (!MixesInOwnSteps(mixing.blend))
    return AppendMixedSlots(spans, startOf, begin, q, start, end, mixing);
  AppendRgbSlots(spans, startOf, begin, q, start, end);
}

}  // namespace

std::vector<ColoredSpan> GradientSegment(std::size_t begin, std::size_t length,
                                         const GradientStop& start, const GradientStop& end,
                                         int limit, const Mixing& mixing) {
  std::vector<ColoredSpan> spans;
  std::vector<std::size_t> starts;
  AppendGradientSegment(spans, starts, begin, length, start, end, limit, mixing);
  return spans;
}

void AppendGradientSegment(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                           std::size_t begin, std::size_t length, const GradientStop& start,
                           const GradientStop& end, int limit, const Mixing& mixing) {
  if (length == 0) throw std::invalid_argument("a gradient piece needs a character");
  if (limit < 1) throw std::invalid_argument("limit must be at least 1");
  if (length == 1) {
    spans.push_back({start.rgb, begin, begin + 1});
    return;
  }
  if (length == 2) {
    spans.push_back({start.rgb, begin, begin + 1});
    spans.push_back({end.rgb, begin + 1, begin + 2});
    return;
  }
  if (start.given == end.given && !TurnsFully(start.rgb, mixing)) {
    spans.push_back({start.rgb, begin, begin + length});
    return;
  }

  // A piece at most one character longer than the limit gets a slot per character.
  std::size_t steps = length - 1;
  if (static_cast<std::size_t>(limit) < length - 1) steps = static_cast<std::size_t>(limit) - 1;
  if (steps == 0) steps = 1;  // limit 1 still runs from the start colour to exactly the end colour
  const int q = static_cast<int>(steps);
  if (steps + 1 == length) {
    // A slot per character, as DistributeToSlots would find: the short pieces of most lines.
    const auto itself = [](std::size_t slot) { return slot; };
    return AppendSlots(spans, itself, begin, q, start.rgb, end.rgb, mixing);
  }
  DistributeToSlots(length, q + 1, starts);
  const auto startOf = [&starts](std::size_t slot) { return starts[slot]; };
  AppendSlots(spans, startOf, begin, q, start.rgb, end.rgb, mixing);
}

void AppendGradientSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                         std::size_t length, std::span<const GradientStop> stops,
                         std::span<const int> limits, RandomSource& random, const Mixing& mixing) {
  if (stops.size() != limits.size() + 1) {
    throw std::invalid_argument("a gradient takes one limit per pair of neighbouring stops");
  }
  const PieceLengths pieces = LengthsOfPieces(length, limits.size(), random);
  std::size_t begin = 0;
  for (std::size_t k = 0; k < pieces.count; ++k) {
    AppendGradientSegment(spans, starts, begin, pieces.lengths[k], stops[k], stops[k + 1],
                          limits[k], mixing);
    begin += pieces.lengths[k];
  }
}

}  // namespace tamrela
