#pragma once

// Where the tool's bytes come from and go to: standard input and output as descriptors, read in
// large blocks and written as gather lists, or C++ streams for running the tool in-process.

#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamrela::cli {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads at most `room` bytes (at least 1) into `into`: the number read, 0 at the end of the
  // input, nothing when reading failed.
  virtual std::optional<std::size_t> Read(char* into, std::size_t room) = 0;
  // Why the last read failed, such as "Is a directory"; empty when there is nothing to add.
  virtual std::string FailureReason() const = 0;

  // The rest of the input mapped into memory, when it is a regular file large enough to gain
  // from it; Read() then goes on after the mapped bytes. Empty when nothing was mapped.
  virtual std::string_view MapRest() { return {}; }
  // Gives back the whole pages of the mapping before `upTo`, which are read no more.
  virtual void ReleaseMapped(const char* /*upTo*/) {}
  // Gives back all of the mapping.
  virtual void Unmap() {}

  // Notes where the input starts when it can be read again from there, as a regular file can;
  // returns whether it can.
  virtual bool MarkStart() { return false; }
  // Goes back to the start MarkStart() noted; returns false when that fails.
  virtual bool ReadAgain() { return false; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes the pieces whole, in order; returns whether every byte was written.
  virtual bool Write(std::span<const iovec> pieces) = 0;
  // Why the last write failed, such as "No space left on device"; empty when there is nothing
  // to add.
  virtual std::string FailureReason() const = 0;
};

// A descriptor read with read(2). It is not closed here.
// A regular file with `smallestMapped` bytes or more after its offset is mapped: its bytes are
// then neither copied nor held in memory of the program's own. Should the file shrink while mapped,
// the program ends with a message and status 1 instead of the crash the lost pages would cause.
class DescriptorSource final : public ByteSource {
 public:
  static constexpr std::size_t kSmallestMapped = std::size_t{1} << 20;

  explicit DescriptorSource(int descriptor, std::size_t smallestMapped = kSmallestMapped)
      : descriptor_(descriptor), smallestMapped_(smallestMapped) {}
  ~DescriptorSource() override { Unmap(); }
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;

  std::optional<std::size_t> Read(char* into, std::size_t room) override;
  std::string FailureReason() const override;
  std::string_view MapRest() override;
  void ReleaseMapped(const char* upTo) override;
  void Unmap() override;
  bool MarkStart() override;
  bool ReadAgain() override;

 private:
  int descriptor_;
  std::size_t smallestMapped_;
  off_t start_ = -1;  // where MarkStart() found a regular file's input to start
  int error_ = 0;
  char* mapping_ = nullptr;
  std::size_t mappedBytes_ = 0;
  std::size_t released_ = 0;  // the pages before this offset are given back
};

// A descriptor written with writev(2), however short its writes. It is not closed here.
class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {}
  bool Write(std::span<const iovec> pieces) override;
  std::string FailureReason() const override;

 private:
  int descriptor_;
  int error_ = 0;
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
