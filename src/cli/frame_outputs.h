#pragma once

// How --frames writes the frames of a line: one row each, in the order of FrameOutput.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/tab_animation.h"

namespace tamrela::cli {

enum class FrameOutput { Lines, Tab, Count };

struct FrameOutputTraits {
  FrameOutput output;
  std::string_view name;
  std::string_view note;
  // What is written before the frames of the run's `number`-th line (counted from 1 over every
  // input), an animation called `name` showing a frame every `interval` milliseconds; none for
  // frames written as lines of their own.
  std::string (*opening)(std::string_view name, std::size_t number, std::size_t interval);
  // Rewrites the markup of a frame, the bytes of `out` from `start` on, into what stands for it
  // before its line end; false, leaving them as they are, when it cannot hold them. None for
  // frames written as they are.
  bool (*frameText)(std::string& out, std::size_t start);
};

// Lines writes each frame as a line of markup; tab writes the frames of each line as one
// animation of the TAB plugin's animations file, each frame's markup a text of its list.
inline constexpr std::array<FrameOutputTraits, 2> kFrameOutputs{{
    {FrameOutput::Lines, "lines", "one a line", nullptr, nullptr},
    {FrameOutput::Tab, "tab", "a TAB-plugin animation in YAML", TabAnimationOpening,
     TabAnimationText},
}};
static_assert(kFrameOutputs.size() == static_cast<std::size_t>(FrameOutput::Count),
              "a row for every frame output");

constexpr const FrameOutputTraits& FrameOutputOf(FrameOutput output) {
  return kFrameOutputs[static_cast<std::size_t>(output)];
}

// Whether the frames of a line are written as one named animation, which --frame-interval
// times and --animation-name names.
constexpr bool Animates(FrameOutput output) {
  return FrameOutputOf(output).opening != nullptr;
}

// What a line's frames are written with: their output's row, and the name and interval of the
// animation they make where the row makes one. Line numbers start again in each --input file, so
// the animations are numbered by how many the run has opened, which keeps every name its own.
struct FrameWriting {
  const FrameOutputTraits* output = nullptr;
  std::string name;
  std::size_t interval = 0;
  std::size_t opened = 0;  // the animations opened so far in the run
};

}  // namespace tamrela::cli
