#pragma once

// The buffer every markup writer appends to. What it does with the bytes is its owner's choice:
// keep them all (the window, the tests), count and drop them (a size budget), or hand long
// stretches on to be written out as they come (the command line's streaming).

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrela {

// Collects markup. Long pieces of the coloured text can be handed on with what is buffered
// before them instead of being copied, so that a long line's markup need not be held whole.
class MarkupBuffer {
 public:
  // Receives the buffered markup and the text piece that follows it, and takes care of both: it
  // may write them out and empty `buffered`, or keep them for later (holding on to `text` or
  // appending it to `buffered`). Later markup is appended to whatever `buffered` then holds.
  using Spill = void (*)(void* context, std::string& buffered, std::string_view text);

  MarkupBuffer() = default;
  // Text pieces of `threshold` bytes or more go to `spill`; so does every piece, the writer's
  // own markup too (with an empty text), once `bufferLimit` bytes or more are buffered, so that
  // the spill can write out markup made of many short pieces before it grows large.
  MarkupBuffer(Spill spill, void* context, std::size_t threshold,
               std::size_t bufferLimit = static_cast<std::size_t>(-1))
      : spill_(spill), context_(context), threshold_(threshold), bufferLimit_(bufferLimit) {}
  // Counts the markup instead of keeping it: `bytes()` holds at most `bufferLimit` bytes at a
  // time, the rest is counted and dropped.
  static MarkupBuffer Counting(std::size_t& count, std::size_t bufferLimit = 4096) {
    return MarkupBuffer(CountAndDrop, &count, 0, bufferLimit);
  }

  std::string& bytes() { return bytes_; }
  const std::string& bytes() const { return bytes_; }
  // Whether text of `size` bytes could be handed on rather than buffered.
  bool HandsOnText(std::size_t size) const { return spill_ != nullptr && size >= threshold_; }

  // Markup of the writer's own: always buffered.
  MarkupBuffer& operator+=(std::string_view piece) {
    bytes_.append(piece);
    if (bytes_.size() >= bufferLimit_) spill_(context_, bytes_, {});
    return *this;
  }
  MarkupBuffer& operator+=(char c) {
    bytes_.push_back(c);
    if (bytes_.size() >= bufferLimit_) spill_(context_, bytes_, {});
    return *this;
  }
  // A piece of the coloured text, as it is.
  void AppendText(std::string_view text) {
    if (spill_ != nullptr && (text.size() >= threshold_ || bytes_.size() >= bufferLimit_)) {
      spill_(context_, bytes_, text);
    } else {
      bytes_.append(text);
    }
  }

 private:
  static void CountAndDrop(void* count, std::string& buffered, std::string_view text) {
    *static_cast<std::size_t*>(count) += buffered.size() + text.size();
    buffered.clear();
  }

  std::string bytes_;
  Spill spill_ = nullptr;
  void* context_ = nullptr;
  std::size_t threshold_ = 0;
  std::size_t bufferLimit_ = static_cast<std::size_t>(-1);
};

}  // namespace tamrela
