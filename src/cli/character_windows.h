#pragma once

// A line too long to hold whole, cut into windows of whole characters as its bytes come.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "markup/text/characters.h"

namespace tamrela::cli {

// Cuts a line that is not held whole into windows of whole characters (grapheme clusters): its
// bytes are added as they come and held until they fill the buffer, whose bytes up to the start
// of its last character, which the bytes after it may still join, make the next window.
class CharacterWindows {
 public:
  // `keepSpacesWhole`: no window ends next to a lone space, so that a space that is a run of its
  // own in the line is one in its window, and a space in a longer run never stands alone.
  CharacterWindows(std::size_t windowBytes, bool keepSpacesWhole);

  struct Window {
    std::string_view text;   // lasts until the next call
    std::size_t characters;  // in the text
    std::size_t offset;      // of the text in the line
  };
  // Takes what fits of `bytes`; returns how many it took.
  std::size_t Add(std::string_view bytes);
  // Where the next bytes can be read to directly, to be taken with Added().
  std::span<char> Room();
  void Added(std::size_t count) { held_ += count; }
  // Leaves out the last `count` bytes added, such as a CR before the line's LF.
  void DropLast(std::size_t count) { held_ -= count; }
  // The next window, once the bytes fill the buffer or, when `lineEnded`, whatever is held.
  // Throws InvalidText, its offset in the line.
  std::optional<Window> Next(bool lineEnded);

 private:
  void DropTaken();
  std::size_t Cut();

  std::vector<char> buffer_;
  bool keepSpacesWhole_;
  std::size_t held_ = 0;
  std::size_t taken_ = 0;   // the bytes of the window handed out last
  std::size_t offset_ = 0;  // in the line, of the first byte held
  std::size_t cutCharacters_ = 0;
  TextCharacters characters_;
  std::vector<std::size_t> positions_;
  std::vector<std::size_t> offsets_;
};

}  // namespace tamrela::cli
