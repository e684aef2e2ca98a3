#include "cli/two_readings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "cli/line_rules.h"

namespace tamrela::cli {

SecondReading SecondReading::OfInput(ByteSource& in, std::size_t memoryBytes) {
  return SecondReading(in, memoryBytes, in.MarkStart(), std::nullopt);
}

SecondReading SecondReading::OfLine(ByteSource& in, std::size_t readAhead, bool marked) {
  std::optional<FilePlace> place = in.NextPlace();
  if (place) {
    place->offset -= static_cast<off_t>(readAhead);
    if (!marked) in.MarkStart();
  }
  return SecondReading(in, 0, place.has_value(), place);
}

// Held in memory while the copy is small; once it is not, moved to a temporary file, which
// takes what comes after.
bool SecondReading::Keep(std::string_view bytes) {
  if (!notKept_.empty()) return false;
  if (!file_ && held_.size() + bytes.size() <= memoryBytes_) {
    held_.Append(bytes);
    return true;
  }
  if (!file_) {
    try {
      file_.emplace();
    } catch (const std::system_error& e) {
      notKept_ = std::strerror(e.code().value());
      return false;
    }
    if (!file_->Append(held_.bytes())) {
      notKept_ = std::strerror(errno);
      return false;
    }
    held_ = HeldBytes();
  }
  if (!file_->Append(bytes)) {
    notKept_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool SecondReading::KeepAll(std::size_t limit, std::size_t blockBytes, bool& readFailed) {
  // A copy that may be held in memory whole is read straight into it.
  if (limit <= memoryBytes_ && !file_ && held_.size() == 0) {
    std::optional<HeldBytes> all = HeldBytes::ReadAll(*in_, limit, blockBytes, readFailed);
    if (!all) return false;
    held_ = std::move(*all);
    return true;
  }
  std::string block(std::max<std::size_t>(blockBytes, 1), '\0');
  for (std::size_t total = 0;;) {
    const std::optional<std::size_t> count = in_->Read(block.data(), block.size());
    if (!count) {
      readFailed = true;
      return false;
    }
    if (*count == 0) return true;
    total += *count;
    if (total > limit || !Keep(std::string_view(block).substr(0, *count))) return false;
  }
}

std::optional<HeldBytes> SecondReading::TakeHeld() {
  if (file_) return std::nullopt;
  return std::exchange(held_, HeldBytes());
}

std::optional<std::size_t> SecondReading::ReadAt(std::size_t offset, char* into,
                                                 std::size_t room) const {
  if (place_) {
    return tamrela::cli::ReadAt(place_->descriptor, place_->offset + static_cast<off_t>(offset),
                                into, room);
  }
  if (file_)
    return tamrela::cli::ReadAt(file_->descriptor(), static_cast<off_t>(offset), into, room);
  const std::string_view held = held_.bytes();
  if (offset >= held.size()) return 0;
  const std::size_t count = std::min(room, held.size() - offset);
  std::memcpy(into, held.data() + offset, count);
  return count;
}

std::string SecondReading::ChangeWords(std::string_view seen) const {
  if (rereads_ && in_->Grew()) return "it grew after it was first read";
  return std::string(seen);
}

// Weak, so that a build of the program for tests can put its own in its place.
[[gnu::weak]] void BetweenReadings() {}

void ReportChange(std::ostream& err, const InputName& input, std::size_t lineNumber,
                  std::string_view what, std::string_view how) {
  Report(err, input, lineNumber,
         input.noun + " changed between the two readings of " + std::string(what) + ": " +
             std::string(how));
}

}  // namespace tamrela::cli
