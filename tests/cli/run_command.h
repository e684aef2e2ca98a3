#pragma once

// Runs tamrela-markup in this process, as main() does, so that tests can hand it streams of
// their own; RunResult is also what the real program's runs in run_program.h give.

#include <CLI/CLI.hpp>

#include <istream>
#include <optional>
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

// The tool's options bound to its command line, as main() sets them up.
struct BoundTool {
  CLI::App app;
  ToolOptions options;

  BoundTool() { SetupOptions(app, options); }
  BoundTool(const BoundTool&) = delete;
  BoundTool& operator=(const BoundTool&) = delete;

  // Parses `args`, the program's name put before them, as main() does: the exit status when the
  // tool stops there (help, version, a bad option), nothing when it goes on.
  std::optional<int> Parse(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
    std::vector<const char*> argv{"tamrela-markup"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return ParseArguments(app, static_cast<int>(argv.size()), argv.data(), out, err);
  }
};

// Parses `args` and runs the tool on `in`, writing to `out`, the way main() does, all in this
// process. The result's `out` stays empty; the caller owns the stream.
inline RunResult RunCommand(const std::vector<std::string>& args, std::istream& in,
                            std::ostream& out) {
  BoundTool tool;
  std::ostringstream err;
  RunResult result;
  const std::optional<int> stop = tool.Parse(args, out, err);
  result.status = stop ? *stop : RunTool(tool.options, in, out, err);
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
