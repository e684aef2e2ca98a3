#pragma once

// The ways --frames moves a gradient round its loop: one row each, in the order of FrameStyle.

#include <array>
#include <cstddef>
#include <string_view>

namespace tamrela::cli {

enum class FrameStyle { Normal, Reversed, Bouncing, Count };

// Which of a loop's `frames` frames (its places, a step apart) frame `k` (below `frames`) shows.
using FrameOnLoop = std::size_t (*)(std::size_t k, std::size_t frames);

struct FrameStyleTraits {
  FrameStyle style;
  std::string_view name;
  std::string_view note;
  FrameOnLoop frameOnLoop;
};

// Normal moves forward a step a frame; reversed moves back; bouncing goes forward half way round
// and back again, so that the frame after the last is still the first.
inline constexpr std::array<FrameStyleTraits, 3> kFrameStyles{{
    {FrameStyle::Normal, "normal", "forward",
     [](std::size_t k, std::size_t /*frames*/) { return k; }},
    {FrameStyle::Reversed, "reversed", "backward",
     [](std::size_t k, std::size_t frames) { return (frames - k) % frames; }},
    {FrameStyle::Bouncing, "bouncing", "forward, then back",
     [](std::size_t k, std::size_t frames) { return k <= frames - k ? k : frames - k; }},
}};
static_assert(kFrameStyles.size() == static_cast<std::size_t>(FrameStyle::Count),
              "a row for every frame style");

constexpr const FrameStyleTraits& FrameTraitsOf(FrameStyle style) {
  return kFrameStyles[static_cast<std::size_t>(style)];
}

}  // namespace tamrela::cli
