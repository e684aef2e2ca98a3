#include "markup/text/cluster_finder.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tamrela::grapheme {

// ICU's break iterator, one per thread and kept from text to text: opening one costs more than
// segmenting a short line. Each finder sets its own window of text on it before reading it.
struct Segmenter {
  icu::LocalUTextPointer window;
  icu::LocalUBreakIteratorPointer iterator;
  std::uint64_t reader = 0;   // the finder whose window the iterator reads now
  std::uint64_t readers = 0;  // finders that have used it on this thread
};

namespace {

Segmenter& ThreadSegmenter() {
  thread_local Segmenter segmenter;
  return segmenter;
}

}  // namespace

std::size_t ClusterFinder::EndOfCharacterAt(std::size_t at) {
  Segmenter& segmenter = ThreadSegmenter();
  std::size_t reach = kMargin;
  while (true) {
    if (id_ == 0 || segmenter.reader != id_ || at < begin_ || at >= end_ ||
        (end_ < text_.size() && end_ - at < reach)) {
      Open(segmenter, at, reach);
    }
    UBreakIterator* iterator = segmenter.iterator.getAlias();
    const int32_t next = at == last_ ? ubrk_next(iterator)
                                     : ubrk_following(iterator, static_cast<int32_t>(at - begin_));
    const std::size_t end = next == UBRK_DONE ? end_ : begin_ + static_cast<std::size_t>(next);
    last_ = next == UBRK_DONE ? kNowhere : end;
    if (end < end_ || end_ == text_.size()) return end;
    reach = 2 * (end_ - at);  // the character may go on past the window: widen it
  }
}

void ClusterFinder::Open(Segmenter& segmenter, std::size_t at, std::size_t reach) {
  begin_ = at;
  end_ = std::min(text_.size(), at + std::max(reach, kWindow));
  // End the window on a code point, or ICU would see a malformed sequence at its edge. A valid
  // text has at most three continuation bytes in a row; the walk checks every byte it passes.
  for (int k = 0;
       k < 3 && end_ < text_.size() && (static_cast<unsigned char>(text_[end_]) & 0xC0) == 0x80;
       ++k) {
    --end_;
  }
  UErrorCode status = U_ZERO_ERROR;
  // Reopening a UText reuses it; the first opening hands over a new one.
  UText* window = utext_openUTF8(segmenter.window.getAlias(), text_.data() + begin_,
                                 static_cast<int64_t>(end_ - begin_), &status);
  if (segmenter.window.isNull()) segmenter.window.adoptInstead(window);
  if (segmenter.iterator.isNull()) {
    segmenter.iterator.adoptInstead(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  }
  ubrk_setUText(segmenter.iterator.getAlias(), segmenter.window.getAlias(), &status);
  if (U_FAILURE(status)) {
    segmenter.reader = 0;
    throw std::runtime_error(std::string("cannot split text into characters: ") +
                             u_errorName(status));
  }
  ubrk_first(segmenter.iterator.getAlias());
  if (id_ == 0) id_ = ++segmenter.readers;
  segmenter.reader = id_;
  last_ = at;
}

}  // namespace tamrela::grapheme
