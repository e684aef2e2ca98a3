// tamrela-markup's start: the command line parsed into the tool's options, then the tool run
// from standard input to standard output.

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/markup_tool.h"

int main(int argc, char** argv) {
  // The help and the messages go through the C++ streams; the lines and their markup go
  // straight through the descriptors, in large blocks.
  std::ios::sync_with_stdio(false);

  CLI::App app;
  tamrela::cli::ToolOptions options;
  tamrela::cli::SetupOptions(app, options);
  if (const auto status = tamrela::cli::ParseArguments(app, argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  return tamrela::cli::RunToolOnDescriptors(options, STDIN_FILENO, STDOUT_FILENO, std::cerr);
}
