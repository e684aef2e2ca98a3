#pragma once

// Runs the real tamrela-markup program in a process of its own, as a user's shell would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "test_support.h"

namespace tamrela::cli::testing {

// How the shell starts the program.
struct ProgramSetup {
  std::string environment{};  // put before the command, as in "COLUMNS=80"
  bool pipe = false;          // the input comes through a pipe instead of from a regular file
  std::string first{};        // shell commands run before it, as in "ulimit -v 1048576"
};

// Runs the program with `args` and `input` on its standard input, its standard output and error
// going to files (so neither is a terminal). The COLUMNS of the test's own environment is
// removed before `setup.environment` applies.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::string& input = {},
                            const ProgramSetup& setup = {}) {
  using tamrela::testing::ShellQuote;
  const tamrela::testing::TempDir dir("tamrela-markup-run");
  std::ofstream(dir.path() / "in", std::ios::binary) << input;
  std::string command =
      "env -u COLUMNS " + setup.environment + " " + ShellQuote(TAMRELA_MARKUP_BINARY);
  for (const std::string& arg : args) command.append(" ").append(ShellQuote(arg));
  command =
      setup.pipe ? "cat " + dir.Quoted("in") + " | " + command : command + " <" + dir.Quoted("in");
  if (!setup.first.empty()) command = setup.first + "; " + command;
  RunResult result;
  result.status =
      tamrela::testing::RunShell(command + " >" + dir.Quoted("out") + " 2>" + dir.Quoted("err"));
  result.out = dir.Read("out");
  result.err = dir.Read("err");
  return result;
}

// Turns this process, a child forked to run it, into the program with `args`.
[[noreturn]] inline void ExecProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(TAMRELA_MARKUP_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Holds a run of the program to its exit status, its whole message and its whole output.
inline void ExpectRun(const RunResult& result, int status, const std::string& err,
                      const std::string& out) {
  EXPECT_EQ(result.status, status);
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(result.out, out);
}

}  // namespace tamrela::cli::testing
