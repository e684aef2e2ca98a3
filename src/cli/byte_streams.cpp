#include "cli/byte_streams.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <system_error>
#include <vector>

namespace tamrela::cli {
namespace {

// The most bytes one read(2) or write(2) moves on Linux.
constexpr std::size_t kLargestTransfer = 0x7FFFF000;

std::string ErrorText(int error) {
  return error == 0 ? std::string() : std::string(std::strerror(error));
}

}  // namespace

std::optional<std::size_t> DescriptorSource::Read(char* into, std::size_t room) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, into, std::min(room, kLargestTransfer));
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) continue;
    error_ = errno;
    return std::nullopt;
  }
}

std::string DescriptorSource::FailureReason() const {
  return ErrorText(error_);
}

bool DescriptorSource::MarkStart() {
  if (::fstat(descriptor_, &marked_) != 0 || !S_ISREG(marked_.st_mode)) return false;
  start_ = ::lseek(descriptor_, 0, SEEK_CUR);
  return start_ >= 0;
}

bool DescriptorSource::SameAsMarked() const {
  if (start_ < 0) return true;
  struct stat now {};
  if (::fstat(descriptor_, &now) != 0) return false;
  // The time of change too: a program can put the time of modification back, as touch -d does,
  // but setting it is itself a change the file's ctime records.
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  return now.st_size == marked_.st_size && same(now.st_mtim, marked_.st_mtim) &&
         same(now.st_ctim, marked_.st_ctim);
}

bool DescriptorSource::Grew() const {
  struct stat now {};
  return start_ >= 0 && ::fstat(descriptor_, &now) == 0 && now.st_size > marked_.st_size;
}

std::optional<FilePlace> DescriptorSource::NextPlace() const {
  struct stat now {};
  if (::fstat(descriptor_, &now) != 0 || !S_ISREG(now.st_mode)) return std::nullopt;
  const off_t offset = ::lseek(descriptor_, 0, SEEK_CUR);
  if (offset < 0) return std::nullopt;
  return FilePlace{descriptor_, offset};
}

std::optional<std::size_t> ReadAt(int descriptor, off_t offset, char* into, std::size_t room) {
  for (;;) {
    const ssize_t count = ::pread(descriptor, into, std::min(room, kLargestTransfer), offset);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

namespace {

// The folder temporary files go in: $TMPDIR when it is set, or /tmp.
std::string TemporaryFolder() {
  const char* named = std::getenv("TMPDIR");
  return named != nullptr && *named != '\0' ? named : "/tmp";
}

}  // namespace

// A file with no name at all where the file system allows one, so that not even a crash leaves it
// behind; otherwise one made with a unique name and unlinked at once.
TemporaryFile::TemporaryFile() {
  const std::string folder = TemporaryFolder();
  descriptor_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    std::string pattern = folder + "/tamrela-markup-XXXXXX";
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ >= 0) ::unlink(pattern.c_str());
  }
  if (descriptor_ < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary file");
  }
}

TemporaryFile::~TemporaryFile() {
  ::close(descriptor_);
}

bool TemporaryFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written =
        ::write(descriptor_, bytes.data(), std::min(bytes.size(), kLargestTransfer));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool DescriptorSource::ReadAgain() {
  if (start_ < 0) return false;
  if (::lseek(descriptor_, start_, SEEK_SET) >= 0) return true;
  error_ = errno;
  return false;
}

bool DescriptorSink::Write(std::span<const iovec> pieces) {
  // writev takes at most IOV_MAX pieces and may write fewer bytes than asked for; the rest of a
  // piece it cut short goes out with write(2).
  std::size_t next = 0;    // the first piece not written whole
  std::size_t offset = 0;  // how much of it is written
  while (next < pieces.size()) {
    const iovec& piece = pieces[next];
    const ssize_t written =
        offset > 0
            ? ::write(descriptor_, static_cast<const char*>(piece.iov_base) + offset,
                      std::min(piece.iov_len - offset, kLargestTransfer))
            : ::writev(descriptor_, &piece,
                       static_cast<int>(std::min<std::size_t>(pieces.size() - next, IOV_MAX)));
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    const std::size_t before = next;
    std::size_t done = offset + static_cast<std::size_t>(written);
    while (next < pieces.size() && pieces[next].iov_len <= done) done -= pieces[next++].iov_len;
    if (next == before && done == offset) {
      error_ = EIO;  // no progress and no error: trying again would loop for ever
      return false;
    }
    offset = done;
  }
  return true;
}

std::string DescriptorSink::FailureReason() const {
  return ErrorText(error_);
}

bool DescriptorSink::ReaderGone() const {
  return error_ == EPIPE;
}

std::optional<std::size_t> StreamSource::Read(char* into, std::size_t room) {
  if (in_.bad()) return std::nullopt;
  const auto wanted = static_cast<std::streamsize>(std::min(room, kLargestTransfer));
  // What the stream holds already is taken as it is. Otherwise one byte is read the blocking
  // way: a stream whose source fails part way through a larger read drops what it had read.
  std::streamsize count = in_.readsome(into, wanted);
  if (count == 0 && !in_.eof()) {
    in_.read(into, 1);
    count = in_.gcount();
    if (count == 1 && wanted > 1)
      count += std::max<std::streamsize>(in_.readsome(into + 1, wanted - 1), 0);
  }
  if (count > 0) return static_cast<std::size_t>(count);
  if (in_.bad()) return std::nullopt;
  return 0;
}

bool StreamSink::Write(std::span<const iovec> pieces) {
  for (const iovec& piece : pieces) {
    out_.write(static_cast<const char*>(piece.iov_base),
               static_cast<std::streamsize>(piece.iov_len));
  }
  out_.flush();
  return static_cast<bool>(out_);
}

}  // namespace tamrela::cli
