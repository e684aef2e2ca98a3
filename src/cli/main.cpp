// tamrela-markup's start: the command line parsed into the tool's options, then the tool run
// from standard input, or the --input files, to standard output.

#include <sys/uio.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include "cli/exit_status.h"
#include "cli/input_files.h"
#include "cli/markup_tool.h"

namespace {

// Tells what ended the run on standard error through the descriptor, with nothing allocated: the
// memory may have run out, and the C++ streams may be half set up.
void ReportFailure(const char* what) {
  constexpr char kName[] = "tamrela-markup: ";
  iovec pieces[] = {{const_cast<char*>(kName), sizeof kName - 1},
                    {const_cast<char*>(what), std::strlen(what)},
                    {const_cast<char*>("\n"), 1}};
  [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, pieces, 3);
}

// A process started with almost no memory left has no room for the runtime's reserve of
// exceptions either, and its first throw ends in std::terminate with none active: that too is a
// run short of memory, told as such. Any other end through std::terminate aborts as it would.
[[noreturn]] void EndWithoutRoomForAnException() {
  if (std::current_exception() == nullptr) {
    ReportFailure("not enough memory to run");
    ::_exit(tamrela::cli::kExitLineFailed);
  }
  std::abort();
}

// Set before any other static object of the program is made: some of them allocate, and may be
// the first to find no memory.
struct TerminateHandlerFirst {
  TerminateHandlerFirst() { std::set_terminate(EndWithoutRoomForAnException); }
};
__attribute__((init_priority(101))) const TerminateHandlerFirst kTerminateHandlerFirst;

}  // namespace

int main(int argc, char** argv) {
  // Everything from the first allocation on is inside: a run short of memory, at any point, ends
  // with a message and status 1, never with std::terminate.
  try {
    // The help and the messages go through the C++ streams; the lines and their markup go
    // straight through the descriptors, in large blocks.
    std::ios::sync_with_stdio(false);

    CLI::App app;
    tamrela::cli::ToolOptions options;
    tamrela::cli::SetupOptions(app, options);
    if (const auto status = tamrela::cli::ParseArguments(app, argc, argv, std::cout, std::cerr)) {
      return *status;
    }
    const int status =
        tamrela::cli::RunToolOnDescriptors(options, STDIN_FILENO, STDOUT_FILENO, std::cerr);
    if (options.text && ::isatty(STDERR_FILENO) == 1) {
      tamrela::cli::NoteTextNamingAFile(*options.text, std::cerr);
    }
    return status;
  } catch (const std::bad_alloc&) {
    ReportFailure("not enough memory to run");
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  return tamrela::cli::kExitLineFailed;
}
