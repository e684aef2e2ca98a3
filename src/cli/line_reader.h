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
#include "markup/characters.h"

namespace tamrela::cli {

// Bytes held whole in memory, as --across-lines holds input it cannot read twice.
class HeldBytes {
 public:
  HeldBytes() = default;
  HeldBytes(HeldBytes&& other) noexcept;
  HeldBytes& operator=(HeldBytes&& other) noexcept;
  ~HeldBytes();

  // Reads all of `source`, a block at a time. Nothing when it holds more than `limit` bytes, in
  // which case no more than a block past the limit is read, or when a read failed (`readFailed`
  // says which). Throws std::bad_alloc when the memory is not there.
  static std::optional<HeldBytes> ReadAll(ByteSource& source, std::size_t limit,
                                          std::size_t blockBytes, bool& readFailed);

  std::size_t size() const { return size_; }

 private:
  friend class LineReader;
  bool Reserve(std::size_t bytes);

  // In pages of their own, which grow without being copied: the kernel moves them.
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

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

// Cuts a line that is not held whole into windows of whole characters (grapheme clusters): its
// bytes are added as they come and held until they fill the buffer, whose bytes up to the start
// of its last character, which the bytes after it may still join, make the next window.
class CharacterWindows {
 public:
  // `keepSpacesWhole`: no window ends next to a lone space, so that a space that is a run of its
  // own in the line is one in its window, and a space in a longer run never stands alone.
  CharacterWindows(std::size_t windowBytes, bool keepSpacesWhole);

  struct Window {
    std::string_view text;   // lasts until the next call
    std::size_t characters;  // in the text
    std::size_t offset;      // of the text in the line
  };
  // Takes what fits of `bytes`; returns how many it took.
  std::size_t Add(std::string_view bytes);
  // Where the next bytes can be read to directly, to be taken with Added().
  std::span<char> Room();
  void Added(std::size_t count) { held_ += count; }
  // Leaves out the last `count` bytes added, such as a CR before the line's LF.
  void DropLast(std::size_t count) { held_ -= count; }
  // The next window, once the bytes fill the buffer or, when `lineEnded`, whatever is held.
  // Throws InvalidText, its offset in the line.
  std::optional<Window> Next(bool lineEnded);

 private:
  void DropTaken();
  std::size_t Cut();

  std::vector<char> buffer_;
  bool keepSpacesWhole_;
  std::size_t held_ = 0;
  std::size_t taken_ = 0;   // the bytes of the window handed out last
  std::size_t offset_ = 0;  // in the line, of the first byte held
  std::size_t cutCharacters_ = 0;
  TextCharacters characters_;
  std::vector<std::size_t> positions_;
  std::vector<std::size_t> offsets_;
};

}  // namespace tamrela::cli
