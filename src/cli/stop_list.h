#pragma once

// The items of --stops: a colour, and for the gradient mode an optional position after it, as
// CSS writes them ("red, gold 30%, blue").

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "markup/color_code.h"

namespace tamrela::cli {

// One item of a stop list checked: `color` checks and rewrites the colour, and a position after
// it, a percentage such as 30% or 12.5%, is split off and kept beside the colour.
CLI::Validator StopWithPosition(CLI::Validator color);

// The --stops option: a list of items that `list` checks and rewrites (a list of
// StopWithPosition items), read into the colours and their positions, none where not given.
CLI::Option* AddStopsOption(CLI::App& app, std::vector<ColorValue>& stops,
                            std::vector<std::optional<double>>& positions, CLI::Validator list,
                            const std::string& help);

}  // namespace tamrela::cli
