#pragma once

#include <optional>
#include <string_view>

#include "markup/color_code.h"

namespace tamrela {

// Placeholder until the engine's runs land.
struct ColoredRun {
  std::string_view text;
  std::optional<Rgb> color;
};

}  // namespace tamrela
