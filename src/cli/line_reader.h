#pragma once

// Splits a byte source into lines, held in one buffer that is read in large blocks and grows in
// place only for a line longer than itself. A line longer than a limit is not stored: it is
// reported and the rest of it skipped.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/buffering.h"
#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/held_bytes.h"

namespace tamrela::cli {

class LineReader {
 public:
  enum class Event {
    Line,         // line() holds the next line, without its line end
    TooLong,      // the next line is longer than the limit; it is skipped
    OutOfMemory,  // the next line does not fit in the memory left; it is skipped
    NeedInput,    // Fill() must be called before Next() can go on, unless longLine()
    End,          // the input has ended
  };

  // `maxLineBytes` is the longest line, without its line end, that is handed out.
  LineReader(ByteSource& source, std::size_t maxLineBytes,
             std::size_t blockBytes = Buffering{}.blockBytes);
  // The lines of bytes held whole, which the reader takes; it never needs input.
  LineReader(HeldBytes held, std::size_t maxLineBytes);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Finds the next line in what has been read.
  Event Next();
  // Reads more input, moving and growing the buffer as needed: the lines handed out before are
  // no longer valid. Returns false when reading failed; the line being read is then lost.
  bool Fill();

  // Hands lines longer than `windowBytes` out piece by piece rather than holding them whole;
  // 0 holds every line whole.
  void HandOnLinesLongerThan(std::size_t windowBytes) { windowBytes_ = windowBytes; }
  std::size_t windowBytes() const { return windowBytes_; }
  // Whether the line being read is longer than the window, when Next() needs input: then
  // TakeLongLine() and NextPiece() may take it piece by piece, or Fill() hold it whole.
  bool longLine() const { return longLine_; }
  // Counts the long line as the next one, to be read through NextPiece().
  void TakeLongLine() {
    longLine_ = false;
    ++lineNumber_;
  }
  enum class PieceEnd {
    More,        // the line goes on after the piece
    LineEnd,     // the piece ends at the line's LF, which it leaves out
    InputEnd,    // the piece ends where the input does
    ReadFailed,  // reading failed; the line is lost
  };
  // The next piece of the long line, lasting until the next call: the bytes read
  // of it, or those of the next block read into the buffer, which does not grow for it.
  PieceEnd NextPiece(std::string_view& piece);
  // Drops the rest of the line NextPiece() last said goes on.
  void SkipRestOfLine() { skipping_ = true; }
  // The bytes read and not yet handed out.
  std::size_t pendingBytes() const { return end_ - begin_; }
  ByteSource* source() const { return source_; }

  // Lends the buffer to `writer`, so that it may write long stretches of the lines from where
  // they are; the loan ends before the buffer moves, and the writer copies what it has not yet
  // written. The writer must outlive the reader.
  void LendTo(GatherWriter& writer);
  // Goes back to the first line of input held whole, as Restart() after End; false when the
  // reader dropped some of its input.
  bool Restart();

  std::string_view line() const { return line_; }
  // Whether that line ended in CR LF, whose CR line() leaves out.
  bool endsWithCr() const { return endsWithCr_; }
  // The 1-based number of the line that Next() last reported.
  std::size_t lineNumber() const { return lineNumber_; }
  // The bytes the buffer holds room for.
  std::size_t capacity() const { return capacity_; }

 private:
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };

  bool HandedOnInPieces(std::size_t size);
  Event TakeLine(const char* bytes, std::size_t lineEnd);
  Event SkipLine();
  bool MakeRoom();
  bool MoveAndGrow();
  const char* Bytes() const;

  ByteSource* source_;  // null for bytes held whole
  std::size_t maxLineBytes_;
  std::size_t blockBytes_;
  std::size_t windowBytes_ = 0;
  bool longLine_ = false;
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
  std::optional<HeldBytes> held_;  // the input, when it was handed over whole
  GatherWriter* writer_ = nullptr;
  // Declared after the buffer, so that it ends before the buffer is freed.
  std::optional<GatherWriter::Loan> loan_;
};

}  // namespace tamrela::cli
