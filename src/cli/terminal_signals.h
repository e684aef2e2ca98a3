#pragma once

// The signals that end or change a drawing on the terminal, taken in turn by the drawing's own
// loop rather than acted on where they land: each handler only writes the signal's number into a
// pipe (a write(2), which a handler may make), and the loop waits on that pipe with its timeout.

#include <signal.h>

#include <array>
#include <chrono>
#include <optional>

namespace tamrela::cli {

class TerminalSignals {
 public:
  // The signals caught while an object lives: interrupt, quit, terminate, hangup, a stop from the
  // keyboard and a change of the terminal's size. SIGPIPE is ignored, so that a write to a reader
  // gone fails with EPIPE. Throws std::system_error when the pipe cannot be made.
  TerminalSignals();
  // Puts back what each signal did before.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The next signal caught, waiting for at most `timeout`; none when it passed first.
  std::optional<int> Wait(std::chrono::nanoseconds timeout);

  // Stops the process as a stop from the keyboard does, the signal's own action put back for it
  // and taken again when the process goes on.
  void StopAsAsked();

  // Ends the process by `signal`, its own action put back, so that the shell sees how it ended.
  [[noreturn]] static void EndBy(int signal);

 private:
  static constexpr std::array<int, 6> kCaught{SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};
  void Catch(int signal);

  std::array<struct sigaction, kCaught.size()> before_{};
  struct sigaction pipeBefore_ {};
};

}  // namespace tamrela::cli
