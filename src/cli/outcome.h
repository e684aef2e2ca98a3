#pragma once

// How a line, a long line or a whole pass over the input ended: one answer that every step of
// the run gives and the run sums up in its exit status.

#include <stdexcept>

namespace tamrela::cli {

enum class PassEnd {
  AllDone,
  SomeRefused,   // some lines got a message: an empty line, or their text uncoloured
  ReadFailed,    // reading the input failed
  WriteFailed,   // writing the output failed
  InputChanged,  // the input changed between two readings; told already
};

// The input is not what a source of runs laid its colours out for: it changed since it was read.
class InputChangedError : public std::runtime_error {
 public:
  InputChangedError() : std::runtime_error("the input changed since it was first read") {}
};

}  // namespace tamrela::cli
