/*
 * Colours a text as a spectrum: its characters are shared out over 19 slots, and each slot becomes
 * one span holding a palette colour. The slot boundaries are worked out first; then the slots, in
 * order, take their colours either from the row of the chosen scheme or through draws from the
 * random source. A separate pass, run on the runs once the spans have been cut, takes the colour
 * off single spaces.
 */
#include "markup/coloring/palette_slots.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "markup/coloring/slots.h"

namespace tamrela {
namespace {

// One row per scheme, 0xRRGGBB, position 1 first.
// clang-format off
constexpr std::array<std::array<std::uint32_t, kSpectrumSlots>, kSpectrumSchemes> kPalette = {{
    {0xCC0000, 0xCC0066, 0xCC0099, 0xCC00CC, 0x9900CC, 0x6600CC, 0x3300CC, 0x0066CC, 0x0099CC, 0x00CCCC, 0x00CC99, 0x00CC66, 0x00CC33, 0x66CC00, 0x99CC00, 0xCCCC00, 0xCC9900, 0xCC6600, 0xCC0000},
    {0xFF0000, 0xFF0099, 0xFF00CC, 0xFF00FF, 0xCC00FF, 0x9900FF, 0x3300FF, 0x0099FF, 0x00CCFF, 0x00FFFF, 0x00FFCC, 0x00FF99, 0x00FF66, 0x99FF00, 0xCCFF00, 0xFFFF00, 0xFFCC00, 0xFF9900, 0xFF0000},
    {0xFF6666, 0xFF66CC, 0xFF66CC, 0xFF66FF, 0xCC66FF, 0xCC66FF, 0x9966FF, 0x6699FF, 0x66CCFF, 0x66FFFF, 0x66FFCC, 0x66FF99, 0x66FF99, 0x99FF66, 0xCCFF66, 0xFFFF66, 0xFFCC66, 0xFF9966, 0xFF6666},
    {0xFFCCCC, 0xFFCCCC, 0xFFCCFF, 0xFFCCFF, 0xCCCCFF, 0xCCCCFF, 0xCCCCFF, 0x99CCFF, 0xCCFFFF, 0xCCFFFF, 0xCCFFCC, 0xCCFFCC, 0x99FFCC, 0xCCFFCC, 0xCCFFCC, 0xFFFFCC, 0xFFCCCC, 0xFFCCCC, 0xFFCCCC},
}};
// clang-format on

Rgb SlotColor(int scheme, int slot, RandomSource& random) {
  if (scheme != kRandomScheme) return SpectrumPaletteColor(scheme, slot);
  // Two draws for every slot: a position that is never the last, then a scheme that is never
  // the palest.
  const int position = random.UniformBelow(kSpectrumSlots - 1) + 1;
  const int randomScheme = random.UniformBelow(kSpectrumSchemes - 1) + 1;
  return SpectrumPaletteColor(randomScheme, position);
}

}  // namespace

Rgb SpectrumPaletteColor(int scheme, int position) {
  if (scheme < 1 || scheme > kSpectrumSchemes || position < 1 || position > kSpectrumSlots) {
    throw std::out_of_range("no palette colour at scheme " + std::to_string(scheme) +
                            ", position " + std::to_string(position));
  }
  const std::uint32_t value =
      kPalette[static_cast<std::size_t>(scheme - 1)][static_cast<std::size_t>(position - 1)];
  // Each cast keeps the low 8 bits, so no mask is needed: 0xCC0066 gives 0xCC, then 0xCC00 cut to
  // 0x00, then 0x66.
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

void AppendSpectrumSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                         std::size_t length, int scheme, RandomSource& random) {
  // Scheme 0 passes here although the palette lookup refuses it, because SlotColor swaps it for a
  // drawn scheme. Checking first leaves both vectors untouched when the scheme is refused.
  if (scheme < kRandomScheme || scheme > kSpectrumSchemes) {
    throw std::invalid_argument("no spectrum scheme " + std::to_string(scheme));
  }
  DistributeToSlots(length, kSpectrumSlots, starts);
  for (int slot = 1; slot <= kSpectrumSlots; ++slot) {
    const auto index = static_cast<std::size_t>(slot);
    // A text shorter than 19 characters leaves some slots empty, and they still get a span and
    // their draws: with length 1, slots 1 to 18 are 0..0 and slot 19 holds the character.
    spans.push_back({SlotColor(scheme, slot, random), starts[index - 1], starts[index]});
  }
}

void BareSpectrumSpaces(std::span<ColoredRun> runs) {
  for (ColoredRun& run : runs) {
    // Only a run of exactly one space matches; two spaces or a tab keep their colour.
    if (run.text == " ") run.color.reset();
  }
}

}  // namespace tamrela
