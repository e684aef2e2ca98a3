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

// The code nearest `color` in OKLab of those `allowed` takes, the lower of two as near; -1 where
// it takes none. Sixteen entries: a plain search is as quick as any.
template <typename Allowed>
int NearestGameColorWhere(const Rgb& color, Allowed allowed) {
  static const std::array<OkLab, 16> kLabs = [] {
    std::array<OkLab, 16> labs{};
    for (std::size_t k = 0; k < labs.size(); ++k) labs[k] = ToOkLab(kGameColors[k]);
    return labs;
  }();
  const OkLab lab = ToOkLab(color);
  int nearest = -1;
  double best = 0;
  for (int code = 0; code < 16; ++code) {
    if (!allowed(code)) continue;
    const double distance = DistanceSquared(lab, kLabs[static_cast<std::size_t>(code)]);
    if (nearest < 0 || distance < best) {
      best = distance;
      nearest = code;
    }
  }
  return nearest;
}

}  // namespace

Rgb GameColor(int code) {
  if (code < 0 || code > 15) throw std::out_of_range("no game colour " + std::to_string(code));
  return kGameColors[static_cast<std::size_t>(code)];
}

int NearestGameColor(const Rgb& color) {
  return NearestGameColorWhere(color, [](int) { return true; });
}

int NearestReadableGameColor(const Rgb& color, const ContrastFloor& floor) {
  const int nearest = NearestGameColor(color);
  if (Reads(kGameColors[static_cast<std::size_t>(nearest)], floor)) return nearest;
  const int readable = NearestGameColorWhere(color, [&floor](int code) {
    return Reads(kGameColors[static_cast<std::size_t>(code)], floor);
  });
  return readable >= 0 ? readable : nearest;
}

}  // namespace tamrela
