#pragma once

// The sizes the tool reads and writes in, in one place: the reader, the writer and the run take
// them from here, and tests make them small to reach every boundary.

#include <cstddef>

namespace tamrela::cli {

struct Buffering {
  std::size_t blockBytes = std::size_t{1} << 20;  // read at once, and the buffer's first size
  std::size_t handOnBytes = 4096;                 // text stretches written from the input
  std::size_t flushBytes = 256 * 1024;            // gathered markup written out at once
  // A longer line is not held whole: it is coloured a window of about this size at a time.
  std::size_t windowBytes = std::size_t{1} << 20;
  // Such a line is coloured in stretches of at most this size: a gradient giving every character
  // its own colour holds about 150 bytes of runs and markup a character while it colours.
  std::size_t colorWindowBytes = std::size_t{1} << 17;
};

}  // namespace tamrela::cli
