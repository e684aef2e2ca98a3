#include "markup/coloring/looped_gradient.h"

#include <algorithm>
#include <stdexcept>

namespace tamrela {

namespace {

// Whether the gradient starts or ends on a band: its first or its last transition held in one
// colour over some way.
bool EndsOnABand(std::span<const GradientStop> stops, std::span<const StopPlace> places,
                 const Mixing& mixing) {
  const auto held = [&](std::size_t k) {
    return !(places[k] == places[k + 1]) && stops[k].rgb == stops[k + 1].rgb &&
           !TurnsFully(stops[k].rgb, mixing);
  };
  return held(0) || held(stops.size() - 2);
}

}  // namespace

std::size_t LoopLengthFor(std::size_t length, std::size_t frames) {
  if (length == 0 || frames == 0)
    throw std::invalid_argument("a loop needs a character and a frame");
  const std::size_t step = (length + frames - 1) / frames;
  return step * frames;
}

void AppendLoopedGradientSpans(std::vector<ColoredSpan>& spans, std::size_t length,
                               const LoopPhase& phase, std::span<const GradientStop> stops,
                               std::span<const StopPlace> places, std::span<const int> limits,
                               const Mixing& mixing) {
  if (stops.size() < 2 || places.size() != stops.size() || limits.size() + 1 != stops.size()) {
    throw std::invalid_argument(
        "a gradient takes two stops or more, a place each and a limit per transition");
  }
  if (length == 0) throw std::invalid_argument("a gradient needs a character");
  if (phase.loopLength == 0 || phase.offset >= phase.loopLength) {
    throw std::invalid_argument("the place on the loop is off it");
  }
  std::vector<GradientStop> closed(stops.begin(), stops.end());
  std::vector<StopPlace> closedPlaces;
  closedPlaces.reserve(closed.size() + 2);
  std::vector<int> closedLimits(limits.begin(), limits.end());
  const int largest = *std::max_element(limits.begin(), limits.end());
  if (EndsOnABand(stops, places, mixing)) {
    // Bands follow one another round the loop as a flag's stripes do: the stops keep their
    // places, the last colour is held to the loop's end, and the first follows it at once.
    closedPlaces.assign(places.begin(), places.end());
    closed.push_back(stops.back());
    closedPlaces.push_back({1, 1});
    closedLimits.push_back(largest);
  } else {
    const auto count = static_cast<std::int64_t>(stops.size());
    for (const StopPlace& place : places) {
      closedPlaces.push_back({place.numerator * (count - 1), place.denominator * count});
    }
  }
  closed.push_back(stops.front());
  closedPlaces.push_back({1, 1});
  closedLimits.push_back(largest);

  // The closing stop stands on character loopLength, which is character 0 again, so the loop
  // is made over one character more and that one never shown. Where the line passes the loop's
  // end it goes on from its start.
  const std::size_t loop = phase.loopLength;
  const std::size_t first = spans.size();
  for (std::size_t done = 0, at = phase.offset; done < length; at = 0) {
    const std::size_t take = std::min(length - done, loop - at);
    const std::size_t from = spans.size();
    AppendMultiStopGradientSpansIn(spans, loop + 1, at, at + take, closed, closedPlaces,
                                   closedLimits, mixing);
    // The stretch's spans moved to where it stands in the line, each joined to the one before it
    // where the two have one colour; written in place, so that a frame costs no copy of its spans.
    std::size_t kept = from;
    for (std::size_t k = from; k < spans.size(); ++k) {
      ColoredSpan span = spans[k];
      span.begin = span.begin - at + done;
      span.end = span.end - at + done;
      if (kept > first && spans[kept - 1].end == span.begin &&
          spans[kept - 1].color == span.color) {
        spans[kept - 1].end = span.end;
      } else {
        spans[kept++] = span;
      }
    }
    spans.resize(kept);
    done += take;
  }
}

}  // namespace tamrela
