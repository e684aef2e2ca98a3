#include "markup/coloring/multi_stop_gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "markup/color/color_mix.h"

namespace tamrela {
namespace {

// Positions are kept in hundredths of a percent, so that the whole way is this many.
constexpr std::int64_t kWhole = 10000;

std::string Percent(double position) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", position);
  return text;
}

// Each position in hundredths of a percent, first and last defaulted and none below an earlier.
std::vector<std::optional<std::int64_t>> PlacedHundredths(
    std::span<const std::optional<double>> positions, std::size_t stops) {
  std::vector<std::optional<std::int64_t>> placed(stops);
  if (!positions.empty() && positions.size() != stops) {
    throw std::invalid_argument(std::to_string(positions.size()) + " positions for " +
                                std::to_string(stops) + " colours");
  }
  for (std::size_t k = 0; k < positions.size(); ++k) {
    if (!positions[k]) continue;
    if (!(*positions[k] >= 0 && *positions[k] <= 100)) {
      throw std::invalid_argument("position " + Percent(*positions[k]) +
                                  " is out of range 0%..100%");
    }
    placed[k] = std::llround(*positions[k] * 100);
  }
  if (stops == 0) return placed;
  placed.front() = placed.front().value_or(0);
  placed.back() = placed.back().value_or(kWhole);
  std::int64_t highest = 0;
  for (auto& position : placed) {
    if (position) highest = *position = std::max(*position, highest);
  }
  return placed;
}

// Where the spans go: those reaching into the characters `from` up to `to` are kept, cut to them,
// so that a long text's gradient can be made a stretch at a time and still cut exactly as when
// it is made whole. A span joins the one before it (from `keep` on) when it goes on in its colour.
struct SpanSink {
  std::vector<ColoredSpan>& spans;
  std::size_t keep;
  std::size_t from;
  std::size_t to;

