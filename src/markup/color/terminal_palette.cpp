#include "markup/color/terminal_palette.h"

#include <array>
#include <stdexcept>
#include <string>

#include "markup/color/nearest_entry.h"
#include "markup/color/oklab.h"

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
  static const NearestEntrySearch kSearch(16, 256, PaletteColor);
  return kSearch.Nearest(color);
}

int Nearest16(const Rgb& color) {
  static const NearestEntrySearch kSearch(0, 16, PaletteColor);
  return kSearch.Nearest(color);
}

int Nearest8(const Rgb& color) {
  static const NearestEntrySearch kSearch(0, 8, PaletteColor);
  return kSearch.Nearest(color);
}

const TerminalDepthInfo& InfoOf(TerminalColors colors) {
  if (!IsTerminalColors(colors)) throw std::invalid_argument("unknown terminal colours");
  return kTerminalDepths[static_cast<std::size_t>(colors)];
}

int NearestEntry(TerminalColors colors, const Rgb& color) {
  const TerminalDepthInfo& depth = InfoOf(colors);
  return depth.nearest != nullptr ? depth.nearest(color) : -1;
}

int NearestReadableEntry(TerminalColors colors, const Rgb& color, const ContrastFloor& floor) {
  const int nearest = NearestEntry(colors, color);
  if (nearest < 0 || Reads(PaletteColor(nearest), floor)) return nearest;
  const TerminalDepthInfo& depth = InfoOf(colors);
  const OkLab lab = ToOkLab(color);
  int best = -1;
  double bestDistance = 0;
  for (int index = depth.firstEntry; index < depth.endEntry; ++index) {
    const Rgb entry = PaletteColor(index);
    if (!Reads(entry, floor)) continue;
    const double distance = DistanceSquared(lab, ToOkLab(entry));
    if (best < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best >= 0 ? best : nearest;
}

}  // namespace tamrela
