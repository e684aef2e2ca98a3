#pragma once

// Runs the real tamrela-markup program in a process of its own, as a user's shell would.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace tamrela::cli::testing {

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with `args` and `input` on its standard input, its standard output and error
// going to files (so neither is a terminal). `environment` is put before the command, as in
// "COLUMNS=80"; the COLUMNS of the test's own environment is removed first.
inline ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input = {},
                                const std::string& environment = {}) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tamrela-markup-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "in", std::ios::binary) << input;
  using tamrela::testing::ShellQuote;
  std::string command = "env -u COLUMNS " + environment + " " + ShellQuote(TAMRELA_MARKUP_BINARY);
  for (const auto& arg : args) command.append(" ").append(ShellQuote(arg));
  command += " <" + ShellQuote((dir / "in").string()) + " >" + ShellQuote((dir / "out").string()) +
             " 2>" + ShellQuote((dir / "err").string());
  const int raw = std::system(command.c_str());
  ProgramResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = tamrela::testing::ReadFile(dir / "out");
  result.err = tamrela::testing::ReadFile(dir / "err");
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace tamrela::cli::testing
