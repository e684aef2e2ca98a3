#include "markup/color/irc_palette.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "markup/color/nearest_entry.h"
#include "markup/color/oklab.h"

namespace tamrela {
namespace {

// Codes 00-15 as mIRC's colour page lists them (mirc.com/colors.html); codes 16-98 as the
// extended colour table that mIRC 7.51 and later, WeeChat, Irssi, The Lounge and others show
// (the "extended mIRC colour" proposal, repeated in the Modern IRC documents' formatting page).
// clang-format off
constexpr std::array<std::uint32_t, kIrcColorCount> kIrcColors = {
    // 00-15: white, black, blue, green, light red, brown, purple, orange, yellow, light green, cyan,
    // light cyan, light blue, pink, grey, light grey
    0xFFFFFF, 0x000000, 0x00007F, 0x009300, 0xFF0000, 0x7F0000, 0x9C009C, 0xFC7F00,
    0xFFFF00, 0x00FC00, 0x009393, 0x00FFFF, 0x0000FC, 0xFF00FF, 0x7F7F7F, 0xD2D2D2,
    // 16-27
    0x470000, 0x472100, 0x474700, 0x324700, 0x004700, 0x00472C, 0x004747, 0x002747, 0x000047, 0x2E0047, 0x470047, 0x47002A,
    // 28-39
    0x740000, 0x743A00, 0x747400, 0x517400, 0x007400, 0x007449, 0x007474, 0x004074, 0x000074, 0x4B0074, 0x740074, 0x740045,
    // 40-51
    0xB50000, 0xB56300, 0xB5B500, 0x7DB500, 0x00B500, 0x00B571, 0x00B5B5, 0x0063B5, 0x0000B5, 0x7500B5, 0xB500B5, 0xB5006B,
    // 52-63
    0xFF0000, 0xFF8C00, 0xFFFF00, 0xB2FF00, 0x00FF00, 0x00FFA0, 0x00FFFF, 0x008CFF, 0x0000FF, 0xA500FF, 0xFF00FF, 0xFF0098,
    // 64-75
    0xFF5959, 0xFFB459, 0xFFFF71, 0xCFFF60, 0x6FFF6F, 0x65FFC9, 0x6DFFFF, 0x59B4FF, 0x5959FF, 0xC459FF, 0xFF66FF, 0xFF59BC,
    // 76-87
    0xFF9C9C, 0xFFD39C, 0xFFFF9C, 0xE2FF9C, 0x9CFF9C, 0x9CFFDB, 0x9CFFFF, 0x9CD3FF, 0x9C9CFF, 0xDC9CFF, 0xFF9CFF, 0xFF94D3,
    // 88-98: a grey ramp from black to white
    0x000000, 0x131313, 0x282828, 0x363636, 0x4D4D4D, 0x656565, 0x818181, 0x9F9F9F, 0xBCBCBC, 0xE2E2E2, 0xFFFFFF
};
// clang-format on

}  // namespace

Rgb IrcColor(int code) {
  if (code < 0 || code >= kIrcColorCount) {
    throw std::out_of_range("no IRC colour " + std::to_string(code));
  }
  const std::uint32_t rgb = kIrcColors[static_cast<std::size_t>(code)];
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8 & 0xFF),
          static_cast<std::uint8_t>(rgb & 0xFF)};
}

int NearestIrcColor(const Rgb& color) {
  static const NearestEntrySearch kSearch(0, kIrcColorCount, IrcColor);
  return kSearch.Nearest(color);
}

int NearestReadableIrcColor(const Rgb& color, const ContrastFloor& floor) {
  const int nearest = NearestIrcColor(color);
  if (Reads(IrcColor(nearest), floor)) return nearest;
  // Only a colour the floor moved past every entry near it comes here: a plain search will do.
  const OkLab lab = ToOkLab(color);
  int best = -1;
  double bestDistance = 0;
  for (int code = 0; code < kIrcColorCount; ++code) {
    const Rgb entry = IrcColor(code);
    if (!Reads(entry, floor)) continue;
    const double distance = DistanceSquared(lab, ToOkLab(entry));
    if (best < 0 || distance < bestDistance) {
      best = code;
      bestDistance = distance;
    }
  }
  return best >= 0 ? best : nearest;
}

}  // namespace tamrela
