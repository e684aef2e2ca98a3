#include "markup/coloring/fitted_stops.h"

#include <algorithm>
#include <cmath>

#include "markup/color/oklab.h"

namespace tamrela {
namespace {

// The rgb blend's colour at `t` from `from` to `to`, each channel rounded to the nearest.
Rgb MixRgb(const Rgb& from, const Rgb& to, double t) {
  const auto channel = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + t * (b - a)));
  };
  return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

}  // namespace

std::vector<FittedStop> FitStops(std::span<const std::optional<Rgb>> colors,
                                 std::size_t mostStops) {
  std::vector<std::size_t> colored;
  for (std::size_t k = 0; k < colors.size(); ++k) {
    if (colors[k]) colored.push_back(k);
  }
  std::vector<FittedStop> stops;
  if (colored.empty()) return stops;
  stops.push_back({*colors[colored.front()], colored.front()});
  if (colored.size() == 1 || mostStops < 2) return stops;
  stops.push_back({*colors[colored.back()], colored.back()});
  const double bound = kFittedStopsDeltaE * kFittedStopsDeltaE;
  std::vector<OkLab> lab(colors.size());
  for (const std::size_t k : colored) lab[k] = ToOkLab(*colors[k]);
  while (stops.size() < mostStops) {
    double worst = bound;
    std::size_t worstAt = 0;
    for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
      const FittedStop& from = stops[s];
      const FittedStop& to = stops[s + 1];
      for (std::size_t k = from.character + 1; k < to.character; ++k) {
        if (!colors[k]) continue;
        const double t = static_cast<double>(k - from.character) /
                         static_cast<double>(to.character - from.character);
        const double miss = DistanceSquared(ToOkLab(MixRgb(from.color, to.color, t)), lab[k]);
        if (miss > worst) {
          worst = miss;
          worstAt = k;
        }
      }
    }
    if (worstAt == 0) break;
    const auto place = std::ranges::find_if(
        stops, [worstAt](const FittedStop& stop) { return stop.character > worstAt; });
    stops.insert(place, {*colors[worstAt], worstAt});
  }
  return stops;
}

}  // namespace tamrela
