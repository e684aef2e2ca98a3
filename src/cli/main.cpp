// tamrela-markup's start: the command line parsed into the tool's options, then the tool run
// from standard input to standard output.

#include <sys/uio.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstring>
#include <exception>
#include <iostream>
#include <new>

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

// Before main, the objects that CLI11's headers define are made, and they allocate: a process
// that the memory runs out for there cannot even allocate the exception, and the runtime calls
// std::terminate. Until main starts, that is what terminate means; it is told as any run short
// of memory is, with status 1, instead of an abort.
[[noreturn]] void OutOfMemoryBeforeMain() {
  ReportFailure("not enough memory to run");
  ::_exit(tamrela::cli::kExitLineFailed);
}

// Made before every other static object of the program (the lowest priority number runs first).
struct BeforeMainTerminate {
  BeforeMainTerminate() : runtimes(std::set_terminate(OutOfMemoryBeforeMain)) {}
  std::terminate_handler runtimes;  // the runtime's own, which main puts back
};
__attribute__((init_priority(101))) const BeforeMainTerminate kBeforeMainTerminate;

}  // namespace

int main(int argc, char** argv) {
  // From here a terminate is a fault of the program's, and aborts as it should.
  std::set_terminate(kBeforeMainTerminate.runtimes);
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
    return tamrela::cli::RunToolOnDescriptors(options, STDIN_FILENO, STDOUT_FILENO, std::cerr);
  } catch (const std::bad_alloc&) {
    ReportFailure("not enough memory to run");
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  return tamrela::cli::kExitLineFailed;
}
