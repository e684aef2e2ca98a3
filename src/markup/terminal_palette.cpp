#include "markup/terminal_palette.h"

#include <array>
#include <stdexcept>
#include <string>

#include "markup/oklab.h"

namespace tamrela {
namespace {

constexpr std::array<Rgb, 16> kStandardColors = {{{0x00, 0x00, 0x00},
                                                  {0xCD, 0x00, 0x00},
                                                  {0x00, 0xCD, 0x00},
                                                  {0xCD, 0xCD, 0x00},
                                                  {0x00, 0x00, 0xEE},
                                                  {0xCD, 0x00, 0xCD},
                                                  {0x00, 0xCD, 0xCD},
                                                  {0xE5, 0xE5, 0xE5},
                                                  {0x7F, 0x7F, 0x7F},
                                                  {0xFF, 0x00, 0x00},
                                                  {0x00, 0xFF, 0x00},
                                                  {0xFF, 0xFF, 0x00},
                                                  {0x5C, 0x5C, 0xFF},
                                                  {0xFF, 0x00, 0xFF},
                                                  {0x00, 0xFF, 0xFF},
                                                  {0xFF, 0xFF, 0xFF}}};

constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The palette in OKLab, worked out once: a constant table, as pow and cbrt cannot run at
// compile time.
const std::array<OkLab, 256>& PaletteInOkLab() {
  static const std::array<OkLab, 256> palette = [] {
    std::array<OkLab, 256> lab{};
    for (int index = 0; index < 256; ++index) {
      lab[static_cast<std::size_t>(index)] = ToOkLab(PaletteColor(index));
    }
    return lab;
  }();
  return palette;
}

int NearestIn(const Rgb& color, int first, int end) {
  const OkLab lab = ToOkLab(color);
  const std::array<OkLab, 256>& palette = PaletteInOkLab();
  int nearest = first;
  double best = DistanceSquared(lab, palette[static_cast<std::size_t>(first)]);
  for (int index = first + 1; index < end; ++index) {
    const double distance = DistanceSquared(lab, palette[static_cast<std::size_t>(index)]);
    if (distance < best) {
      best = distance;
      nearest = index;
    }
  }
  return nearest;
}

}  // namespace

Rgb PaletteColor(int index) {
  if (index < 0 || index > 255) {
    throw std::out_of_range("no palette entry " + std::to_string(index));
  }
  if (index < 16) return kStandardColors[static_cast<std::size_t>(index)];
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)],
          kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

int Nearest256(const Rgb& color) {
  return NearestIn(color, 16, 256);
}

int Nearest16(const Rgb& color) {
  return NearestIn(color, 0, 16);
}

}  // namespace tamrela
