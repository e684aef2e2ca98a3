#pragma once

// Input read twice, for a long line and for --across-lines alike: where the second reading finds
// the bytes the first read, the one check that they did not change in between, the moment
// between the two readings, and the words that tell how the input changed.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_streams.h"
#include "cli/held_bytes.h"
#include "cli/line_rules.h"

namespace tamrela::cli {

// The bytes a first reading reads, found again for the second. A regular file is read again;
// other input, such as a pipe, is copied as it is first read and the copy read instead: in memory
// up to a size, in an unlinked temporary file past it.
class SecondReading {
 public:
  // The whole input from its start, read again through the source (ReadAgain()) when it can be,
  // copied otherwise: in memory up to `memoryBytes`.
  static SecondReading OfInput(ByteSource& in, std::size_t memoryBytes);
  // A line, from the byte the source gives next less the `readAhead` bytes a reader holds of it:
  // read again at its place in a regular file (ReadAt()), copied otherwise straight to a
  // temporary file, as a line read twice is a long one. `marked`: the source was marked at the
  // start of a text the line is in, whose check after its readings covers the line's.
  static SecondReading OfLine(ByteSource& in, std::size_t readAhead, bool marked);

  // Whether the first reading's bytes are to be copied: the input cannot be read again.
  bool copies() const { return !rereads_; }
  // Copies bytes of the first reading: false once copying failed, notKept() telling why. Throws
  // std::bad_alloc when there is no memory for a copy held in memory.
  bool Keep(std::string_view bytes);
  const std::string& notKept() const { return notKept_; }
  // Reads the rest of the input and copies it: false when it holds more than `limit` bytes, of
  // which at most a block more is read, when copying failed, or when reading failed
  // (`readFailed`). Throws std::bad_alloc as Keep() does.
  bool KeepAll(std::size_t limit, std::size_t blockBytes, bool& readFailed);
  // The copy, when it is held in memory, for a reader to take whole.
  std::optional<HeldBytes> TakeHeld();

  // The second reading, by place: at most `room` bytes at `offset` past the start, as ReadAt()
  // reads a file.
  std::optional<std::size_t> ReadAt(std::size_t offset, char* into, std::size_t room) const;
  // The second reading through the source, put back at the start; false when that failed.
  bool ReadAgain() { return in_->ReadAgain(); }

  // Whether the input is as the first reading found it, once the second is done: a copy is; a
  // regular file must look as it did when it was marked (ByteSource::SameAsMarked()).
  bool Unchanged() const { return !rereads_ || in_->SameAsMarked(); }
  // How the second reading was found to differ from the first, in the message's words: `seen`,
  // or that the input grew when it is longer now than when it was first read.
  std::string ChangeWords(std::string_view seen) const;

 private:
  SecondReading(ByteSource& in, std::size_t memoryBytes, bool rereads,
                std::optional<FilePlace> place)
      : in_(&in), memoryBytes_(memoryBytes), rereads_(rereads), place_(place) {}

  ByteSource* in_;
  std::size_t memoryBytes_;
  bool rereads_;
  std::optional<FilePlace> place_;  // of the first byte, for a line of a regular file
  HeldBytes held_;                  // the copy, while it fits in memory
  std::optional<TemporaryFile> file_;
  std::string notKept_;
};

// Called once input has been read the first time, before it is read again. The tool does nothing
// here; the tests' build of the program defines its own, which changes the input at this moment,
// so that a change between the readings is tested without leaning on timing.
void BetweenReadings();

// "standard input changed between the two readings of WHAT: HOW", or of a named input,
// "notes.txt:12: the file changed between ...".
void ReportChange(std::ostream& err, const InputName& input, std::size_t lineNumber,
                  std::string_view what, std::string_view how);

}  // namespace tamrela::cli
