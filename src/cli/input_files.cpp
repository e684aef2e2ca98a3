#include "cli/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>

#include "cli/message_text.h"
#include "cli/usage.h"

namespace tamrela::cli {
namespace {

// Bytes in memory, read as an input's.
class HeldSource final : public ByteSource {
 public:
  explicit HeldSource(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    const std::size_t count = std::min(room, bytes_.size());
    bytes_.copy(into, count);
    bytes_.remove_prefix(count);
    return count;
  }
  std::string FailureReason() const override { return {}; }

 private:
  std::string_view bytes_;
};

}  // namespace

InputFile::InputFile(const HeldInput& held)
    : own_(std::make_unique<HeldSource>(held.bytes)), name_(held.name) {
  source_ = own_.get();
}

InputFile::InputFile(InputFile&& other) noexcept
    : source_(std::exchange(other.source_, nullptr)),
      own_(std::move(other.own_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      name_(std::move(other.name_)) {}

InputFile::~InputFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<InputFile> InputFile::Open(const std::string& path, ByteSource& standardInput,
                                         std::string& why) {
  InputFile input;
  if (path == kStandardInputArgument) {
    input.source_ = &standardInput;
    input.name_ = {.shown = "standard input", .noun = "standard input"};
    return input;
  }
  // A FIFO waits here for its writer, as it does for cat.
  input.descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (input.descriptor_ < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  // A folder opens, and only its first read would fail; it is told before any line is read.
  struct stat status {};
  if (::fstat(input.descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
    why = "it is a folder";
    return std::nullopt;
  }
  input.own_ = std::make_unique<DescriptorSource>(input.descriptor_);
  input.source_ = input.own_.get();
  // A name that is not printable is shown escaped; an empty one quoted, so that it shows.
  input.name_ = {.shown = path.empty() ? Quoted(path) : Printable(path), .noun = "the file"};
  return input;
}

std::optional<InputFile> InputFiles::Next() {
  if (held_ != nullptr) {
    if (next_ >= held_->size()) return std::nullopt;
    return InputFile((*held_)[next_++]);
  }
  while (next_ < paths_.size()) {
    const std::string& path = paths_[next_++];
    if (path == kStandardInputArgument) {
      if (standardInputTaken_) continue;
      standardInputTaken_ = true;
    }
    std::string why;
    if (std::optional<InputFile> input = InputFile::Open(path, standardInput_, why)) return input;
    err_ << kProgramName << ": cannot read " << (path.empty() ? Quoted(path) : Printable(path))
         << ": " << why << '\n';
    failed_ = true;
  }
  return std::nullopt;
}

void NoteTextNamingAFile(const std::string& text, std::ostream& err) {
  struct stat status {};
  if (text.empty() || text == kStandardInputArgument || ::stat(text.c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return;
  }
  err << kProgramName << ": note: " << Quoted(text)
      << " was coloured as text; to colour the lines of the file, use --input " << Quoted(text)
      << '\n';
}

}  // namespace tamrela::cli
