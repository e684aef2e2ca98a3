#include "markup/color/terminal_palette.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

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

// A palette entry in OKLab.
struct LabEntry {
  OkLab lab;
  int index;
};

// The entries first..end-1 in OKLab, in order of lightness, worked out once: constant tables, as
// pow and cbrt cannot run at compile time.
template <int first, int end>
const std::array<LabEntry, end - first>& ByLightness() {
  static const std::array<LabEntry, end - first> entries = [] {
    std::array<LabEntry, end - first> table{};
    for (int index = first; index < end; ++index) {
      table[static_cast<std::size_t>(index - first)] = {ToOkLab(PaletteColor(index)), index};
    }
    std::sort(table.begin(), table.end(), [](const LabEntry& x, const LabEntry& y) {
      return x.lab.lightness < y.lab.lightness ||
             (x.lab.lightness == y.lab.lightness && x.index < y.index);
    });
    return table;
  }();
  return entries;
}

// The entry nearest `color`, the lowest-numbered of equally near ones. Entries whose lightness
// alone puts them farther than the best found so far are passed over: the search starts at the
// entries of the colour's lightness and goes out both ways.
template <std::size_t count>
int NearestIn(const Rgb& color, const std::array<LabEntry, count>& entries) {
  const OkLab lab = ToOkLab(color);
  const auto start =
      static_cast<std::size_t>(std::lower_bound(entries.begin(), entries.end(), lab.lightness,
                                                [](const LabEntry& entry, double lightness) {
                                                  return entry.lab.lightness < lightness;
                                                }) -
                               entries.begin());
  int nearest = -1;
  double best = 0;
  const auto consider = [&](const LabEntry& entry) {
    const double distance = DistanceSquared(lab, entry.lab);
    if (nearest < 0 || distance < best || (distance == best && entry.index < nearest)) {
      best = distance;
      nearest = entry.index;
    }
  };
  std::size_t up = start;
  std::size_t down = start;
  for (bool going = true; going;) {
    going = false;
    if (up < count) {
      const double gap = entries[up].lab.lightness - lab.lightness;
      if (nearest < 0 || gap * gap <= best) {
        consider(entries[up++]);
        going = true;
      }
    }
    if (down > 0) {
      const double gap = lab.lightness - entries[down - 1].lab.lightness;
      if (nearest < 0 || gap * gap <= best) {
        consider(entries[--down]);
        going = true;
      }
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
  return NearestIn(color, ByLightness<16, 256>());
}

int Nearest16(const Rgb& color) {
  return NearestIn(color, ByLightness<0, 16>());
}

int Nearest8(const Rgb& color) {
  return NearestIn(color, ByLightness<0, 8>());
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
