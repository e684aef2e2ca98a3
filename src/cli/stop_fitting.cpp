#include "cli/stop_fitting.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "markup/coloring/fitted_stops.h"
#include "markup/text/characters.h"

namespace tamrela::cli {
namespace {

// A position in percent to a hundredth, without trailing zeros: "37.5%".
std::string Percent(double percent) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.2f", std::round(percent * 100) / 100);
  std::string text = digits;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text + "%";
}

}  // namespace

std::string FittedStops(const MarkupRead& read, int mostStops) {
  // The colour of each character: that of its first code point.
  const TextCharacters characters(read.text);
  std::vector<std::size_t> positions(characters.size() + 1);
  for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
  const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
  std::vector<std::optional<Rgb>> colors(characters.size());
  std::size_t run = 0;
  for (std::size_t k = 0; k < characters.size(); ++k) {
    while (run < read.runs.size() && read.runs[run].end <= offsets[k]) ++run;
    if (run < read.runs.size()) colors[k] = read.runs[run].color;
  }
  const std::vector<FittedStop> stops =
      FitStops(colors, static_cast<std::size_t>(std::max(mostStops, 1)));
  std::string list;
  // One colour all through: a gradient from it to itself.
  if (stops.size() == 1)
    return '#' + RgbToHtmlCode(stops[0].color) + ",#" + RgbToHtmlCode(stops[0].color);
  const double last = characters.size() > 1 ? static_cast<double>(characters.size() - 1) : 1;
  const auto percent = [&](std::size_t s) {
    return 100.0 * static_cast<double>(stops[s].character) / last;
  };
  for (std::size_t s = 0; s < stops.size(); ++s) {
    if (s > 0) list += ',';
    list += '#' + RgbToHtmlCode(stops[s].color);
    // Two stops of one colour are a band, written as CSS writes one: the colour and both places.
    if (s + 1 < stops.size() && stops[s + 1].color == stops[s].color) {
      list += ' ' + Percent(percent(s)) + ' ' + Percent(percent(s + 1));
      ++s;
      continue;
    }
    // Without positions the first stop stands at 0%, the last at 100%, the rest evenly between.
    const double even = stops.size() > 1
                            ? 100.0 * static_cast<double>(s) / static_cast<double>(stops.size() - 1)
                            : 0;
    if (std::abs(percent(s) - even) > 0.005) list += ' ' + Percent(percent(s));
  }
  return list;
}

}  // namespace tamrela::cli
