#pragma once

// Where the tool's bytes come from and go to: standard input and output as descriptors, read in
// large blocks and written as gather lists, or C++ streams for running the tool in-process.

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamrela::cli {

// A place in a regular file, from which its bytes can be read again with pread(2).
struct FilePlace {
  int descriptor = -1;
  off_t offset = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads at most `room` bytes (at least 1) into `into`: the number read, 0 at the end of the
  // input, nothing when reading failed.
  virtual std::optional<std::size_t> Read(char* into, std::size_t room) = 0;
  // Why the last read failed, such as "Is a directory"; empty when there is nothing to add.
  virtual std::string FailureReason() const = 0;

  // Notes where the input starts when it can be read again from there, as a regular file can;
  // returns whether it can.
  virtual bool MarkStart() { return false; }
  // Goes back to the start MarkStart() noted; returns false when that fails.
  virtual bool ReadAgain() { return false; }
  // Whether the input looks as it did when MarkStart() noted its start: a regular file of the
  // same size, not written to since. True for input that was never marked.
  virtual bool SameAsMarked() const { return true; }
  // Whether the input is longer now than when MarkStart() noted its start.
  virtual bool Grew() const { return false; }
  // Where the next byte Read() gives lies, when the input is a regular file that can be read
  // again from there; nothing for other input.
  virtual std::optional<FilePlace> NextPlace() const { return std::nullopt; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes the pieces whole, in order; returns whether every byte was written.
  virtual bool Write(std::span<const iovec> pieces) = 0;
  // Waits until the bytes Write() took have gone out, for a sink that writes them later:
  // whether all of them did.
  virtual bool Drain() { return true; }
  // Why the last write failed, such as "No space left on device"; empty when there is nothing
  // to add.
  virtual std::string FailureReason() const = 0;
  // Whether the last write failed because nothing reads the output any more, as when the
  // program after it in a pipeline has read all it wanted.
  virtual bool ReaderGone() const { return false; }
};

// A descriptor read with read(2). It is not closed here.
// Even a regular file is read, never mapped: the bytes the tool checks and later writes must be
// in memory of its own, which no other process that writes to the file can change in between.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int descriptor) : descriptor_(descriptor) {}

  std::optional<std::size_t> Read(char* into, std::size_t room) override;
  std::string FailureReason() const override;
  bool MarkStart() override;
  bool ReadAgain() override;
  bool SameAsMarked() const override;
  bool Grew() const override;
  std::optional<FilePlace> NextPlace() const override;

 private:
  int descriptor_;
  off_t start_ = -1;       // where MarkStart() found a regular file's input to start
  struct stat marked_ {};  // the file as MarkStart() found it
  int error_ = 0;
};

// A descriptor written with writev(2), however short its writes. It is not closed here.
class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {}
  bool Write(std::span<const iovec> pieces) override;
  std::string FailureReason() const override;
  bool ReaderGone() const override;

 private:
  int descriptor_;
  int error_ = 0;
};

// Reads at most `room` bytes at `offset` of a file: the number read, 0 at its end, nothing when
// reading failed (errno tells why).
std::optional<std::size_t> ReadAt(int descriptor, off_t offset, char* into, std::size_t room);

// A file of the tool's own, unlinked from the start, for bytes too many to hold in memory: its
// room on disk is given back when it is closed, however the run ends.
class TemporaryFile {
 public:
  // Opens one in $TMPDIR, or /tmp; throws std::system_error when it cannot.
  TemporaryFile();
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Appends `bytes`; false when that failed (errno tells why).
  bool Append(std::string_view bytes);
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

// A C++ input stream. Bytes read before a failure are handed out first; the failure comes with
// the next read.
class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override;
  std::string FailureReason() const override { return {}; }

 private:
  std::istream& in_;
};

// A C++ output stream, flushed after each write so that a failure shows at once.
class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  bool Write(std::span<const iovec> pieces) override;
  std::string FailureReason() const override { return {}; }

 private:
  std::ostream& out_;
};

}  // namespace tamrela::cli
