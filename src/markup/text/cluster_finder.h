#pragma once

// ICU's segmentation over a window of a text, for the characters whose rules the walker leaves to
// it: prepended letters and the conjuncts of Indic scripts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markup/text/characters.h"

namespace tamrela::grapheme {

struct Segmenter;

// ICU's offsets are 32-bit, so the finder sees at most a window that starts at a character
// boundary; segmenting from a boundary gives the same characters as segmenting the whole text. It
// walks forward from the last boundary it gave wherever it can, which is what ICU does fastest.
class ClusterFinder {
 public:
  explicit ClusterFinder(std::string_view text) : text_(text) {}

  // The end of the character that starts at the boundary `at`. Throws std::runtime_error when ICU
  // cannot segment.
  std::size_t EndOfCharacterAt(std::size_t at);

 private:
  static constexpr std::size_t kWindow = (std::size_t{1} << 20) / kTextBlockScale;
  // Room left in the window below which it is moved on; a longer character widens it.
  static constexpr std::size_t kMargin = 4096 / kTextBlockScale;
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  void Open(Segmenter& segmenter, std::size_t at, std::size_t reach);

  std::string_view text_;
  std::uint64_t id_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t last_ = kNowhere;  // the boundary the iterator stands at
};

}  // namespace tamrela::grapheme
