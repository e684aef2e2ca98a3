#include "markup/gradient.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "markup/characters.h"
#include "markup/markup.h"
#include "markup/slots.h"

namespace tamrela {
namespace {

void CheckLimit(int limit, int maximum) {
  if (limit < 1 || limit > maximum) {
    throw std::invalid_argument("limit " + std::to_string(limit) + " is outside 1.." +
                                std::to_string(maximum));
  }
}

// Counts the characters and refuses a text too short for its mode.
TextCharacters CheckedCharacters(std::string_view text, int minimum) {
  TextCharacters characters(text);
  if (characters.size() < static_cast<std::size_t>(minimum)) throw TextTooShort(minimum);
  return characters;
}

void Append(std::vector<ColoredSpan>& spans, std::vector<ColoredSpan> more) {
  spans.insert(spans.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

int Step(int from, int to, int steps) {
  const int sign = from > to ? -1 : (to > from ? 1 : 0);
  return std::abs(from - to) / steps * sign;
}

}  // namespace

std::vector<ColoredSpan> GradientSegment(std::size_t begin, std::size_t length, ColorValue start,
                                         ColorValue end, int limit,
                                         const SystemColorResolver& resolve) {
  if (length < 3) throw std::invalid_argument("a gradient piece needs at least 3 characters");
  if (limit < 1) throw std::invalid_argument("limit must be at least 1");
  const Rgb from = ResolveColor(start, resolve);
  const Rgb to = ResolveColor(end, resolve);
  if (start == end) return {{RgbToHtmlCode(from), begin, begin + length}};

  // A piece at most one character longer than the limit gets a slot per character.
  std::size_t steps = length - 1;
  if (static_cast<std::size_t>(limit) < length - 1) steps = static_cast<std::size_t>(limit) - 1;
  if (steps == 0) steps = 1;  // limit 1 still runs from the start colour to exactly the end colour
  const int q = static_cast<int>(steps);
  const int stepRed = Step(from.red, to.red, q);
  const int stepGreen = Step(from.green, to.green, q);
  const int stepBlue = Step(from.blue, to.blue, q);

  const std::vector<std::size_t> starts = DistributeToSlots(length, q + 1);
  std::vector<ColoredSpan> spans;
  spans.reserve(static_cast<std::size_t>(q) + 1);
  for (int j = 0; j <= q; ++j) {
    // Truncated steps keep every channel between its two stops.
    const Rgb color{static_cast<std::uint8_t>(from.red + j * stepRed),
                    static_cast<std::uint8_t>(from.green + j * stepGreen),
                    static_cast<std::uint8_t>(from.blue + j * stepBlue)};
    const auto slot = static_cast<std::size_t>(j);
    spans.push_back({RgbToHtmlCode(color), begin + starts[slot], begin + starts[slot + 1]});
  }
  return spans;
}

std::string MakeTwoColorMarkup(std::string_view text, ColorValue start, ColorValue end, int limit,
                               const FontStyle& style, const SystemColorResolver& resolve) {
  CheckLimit(limit, 20);
  CheckFontStyle(style);
  const TextCharacters characters = CheckedCharacters(text, 1);
  const std::size_t length = characters.size();
  std::vector<ColoredSpan> spans;
  if (length == 1) {
    spans.push_back({ColorToHtmlCode(start, resolve), 0, 1});
  } else if (length == 2) {
    spans.push_back({ColorToHtmlCode(start, resolve), 0, 1});
    spans.push_back({ColorToHtmlCode(end, resolve), 1, 2});
  } else {
    spans = GradientSegment(0, length, start, end, limit, resolve);
  }
  return WriteStyledMarkup(characters, spans, style, false);
}

std::string MakeThreeColorMarkup(std::string_view text, const std::array<ColorValue, 3>& stops,
                                 const std::array<int, 2>& limits, const FontStyle& style,
                                 const SystemColorResolver& resolve) {
  for (const int limit : limits) CheckLimit(limit, 10);
  CheckFontStyle(style);
  const TextCharacters characters = CheckedCharacters(text, 6);
  const std::size_t length = characters.size();
  const std::size_t first = length / 2 + length % 2;
  std::vector<ColoredSpan> spans =
      GradientSegment(0, first, stops[0], stops[1], limits[0], resolve);
  Append(spans, GradientSegment(first, length - first, stops[1], stops[2], limits[1], resolve));
  return WriteStyledMarkup(characters, spans, style, false);
}

std::string MakeFourColorMarkup(std::string_view text, const std::array<ColorValue, 4>& stops,
                                const std::array<int, 3>& limits, const FontStyle& style,
                                RandomSource& random, const SystemColorResolver& resolve) {
  for (const int limit : limits) CheckLimit(limit, 6);
  CheckFontStyle(style);
  const TextCharacters characters = CheckedCharacters(text, 9);
  const std::size_t length = characters.size();
  const std::size_t third = length / 3;
  std::size_t first = third;
  std::size_t second = third;
  // The last piece never gets a leftover character.
  for (std::size_t leftover = length - 3 * third; leftover > 0; --leftover) {
    if (random.UniformBelow(2) == 0) {
      ++first;
    } else {
      ++second;
    }
  }
  std::vector<ColoredSpan> spans =
      GradientSegment(0, first, stops[0], stops[1], limits[0], resolve);
  Append(spans, GradientSegment(first, second, stops[1], stops[2], limits[1], resolve));
  Append(spans, GradientSegment(first + second, third, stops[2], stops[3], limits[2], resolve));
  return WriteStyledMarkup(characters, spans, style, false);
}

}  // namespace tamrela
