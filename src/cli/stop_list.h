#pragma once

// The items of --stops: a colour, and for the gradient mode an optional position after it, as
// CSS writes them ("red, gold 30%, blue"), or two for a band the colour holds between them
// ("red 0% 50%", two stops of red); the colour as ParseColor reads it.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "markup/color/color_code.h"

namespace tamrela::cli {

// The check of a whole stop list: colours between commas, each with its position or not. It
// rewrites the list for ReadStopList.
CLI::Validator StopListCheck();

// The colours of a list StopListCheck has passed, and their positions, none where not given; a
// band is two stops.
void ReadStopList(const std::string& checked, std::vector<Rgb>& stops,
                  std::vector<std::optional<double>>& positions);

// An option taking one colour, written as a stop of --stops is.
CLI::Option* AddColorOption(CLI::App& app, const std::string& name, std::optional<Rgb>& into,
                            const std::string& help);

// An option taking a stop list, as --stops: `named` may first put a list in place of a name it
// knows (a preset), or refuse the value; the list is then checked by StopListCheck and read into
// the colours and their positions.
CLI::Option* AddStopsOption(CLI::App& app, const std::string& name, std::vector<Rgb>& stops,
                            std::vector<std::optional<double>>& positions, CLI::Validator named,
                            const std::string& help);

}  // namespace tamrela::cli