  void Append(const ColoredSpan& span, bool mayJoin) {
    const std::size_t begin = std::max(span.begin, from);
    const std::size_t end = std::min(span.end, to);
    if (begin >= end) return;
    if (mayJoin && spans.size() > keep && spans.back().end == begin &&
        spans.back().color == span.color) {
      spans.back().end = end;
    } else {
      spans.push_back({span.color, begin, end});
    }
  }
};

// One transition: its stops, the characters they stand on, and the groups it is split into.
struct Transition {
  const GradientStop& from;
  const GradientStop& to;
  std::size_t first;   // the character of `from`
  std::size_t last;    // the character of `to`, after `first`
  std::size_t groups;  // 2 or more, at most last - first + 1
  Mixing mixing;
};

// Each channel a fraction `g` / `steps` of the way, rounded to the nearest, a half upwards.
Rgb RgbMix(const Rgb& from, const Rgb& to, std::uint64_t g, std::uint64_t steps) {
  const auto channel = [g, steps](std::uint64_t x, std::uint64_t y) {
    return static_cast<std::uint8_t>((2 * (x * (steps - g) + y * g) + steps) / (2 * steps));
  };
  return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

Rgb GroupColor(const Transition& t, std::size_t g) {
  const std::size_t steps = t.groups - 1;
  if (g == 0) return t.from.rgb;
  if (g == steps) return t.to.rgb;  // exact, whatever the blend's rounding
  if (!MixesInOwnSteps(t.mixing.blend)) {
    return MixColors(t.from.rgb, t.to.rgb, static_cast<double>(g) / static_cast<double>(steps),
                     t.mixing);
  }
  return RgbMix(t.from.rgb, t.to.rgb, g, steps);
}

// Characters `begin` up to `end` of a transition, a span per group; only the first may join the
// span before it. The groups before the sink's range are stepped over.
void AppendTransition(SpanSink& sink, const Transition& t, std::size_t begin, std::size_t end,
                      bool joinHead) {
  if (t.from.rgb == t.to.rgb && !TurnsFully(t.from.rgb, t.mixing))
    return sink.Append({t.from.rgb, begin, end}, joinHead);
  const std::size_t count = t.last - t.first + 1;
  const std::size_t stop = std::min(end, sink.to);
  for (std::size_t at = std::max(begin, std::min(sink.from, end)); at < stop;) {
    // Where every character is a group of its own, as the uncapped gradient has it, no division
    // is needed to find its group.
    const bool single = t.groups == count;
    const std::size_t g = single ? at - t.first : (at - t.first) * t.groups / count;
    const std::size_t groupEnd =
        single ? at + 1 : t.first + ((g + 1) * count + t.groups - 1) / t.groups;
    const std::size_t spanEnd = std::min(groupEnd, end);
    sink.Append({GroupColor(t, g), at, spanEnd}, joinHead && at == begin);
    at = spanEnd;
  }
}

// StopCharacters into `characters`, one a place.
void FillStopCharacters(std::span<const StopPlace> places, std::size_t length,
                        std::span<std::size_t> characters) {
  const std::uint64_t last = length == 0 ? 0 : length - 1;
  for (std::size_t k = 0; k < places.size(); ++k) {
    const bool sharesWithNext = k + 1 < places.size() && places[k + 1] == places[k];
    const bool sharesWithLast = k > 0 && places[k - 1] == places[k];
    std::size_t at = CharacterAt(places[k], length);
    if (sharesWithNext || sharesWithLast) {
      // The edge: the first character at or past the place, a character on it after the edge.
      const auto numerator = static_cast<std::uint64_t>(places[k].numerator);
      const auto denominator = static_cast<std::uint64_t>(places[k].denominator);
      const auto edge =
          static_cast<std::size_t>((numerator * last + denominator - 1) / denominator);
      at = sharesWithLast || edge == 0 ? edge : edge - 1;
    }
    characters[k] = k > 0 ? std::max(at, characters[k - 1]) : at;
  }
}

// The stops' characters, held in place for as many stops as the gradient mode takes and a loop
// adds, so that colouring a line allocates nothing for them.
class StopCharacterList {
 public:
  StopCharacterList(std::span<const StopPlace> places, std::size_t length) {
    std::span<std::size_t> into(held_.data(), places.size());
    if (places.size() > held_.size()) {
      more_.resize(places.size());
      into = more_;
    }
    FillStopCharacters(places, length, into);
    characters_ = into;
  }
  // The characters point into the list itself.
  StopCharacterList(const StopCharacterList&) = delete;
  StopCharacterList& operator=(const StopCharacterList&) = delete;
  std::size_t operator[](std::size_t k) const { return characters_[k]; }

 private:
  std::array<std::size_t, 40> held_{};
  std::vector<std::size_t> more_;
  std::span<const std::size_t> characters_;
};

std::size_t GroupsOf(std::size_t first, std::size_t last, int limit) {
  const auto cap = static_cast<std::size_t>(std::max(limit, 2));
  return std::min(cap, last - first + 1);
}

}  // namespace

std::vector<StopPlace> PlacesOfStops(std::span<const std::optional<double>> positions,
                                     std::size_t stops) {
  const std::vector<std::optional<std::int64_t>> placed = PlacedHundredths(positions, stops);
  std::vector<StopPlace> places(stops);
  for (std::size_t before = 0; before + 1 < stops;) {
    std::size_t after = before + 1;
    while (!placed[after]) ++after;
    // The stops left out between two placed ones are spread evenly between them.
    const auto gaps = static_cast<std::int64_t>(after - before);
    for (std::size_t k = before; k <= after; ++k) {
      const auto steps = static_cast<std::int64_t>(k - before);
      places[k] = {*placed[before] * gaps + (*placed[after] - *placed[before]) * steps,
                   kWhole * gaps};
    }
    before = after;
  }
  if (stops == 1) places[0] = {*placed[0], kWhole};
  return places;
}

std::vector<std::size_t> StopCharacters(std::span<const StopPlace> places, std::size_t length) {
  std::vector<std::size_t> characters(places.size());
  FillStopCharacters(places, length, characters);
  return characters;
}

bool TransitionShowsColors(const GradientStop& from, const GradientStop& to,
                           const StopPlace& fromPlace, const StopPlace& toPlace,
                           const Mixing& mixing) {
  if (fromPlace == toPlace) return false;
  return !(from.rgb == to.rgb) || TurnsFully(from.rgb, mixing);
}

std::size_t CharacterAt(const StopPlace& place, std::size_t length) {
  const auto numerator = static_cast<std::uint64_t>(place.numerator);
  const auto denominator = static_cast<std::uint64_t>(place.denominator);
  const std::uint64_t last = length == 0 ? 0 : length - 1;
  return static_cast<std::size_t>((2 * numerator * last + denominator) / (2 * denominator));
}

int MostColorsOfATransition(std::size_t length, std::span<const StopPlace> places) {
  std::size_t most = 1;
  const StopCharacterList characters(places, length);
  for (std::size_t k = 0; k + 1 < places.size(); ++k) {
    most = std::max(most, characters[k + 1] - characters[k] + 1);
  }
  return static_cast<int>(std::min<std::size_t>(most, std::numeric_limits<int>::max()));
}

void AppendMultiStopGradientSpans(std::vector<ColoredSpan>& spans, std::size_t length,
                                  std::span<const GradientStop> stops,
                                  std::span<const StopPlace> places, std::span<const int> limits,
                                  const Mixing& mixing) {
  AppendMultiStopGradientSpansIn(spans, length, 0, length, stops, places, limits, mixing);
}

void AppendMultiStopGradientSpansIn(std::vector<ColoredSpan>& spans, std::size_t length,
                                    std::size_t from, std::size_t to,
                                    std::span<const GradientStop> stops,
                                    std::span<const StopPlace> places, std::span<const int> limits,
                                    const Mixing& mixing) {
  if (stops.size() < 2 || places.size() != stops.size() || limits.size() + 1 != stops.size()) {
    throw std::invalid_argument(
        "a gradient takes two stops or more, a place each and a limit "
        "per transition");
  }
  if (length == 0) throw std::invalid_argument("a gradient needs a character");
  SpanSink sink{spans, spans.size(), from, std::min(to, length)};
  const StopCharacterList characters(places, length);
  // Before the first stop the colour is flat; the first character shows the first stop even
  // when later stops stand on it too.
  std::size_t at = characters[0];
  if (at == 0 && characters[1] == 0) at = 1;
  sink.Append({stops[0].rgb, 0, at}, true);
  bool joinHead = true;
  const std::size_t lastStop = stops.size() - 1;
  for (std::size_t k = 0; k < lastStop && at < sink.to; ++k) {
    const std::size_t first = characters[k];
    const std::size_t last = characters[k + 1];
    if (first == last) continue;
    // A stop's character starts the transition after it; the last stop's ends the last one.
    const std::size_t end = k + 1 == lastStop ? last + 1 : last;
    const Transition t{stops[k], stops[k + 1], first, last, GroupsOf(first, last, limits[k]),
                       mixing};
    AppendTransition(sink, t, std::max(at, first), end, joinHead);
    joinHead = false;
    at = end;
  }
  sink.Append({stops[lastStop].rgb, at, length}, true);
}

}  // namespace tamrela
