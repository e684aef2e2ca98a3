#pragma once

#include <CLI/CLI.hpp>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/markup_tool.h"

namespace tamrela::cli::testing {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Parses `args` and runs the tool on `in`, writing to `out`, the way main() does, all in this
// process. The result's `out` stays empty; the caller owns the stream.
inline RunResult RunCommand(const std::vector<std::string>& args, std::istream& in,
                            std::ostream& out) {
  CLI::App app;
  ToolOptions options;
  SetupOptions(app, options);
  std::vector<const char*> argv{"tamrela-markup"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream err;
  RunResult result;
  if (const auto status =
          ParseArguments(app, static_cast<int>(argv.size()), argv.data(), out, err)) {
    result.status = *status;
  } else {
    result.status = RunTool(options, in, out, err);
  }
  result.err = err.str();
  return result;
}

// The same with `input` on standard input, its output collected.
inline RunResult RunCommand(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out;
  RunResult result = RunCommand(args, in, out);
  result.out = out.str();
  return result;
}

}  // namespace tamrela::cli::testing
