#pragma once

// The gradient mode: a gradient through any number of stops, every character its own colour.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/coloring/gradient.h"

namespace tamrela {

// Where a stop stands: the fraction numerator / denominator (0..1) of the way from the first
// character to the last. Exact, so that a stop lands on the same character on every machine.
struct StopPlace {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  // The same place, whatever the fraction's denominator.
  friend bool operator==(const StopPlace& a, const StopPlace& b) {
    return a.numerator * b.denominator == b.numerator * a.denominator;
  }
};

// The places of `stops` stops given the percentages `positions` (0..100, to a hundredth; none
// where left out; empty for none at all), by CSS's rules: the first stop defaults to 0%, the last
// to 100%, a position below an earlier one is raised to it, and the stops left out are spread
// evenly between their placed neighbours. Throws std::invalid_argument for a position out of
// range or a count that does not match.
std::vector<StopPlace> PlacesOfStops(std::span<const std::optional<double>> positions,
                                     std::size_t stops);

// The character, of `length` (1 or more), on which a stop at `place` stands: the nearest to its
// place, a tie going to the later one.
std::size_t CharacterAt(const StopPlace& place, std::size_t length);

// The character each stop stands on over `length` (1 or more) characters. A stop stands on its
// nearest character (CharacterAt), except where stops share a place: there they make a hard edge,
// before the first character at or past the place, so that a band held between two places takes
// its share of whole characters as a flag's stripe does. The characters before the edge take the
// stops before it, the first of the stops at the place standing on the last of them; the
// characters from the edge on take the stops after it, the last of the stops at the place
// standing on the edge's first. No stop stands before an earlier one.
std::vector<std::size_t> StopCharacters(std::span<const StopPlace> places, std::size_t length);

// Whether a transition shows colours of its own between its stops, so that a limit on its
// colours can change it: not one whose stops share a place (a hard edge), nor one held in a
// colour (equal stops the blend does not turn round).
bool TransitionShowsColors(const GradientStop& from, const GradientStop& to,
                           const StopPlace& fromPlace, const StopPlace& toPlace,
                           const Mixing& mixing = {});

// The most colours one transition can show over `length` characters: a larger limit caps nothing.
int MostColorsOfATransition(std::size_t length, std::span<const StopPlace> places);

// The spans of a gradient through two or more stops over `length` (1 or more) characters,
// appended to `spans`. Each stop stands on its character (StopCharacters) and shows its own colour
// there; a character between two stops takes the blend's mix at its place between them, rounded
// to the nearest. A limit N splits a transition's characters into at most N even groups (a limit
// of 1 counting as 2, so that both stops are still shown), each one colour, evenly spaced from
// the one stop's colour to the other's; equal stops give one colour unless the blend turns a full
// circle between them. Before the first stop and after the last the colour is
// flat; where several stops stand on one character it shows the last of them, but the first
// character always shows the first stop.
void AppendMultiStopGradientSpans(std::vector<ColoredSpan>& spans, std::size_t length,
                                  std::span<const GradientStop> stops,
                                  std::span<const StopPlace> places, std::span<const int> limits,
                                  const Mixing& mixing = {});

// The spans of the same gradient that reach into characters `from` up to `to`, cut to them and
// appended to `spans`: exactly those of AppendMultiStopGradientSpans over the whole, so that a
// long text can be coloured a stretch at a time without a span for every character of it.
void AppendMultiStopGradientSpansIn(std::vector<ColoredSpan>& spans, std::size_t length,
                                    std::size_t from, std::size_t to,
                                    std::span<const GradientStop> stops,
                                    std::span<const StopPlace> places, std::span<const int> limits,
                                    const Mixing& mixing = {});

}  // namespace tamrela
