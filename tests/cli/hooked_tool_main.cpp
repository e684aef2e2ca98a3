// tamrela-markup as the tests build it: the tool's own run, with two knobs the shipped program
// does not have, both read from the environment. TAMRELA_TEST_WINDOW_BYTES makes a "long" line
// one of that many bytes, so that small files reach the long-line reading; the shell command in
// TAMRELA_TEST_BETWEEN_READINGS runs between the two readings of a text, so that a test changes
// the input at that very moment instead of racing the program for it.

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "cli/byte_streams.h"
#include "cli/markup_tool.h"
#include "cli/two_readings.h"

namespace tamrela::cli {

void BetweenReadings() {
  if (const char* command = std::getenv("TAMRELA_TEST_BETWEEN_READINGS")) {
    if (std::system(command) != 0)
      std::cerr << "hooked-tool: the command between readings failed\n";
  }
}

}  // namespace tamrela::cli

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app;
  tamrela::cli::ToolOptions options;
  tamrela::cli::SetupOptions(app, options);
  if (const auto status = tamrela::cli::ParseArguments(app, argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  tamrela::cli::Buffering buffering;
  if (const char* window = std::getenv("TAMRELA_TEST_WINDOW_BYTES")) {
    buffering.windowBytes = buffering.colorWindowBytes = std::strtoull(window, nullptr, 10);
  }
  tamrela::cli::DescriptorSource source(STDIN_FILENO);
  tamrela::cli::DescriptorSink sink(STDOUT_FILENO);
  return tamrela::cli::RunTool(options, source, sink, std::cerr, buffering);
}
