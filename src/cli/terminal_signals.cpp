#include "cli/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tamrela::cli {
namespace {

// The pipe's ends: the handler writes to the one, the loop reads the other. A handler can reach
// nothing but such a variable; only one TerminalSignals lives at a time.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;

extern "C" void NoteSignal(int signal) {
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  // The pipe is non-blocking: when it is full a signal of the same kind is already waiting.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
  errno = saved;
}

}  // namespace

TerminalSignals::TerminalSignals() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make a pipe for signals");
  }
  readEnd = ends[0];
  writeEnd = ends[1];
  for (std::size_t k = 0; k < kCaught.size(); ++k) {
    ::sigaction(kCaught[k], nullptr, &before_[k]);
    // A signal the process was started to ignore (as nohup does) stays ignored.
    if (before_[k].sa_handler != SIG_IGN) Catch(kCaught[k]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &pipeBefore_);
}

TerminalSignals::~TerminalSignals() {
  for (std::size_t k = 0; k < kCaught.size(); ++k) ::sigaction(kCaught[k], &before_[k], nullptr);
  ::sigaction(SIGPIPE, &pipeBefore_, nullptr);
  ::close(readEnd);
  ::close(writeEnd);
  readEnd = -1;
  writeEnd = -1;
}

std::optional<int> TerminalSignals::Wait(std::chrono::nanoseconds timeout) {
  if (timeout < std::chrono::nanoseconds::zero()) timeout = std::chrono::nanoseconds::zero();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>((timeout - seconds).count())};
  pollfd watched{readEnd, POLLIN, 0};
  // Woken by a signal, the pipe holds it; timed out, it holds nothing and none is read.
  if (::ppoll(&watched, 1, &wait, nullptr) < 0 && errno != EINTR) return std::nullopt;
  unsigned char number = 0;
  if (::read(readEnd, &number, 1) != 1) return std::nullopt;
  return static_cast<int>(number);
}

void TerminalSignals::Catch(int signal) {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // A write to the terminal goes on where a signal came in; the loop takes the signal after it.
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

void TerminalSignals::StopAsAsked() {
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  // Here again once the process goes on.
  Catch(SIGTSTP);
}

void TerminalSignals::EndBy(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // A signal whose own action does not end the process (one ignored before) ends it here.
  ::_exit(128 + signal);
}

}  // namespace tamrela::cli
