#pragma once

// Splits a byte source into lines, held in one buffer that is read in large blocks and grows in
// place only for a line longer than itself. A line longer than a limit is not stored: it is
// reported and the rest of it skipped.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "cli/byte_streams.h"

namespace tamrela::cli {

class LineReader {
 public:
  enum class Event {
    Line,         // line() holds the next line, without its line end
    TooLong,      // the next line is longer than the limit; it is skipped
    OutOfMemory,  // the next line does not fit in the memory left; it is skipped
    NeedInput,    // Fill() must be called before Next() can go on
    End,          // the input has ended
  };

  // `maxLineBytes` is the longest line, without its line end, that is handed out.
  LineReader(ByteSource& source, std::size_t maxLineBytes,
             std::size_t blockBytes = kDefaultBlockBytes);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Finds the next line in what has been read.
  Event Next();
  // Reads more input, moving and growing the buffer as needed: the lines handed out before are
  // no longer valid. Returns false when reading failed; the line being read is then lost.
  bool Fill();

  std::string_view line() const { return line_; }
  // Whether that line ended in CR LF, whose CR line() leaves out.
  bool endsWithCr() const { return endsWithCr_; }
  // The 1-based number of the line that Next() last reported.
  std::size_t lineNumber() const { return lineNumber_; }
  // The bytes the buffer holds room for.
  std::size_t capacity() const { return capacity_; }

  static constexpr std::size_t kDefaultBlockBytes = std::size_t{1} << 20;

 private:
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };

  Event TakeLine(const char* bytes, std::size_t lineEnd);
  Event SkipLine();
  bool MakeRoom();

  ByteSource& source_;
  std::size_t maxLineBytes_;
  std::size_t blockBytes_;
  std::unique_ptr<char, Free> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;     // the start of the line being read
  std::size_t scan_ = 0;      // where the search for its end goes on
  std::size_t end_ = 0;       // the end of what has been read
  bool ended_ = false;        // the source has no more bytes
  bool skipping_ = false;     // the line being read was reported and is skipped to its end
  bool outOfMemory_ = false;  // the line being read did not fit, which Next() is to report
  std::size_t lineNumber_ = 0;
  std::string_view line_;
  bool endsWithCr_ = false;
};

}  // namespace tamrela::cli
