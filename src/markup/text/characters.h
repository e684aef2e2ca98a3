#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tamrela {

// Long texts are handled in blocks: windows handed to ICU, runs of ASCII, kept boundaries. Fuzz
// builds divide their sizes by 64 (TAMRELA_SMALL_TEXT_BLOCKS), so that texts of a few KiB cross
// every edge that texts of megabytes cross in use, at hundreds of inputs a second.
#ifdef TAMRELA_SMALL_TEXT_BLOCKS
inline constexpr std::size_t kTextBlockScale = 64;
#else
inline constexpr std::size_t kTextBlockScale = 1;
#endif

// A UTF-8 text seen as a sequence of characters: user-perceived characters (extended grapheme
// clusters), except that CR and LF always count as one character each. This is the one place that
// splits text into characters; everything else counts and cuts in these characters.
class TextCharacters {
 public:
  // No text: zero characters.
  TextCharacters() = default;
  // Throws InvalidText when the text is not valid UTF-8. The text must outlive this object.
  explicit TextCharacters(std::string_view text);

  // Takes a new text as the constructor does, keeping the memory of the last one, so that many
  // lines can be read one after another without allocating. Throws InvalidText.
  void Assign(std::string_view text);

  std::string_view text() const { return text_; }
  std::size_t size() const { return count_; }

  // Whether OffsetAtHand() answers for this text: it is all ASCII, or short enough that where
  // each character starts is kept. Then an offset is looked up, not walked to.
  bool OffsetsAtHand() const { return keptStarts_ != 0 || checkpoints_.empty(); }
  // Where character `position` starts (the text's length from size() on), when OffsetsAtHand().
  std::size_t OffsetAtHand(std::size_t position) const {
    const std::size_t at = position < count_ ? position : count_;
    return keptStarts_ != 0 ? std::size_t{starts_[at]} : at;
  }

  // The byte offset at which each character position (0-based, ascending, at most size()) starts;
  // position size() gives the length of the text in bytes.
  std::vector<std::size_t> ByteOffsets(std::span<const std::size_t> positions) const;
  // The same into `offsets`, which is emptied first.
  void ByteOffsets(std::span<const std::size_t> positions, std::vector<std::size_t>& offsets) const;

 private:
  // A character boundary: `characters` characters lie in the `bytes` before it.
  struct Checkpoint {
    std::size_t characters;
    std::size_t bytes;
    std::size_t width;  // bytes of each character of the run of equal characters that starts here
  };
  // Boundaries at least `spacing_` characters apart, so that finding an offset walks over a few
  // characters at most. Every boundary is kept while there are few; past kMostCheckpoints every
  // other one is dropped and the spacing doubles, so their memory stays small whatever the text.
  // Empty when the text is all ASCII or short (kMostShortTextBytes).
  static constexpr std::size_t kMostCheckpoints = (std::size_t{1} << 16) / kTextBlockScale;

  // A short text keeps where each of its characters starts instead, and its length last, so that
  // an offset is looked up rather than walked to: the common case of a line of a few words.
  static constexpr std::size_t kMostShortTextBytes = 4096 / kTextBlockScale;

  // Walks the text, keeping every character's start (a short text) or its checkpoints.
  void Walk(bool keepsStarts);
  // Keeps a checkpoint, making room among them as the comment above says.
  void Record(std::size_t characters, std::size_t bytes, std::size_t width);

  using CheckpointIterator = std::vector<Checkpoint>::const_iterator;
  // The last checkpoint at or before `position` (less than size()), looked for from `from` on.
  CheckpointIterator LastCheckpointUpTo(std::size_t position, CheckpointIterator from) const;

  std::string_view text_;
  std::size_t count_ = 0;
  std::size_t spacing_ = 1;
  std::vector<Checkpoint> checkpoints_;
  std::vector<std::uint32_t> starts_;
  std::size_t keptStarts_ = 0;  // of starts_, none but for a short text that is not all ASCII
};

// The number of characters in a UTF-8 text. Throws InvalidText.
std::size_t CountCharacters(std::string_view text);

}  // namespace tamrela
