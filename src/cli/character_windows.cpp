#include "cli/character_windows.h"

#include <algorithm>
#include <cstring>

#include "markup/errors.h"

namespace tamrela::cli {

namespace {

// The bytes of `text` up to a UTF-8 sequence at its end that the bytes after it may complete.
std::size_t WholeSequences(std::string_view text) {
  std::size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 3 &&
         (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead == 0) return text.size();
  const auto first = static_cast<unsigned char>(text[lead - 1]);
  const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  return lead - 1 + length > text.size() ? lead - 1 : text.size();
}

}  // namespace

CharacterWindows::CharacterWindows(std::size_t windowBytes, bool keepSpacesWhole)
    : buffer_(std::max<std::size_t>(windowBytes, 8)), keepSpacesWhole_(keepSpacesWhole) {}

std::size_t CharacterWindows::Add(std::string_view bytes) {
  const std::span<char> room = Room();
  const std::size_t count = std::min(room.size(), bytes.size());
  std::memcpy(room.data(), bytes.data(), count);
  held_ += count;
  return count;
}

std::span<char> CharacterWindows::Room() {
  DropTaken();
  return std::span<char>(buffer_).subspan(held_);
}

std::optional<CharacterWindows::Window> CharacterWindows::Next(bool lineEnded) {
  DropTaken();
  if (held_ == 0 || (!lineEnded && held_ < buffer_.size())) return std::nullopt;
  const std::string_view text(buffer_.data(), held_);
  if (lineEnded) {
    try {
      characters_.Assign(text);
    } catch (const InvalidText& e) {
      throw InvalidText(offset_ + e.byteOffset());
    }
    taken_ = held_;
    return Window{text, characters_.size(), offset_};
  }
  const std::size_t cut = Cut();
  if (cut == 0) {
    // One character, or spaces, fill the buffer: it grows until a place to cut comes.
    buffer_.resize(2 * buffer_.size());
    return std::nullopt;
  }
  taken_ = cut;
  return Window{text.substr(0, cut), cutCharacters_, offset_};
}

// The bytes before the last character held, or before an earlier one where the cut would stand
// next to a lone space; 0 when there is no such place past the first two characters, so that
// every window holds two at least.
std::size_t CharacterWindows::Cut() {
  const std::string_view text(buffer_.data(), WholeSequences({buffer_.data(), held_}));
  try {
    characters_.Assign(text);
  } catch (const InvalidText& e) {
    throw InvalidText(offset_ + e.byteOffset());
  }
  for (std::size_t at = characters_.size(); at-- > 2;) {
    positions_.assign({at - 1, at, at + 1});
    characters_.ByteOffsets(positions_, offsets_);
    const std::string_view before = text.substr(offsets_[0], offsets_[1] - offsets_[0]);
    const std::string_view after = text.substr(offsets_[1], offsets_[2] - offsets_[1]);
    if (!keepSpacesWhole_ || (before != " " && after != " ")) {
      cutCharacters_ = at;
      return offsets_[1];
    }
  }
  return 0;
}

// Moves the bytes held after the window handed out last to the front.
void CharacterWindows::DropTaken() {
  if (taken_ == 0) return;
  std::memmove(buffer_.data(), buffer_.data() + taken_, held_ - taken_);
  held_ -= taken_;
  offset_ += taken_;
  taken_ = 0;
}

}  // namespace tamrela::cli
