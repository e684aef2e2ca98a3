#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/markup_tool.h"

int main(int argc, char** argv) {
  // Standard input may hold very long lines; unsynchronised streams read them in large blocks.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  CLI::App app;
  tamrela::cli::ToolOptions options;
  tamrela::cli::SetupOptions(app, options);
  if (const auto status = tamrela::cli::ParseArguments(app, argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  return tamrela::cli::RunTool(options, std::cin, std::cout, std::cerr);
}
