#include "cli/line_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "markup/errors.h"

namespace tamrela::cli {

LineReader::LineReader(HeldBytes held, std::size_t maxLineBytes)
    : source_(nullptr),
      maxLineBytes_(std::min(maxLineBytes, std::numeric_limits<std::size_t>::max() / 2)),
      blockBytes_(2),
      end_(held.size()),
      ended_(true),
      held_(std::move(held)) {
  capacity_ = held_->capacity_;
}

LineReader::LineReader(ByteSource& source, std::size_t maxLineBytes, std::size_t blockBytes)
    : source_(&source),
      // A limit near the largest size_t is no limit; kept below it, the sums here cannot wrap.
      maxLineBytes_(std::min(maxLineBytes, std::numeric_limits<std::size_t>::max() / 2)),
      blockBytes_(std::max<std::size_t>(blockBytes, 2)) {
  if (!MakeRoom()) throw std::bad_alloc();
}

// The line from begin_ up to the line end at `lineEnd` in `bytes`, without the CR of a CR LF.
LineReader::Event LineReader::TakeLine(const char* bytes, std::size_t lineEnd) {
  std::size_t size = lineEnd - begin_;
  if (size > 0 && bytes[lineEnd - 1] == '\r') --size;
  endsWithCr_ = size < lineEnd - begin_;
  line_ = std::string_view(bytes + begin_, size);
  begin_ = scan_ = lineEnd + 1;
  ++lineNumber_;
  return size > maxLineBytes_ ? Event::TooLong : Event::Line;
}

// Whether a line of `size` bytes, read whole already, is still handed on piece by piece, as a
// line longer than the window is however much of it a read brought in.
bool LineReader::HandedOnInPieces(std::size_t size) {
  longLine_ = windowBytes_ != 0 && size > windowBytes_ && size <= maxLineBytes_;
  if (longLine_) scan_ = begin_;
  return longLine_;
}

LineReader::Event LineReader::Next() {
  if (outOfMemory_) {
    outOfMemory_ = false;
    return Event::OutOfMemory;
  }
  if (skipping_) {
    if (const Event skipped = SkipLine(); skipped != Event::Line) return skipped;
  }
  const char* const bytes = Bytes();
  if (const void* found = end_ > scan_ ? std::memchr(bytes + scan_, '\n', end_ - scan_) : nullptr) {
    const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    if (HandedOnInPieces(lineEnd - begin_)) return Event::NeedInput;
    return TakeLine(bytes, lineEnd);
  }
  scan_ = end_;
  const std::size_t pending = end_ - begin_;
  if (ended_) {
    if (pending == 0) return Event::End;
    if (HandedOnInPieces(pending)) return Event::NeedInput;
    // A last line without a line end is taken as it is, a trailing CR included.
    line_ = std::string_view(bytes + begin_, pending);
    endsWithCr_ = false;
    begin_ = scan_ = end_;
    ++lineNumber_;
    return pending > maxLineBytes_ ? Event::TooLong : Event::Line;
  }
  // The line may still end in a CR that its LF will take away, so one byte more may be held.
  if (pending > maxLineBytes_ + 1 || (pending > maxLineBytes_ && bytes[end_ - 1] != '\r')) {
    ++lineNumber_;
    skipping_ = true;
    begin_ = scan_ = end_ = 0;
    return Event::TooLong;
  }
  longLine_ = windowBytes_ != 0 && pending > windowBytes_;
  return Event::NeedInput;
}

LineReader::PieceEnd LineReader::NextPiece(std::string_view& piece) {
  for (;;) {
    const char* const bytes = buffer_.get();
    if (end_ > begin_) {
      const void* found = std::memchr(bytes + begin_, '\n', end_ - begin_);
      if (found != nullptr) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
        piece = std::string_view(bytes + begin_, at - begin_);
        begin_ = scan_ = at + 1;
        return PieceEnd::LineEnd;
      }
      piece = std::string_view(bytes + begin_, end_ - begin_);
      begin_ = scan_ = end_ = 0;
      return PieceEnd::More;
    }
    piece = {};
    if (ended_) return PieceEnd::InputEnd;
    begin_ = scan_ = end_ = 0;
    const std::optional<std::size_t> count = source_->Read(buffer_.get(), capacity_);
    if (!count) return PieceEnd::ReadFailed;
    if (*count == 0) ended_ = true;
    end_ = *count;
  }
}

bool LineReader::Fill() {
  if (!MakeRoom()) {
    // The line read so far is dropped, and Next() reports it.
    ++lineNumber_;
    skipping_ = true;
    outOfMemory_ = true;
    begin_ = scan_ = end_ = 0;
    return true;
  }
  const std::optional<std::size_t> count = source_->Read(buffer_.get() + end_, capacity_ - end_);
  if (!count) {
    begin_ = scan_ = end_ = 0;
    skipping_ = false;
    return false;
  }
  if (*count == 0) ended_ = true;
  end_ += *count;
  return true;
}

// Drops what is read up to the end of the line being skipped. Returns Line once it has ended.
LineReader::Event LineReader::SkipLine() {
  const void* found = end_ > begin_ ? std::memchr(Bytes() + begin_, '\n', end_ - begin_) : nullptr;
  if (found == nullptr) {
    begin_ = scan_ = end_ = 0;
    if (ended_) {
      skipping_ = false;
      return Event::End;
    }
    return Event::NeedInput;
  }
  begin_ = scan_ = static_cast<std::size_t>(static_cast<const char*>(found) - Bytes()) + 1;
  skipping_ = false;
  return Event::Line;
}

// Makes room for a block's read after what is held of the line being read: moves that to the
// front, grows the buffer in place when it is more than half full, and gives back what a long
// line took once the lines are short again. Returns false when the memory is not there.
bool LineReader::MakeRoom() {
  if (held_) return true;  // everything is read
  // The lines handed out are given up: the writer copies what it has not yet written of them.
  loan_.reset();
  const bool made = MoveAndGrow();
  if (writer_ != nullptr) loan_.emplace(*writer_, std::string_view(buffer_.get(), capacity_));
  return made;
}

bool LineReader::MoveAndGrow() {
  const std::size_t pending = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, pending);
    begin_ = 0;
    scan_ = end_ = pending;
  }
  std::size_t wanted = capacity_;
  if (capacity_ < pending + blockBytes_ / 2) {
    // Room for the line read so far and a block, doubling so that a long line is copied
    // a few times at most; never more than the longest line needs.
    wanted = std::max(pending + blockBytes_, std::min(capacity_ * 2, maxLineBytes_ + 2));
    wanted = std::max(wanted, pending + 2);
  } else if (capacity_ > 4 * blockBytes_ && pending < blockBytes_) {
    wanted = 2 * blockBytes_;
  }
  if (wanted == capacity_) return true;
  void* grown = std::realloc(buffer_.get(), wanted);
  if (grown == nullptr) return false;
  buffer_.release();
  buffer_.reset(static_cast<char*>(grown));
  capacity_ = wanted;
  return true;
}

void LineReader::LendTo(GatherWriter& writer) {
  loan_.reset();
  writer_ = &writer;
  loan_.emplace(writer, std::string_view(Bytes(), capacity_));
}

bool LineReader::Restart() {
  if (!held_) return false;
  begin_ = scan_ = 0;
  skipping_ = outOfMemory_ = false;
  lineNumber_ = 0;
  line_ = {};
  endsWithCr_ = false;
  return true;
}

const char* LineReader::Bytes() const {
  return held_ ? held_->data_ : buffer_.get();
}

}  // namespace tamrela::cli
