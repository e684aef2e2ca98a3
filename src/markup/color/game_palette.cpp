#include "markup/color/game_palette.h"

#include <array>
#include <stdexcept>
#include <string>

#include "markup/color/oklab.h"

namespace tamrela {
namespace {

constexpr std::array<Rgb, 16> kGameColors = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xFF, 0xAA, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace

Rgb GameColor(int code) {
  if (code < 0 || code > 15) throw std::out_of_range("no game colour " + std::to_string(code));
  return kGameColors[static_cast<std::size_t>(code)];
}

// Sixteen entries: a plain search is as quick as any.
int NearestGameColor(const Rgb& color) {
  static const std::array<OkLab, 16> kLabs = [] {
    std::array<OkLab, 16> labs{};
    for (std::size_t k = 0; k < labs.size(); ++k) labs[k] = ToOkLab(kGameColors[k]);
    return labs;
  }();
  const OkLab lab = ToOkLab(color);
  int nearest = 0;
  double best = DistanceSquared(lab, kLabs[0]);
  for (int code = 1; code < 16; ++code) {
    const double distance = DistanceSquared(lab, kLabs[static_cast<std::size_t>(code)]);
    if (distance < best) {
      best = distance;
      nearest = code;
    }
  }
  return nearest;
}

}  // namespace tamrela
