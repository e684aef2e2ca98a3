#include "markup/characters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "markup/errors.h"

namespace tamrela {
namespace {

bool IsAscii(char byte) {
  return static_cast<unsigned char>(byte) < 0x80;
}

// The first byte from `from` up to `limit` that is not ASCII, or `limit`; 32 bytes at a time.
std::size_t FindNonAscii(std::string_view text, std::size_t from, std::size_t limit) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = from;
  for (; at + 32 <= limit; at += 32) {
    std::uint64_t words[4];
    std::memcpy(words, text.data() + at, sizeof words);
    if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) break;
  }
  while (at < limit && IsAscii(text[at])) ++at;
  return at;
}

std::size_t FindNonAscii(std::string_view text, std::size_t from) {
  return FindNonAscii(text, from, text.size());
}

// The code point at `at`, advancing `at` past it; negative for a malformed sequence, an overlong
// form, a surrogate or a value past U+10FFFF, with `at` then left past the malformed bytes.
UChar32 NextCodePoint(std::string_view text, std::size_t& at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  auto next = static_cast<std::int64_t>(at);
  UChar32 cp = 0;
  U8_NEXT(bytes, next, length, cp);
  at = static_cast<std::size_t>(next);
  return cp;
}

void ValidateUtf8(std::string_view text, std::size_t from) {
  std::size_t at = from;
  while (true) {
    at = FindNonAscii(text, at);
    if (at == text.size()) return;
    const std::size_t start = at;
    if (NextCodePoint(text, at) < 0) throw InvalidText(start);
  }
}

int BreakProperty(UChar32 cp) {
  return u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

int AsciiBreakProperty(char byte) {
  if (byte == '\r') return U_GCB_CR;
  if (byte == '\n') return U_GCB_LF;
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x20 || value == 0x7F ? U_GCB_CONTROL : U_GCB_OTHER;
}

// A stretch of the text: `characters` characters in the bytes from `begin` to `end`. Either every
// byte is a character of its own, or the stretch is one character of one or more code points.
struct Run {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t characters = 0;
};

// ICU's break iterator over a window of the text. Its offsets are 32-bit, so it sees at most a
// window that starts at a character boundary; segmenting from a boundary gives the same
// characters as segmenting the whole text.
class ClusterFinder {
 public:
  explicit ClusterFinder(std::string_view text) : text_(text) {}

  // The end of the character that starts at the boundary `at`.
  std::size_t EndOfCharacterAt(std::size_t at) {
    std::size_t reach = kMargin;
    while (true) {
      if (iterator_.isNull() || at < begin_ || at >= end_ ||
          (end_ < text_.size() && end_ - at < reach)) {
        Open(at, reach);
      }
      const int32_t next = ubrk_following(iterator_.getAlias(), static_cast<int32_t>(at - begin_));
      const std::size_t end = next == UBRK_DONE ? end_ : begin_ + static_cast<std::size_t>(next);
      if (end < end_ || end_ == text_.size()) return end;
      reach = 2 * (end_ - at);  // the character may go on past the window: widen it
    }
  }

 private:
  static constexpr std::size_t kWindow = std::size_t{1} << 20;
  // Room left in the window below which it is moved on; a longer character widens it.
  static constexpr std::size_t kMargin = 4096;

  void Open(std::size_t at, std::size_t reach) {
    begin_ = at;
    end_ = std::min(text_.size(), at + std::max(reach, kWindow));
    // End the window on a code point, or ICU would see a malformed sequence at its edge.
    while (end_ < text_.size() && (static_cast<unsigned char>(text_[end_]) & 0xC0) == 0x80) --end_;
    UErrorCode status = U_ZERO_ERROR;
    // Reopening a UText reuses it; the first opening hands over a new one.
    UText* window = utext_openUTF8(window_.getAlias(), text_.data() + begin_,
                                   static_cast<int64_t>(end_ - begin_), &status);
    if (window_.isNull()) window_.adoptInstead(window);
    if (iterator_.isNull())
      iterator_.adoptInstead(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    ubrk_setUText(iterator_.getAlias(), window_.getAlias(), &status);
    if (U_FAILURE(status)) {
      throw std::runtime_error(std::string("cannot split text into characters: ") +
                               u_errorName(status));
    }
  }

  std::string_view text_;
  icu::LocalUTextPointer window_;
  icu::LocalUBreakIteratorPointer iterator_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// Walks a valid UTF-8 text run by run, from a character boundary. Runs of ASCII need no
// segmentation rules beyond a byte test; most other characters are settled by their own and their
// neighbour's break property; only the rest go to ICU.
class CharacterWalker {
 public:
  CharacterWalker(std::string_view text, std::size_t from)
      : text_(text), at_(from), clusters_(text) {}

  bool Next(Run& run) {
    if (at_ == text_.size()) return false;
    if (IsAscii(text_[at_])) {
      // Every ASCII byte followed by another ASCII byte ends a character; the last one before a
      // non-ASCII byte may be joined by a combining mark. Runs are capped so that a walk from a
      // checkpoint to a position stays short.
      const std::size_t limit = std::min(text_.size(), at_ + kLongestRun + 1);
      const std::size_t stop = FindNonAscii(text_, at_, limit);
      const std::size_t plain = stop == text_.size() ? stop : std::min(stop - 1, at_ + kLongestRun);
      if (plain > at_) return Take(run, plain, plain - at_);
      const std::size_t next = at_ + 1;
      if (AlwaysBreaksBetween(AsciiBreakProperty(text_[at_]), PeekAt(next))) {
        return Take(run, next, 1);
      }
      return Take(run, clusters_.EndOfCharacterAt(at_), 1);
    }
    std::size_t next = at_;
    const UChar32 cp = NextCodePoint(text_, next);
    const int property = cachedAt_ == at_ ? cachedProperty_ : BreakProperty(cp);
    if (next == text_.size() || AlwaysBreaksBetween(property, PeekAt(next))) {
      return Take(run, next, 1);
    }
    return Take(run, clusters_.EndOfCharacterAt(at_), 1);
  }

  static constexpr std::size_t kLongestRun = 4096;

 private:
  // The code point at `at`; a non-ASCII one's break property is kept for the next step.
  UChar32 PeekAt(std::size_t at) {
    if (at == text_.size()) return 0;
    std::size_t end = at;
    const UChar32 cp = NextCodePoint(text_, end);
    if (cp >= 0x80) {
      cachedAt_ = at;
      cachedProperty_ = BreakProperty(cp);
    }
    return cp;
  }

  bool AlwaysBreaksBetween(int before, UChar32 after) const {
    if (before == U_GCB_CONTROL || before == U_GCB_CR || before == U_GCB_LF) return true;
    if (before != U_GCB_OTHER) return false;
    const int next = after < 0x80 ? U_GCB_OTHER : cachedProperty_;
    return next != U_GCB_EXTEND && next != U_GCB_ZWJ && next != U_GCB_SPACING_MARK;
  }

  bool Take(Run& run, std::size_t end, std::size_t characters) {
    run = {at_, end, characters};
    at_ = end;
    return true;
  }

  std::string_view text_;
  std::size_t at_;
  ClusterFinder clusters_;
  std::size_t cachedAt_ = static_cast<std::size_t>(-1);
  int cachedProperty_ = U_GCB_OTHER;
};

constexpr std::size_t kCheckpointEvery = 4096;  // characters

}  // namespace

TextCharacters::TextCharacters(std::string_view text) : text_(text) {
  const std::size_t firstNonAscii = FindNonAscii(text_, 0);
  if (firstNonAscii == text_.size()) {
    count_ = text_.size();  // every byte a character
    return;
  }
  ValidateUtf8(text_, firstNonAscii);
  CharacterWalker walker(text_, 0);
  Run run;
  std::size_t sinceCheckpoint = kCheckpointEvery;
  while (walker.Next(run)) {
    if (sinceCheckpoint >= kCheckpointEvery) {
      checkpoints_.push_back({count_, run.begin});
      sinceCheckpoint = 0;
    }
    count_ += run.characters;
    sinceCheckpoint += run.characters;
  }
}

std::vector<std::size_t> TextCharacters::ByteOffsets(std::span<const std::size_t> positions) const {
  std::vector<std::size_t> offsets;
  offsets.reserve(positions.size());
  if (checkpoints_.empty()) {  // all ASCII
    for (const std::size_t position : positions) offsets.push_back(std::min(position, count_));
    return offsets;
  }
  // Each position is reached from the last checkpoint at or before it, so a walk covers at most a
  // few thousand characters however long the text is.
  std::optional<CharacterWalker> walker;
  Run run;
  std::size_t before = 0;  // characters before the current run
  bool have = false;
  for (const std::size_t position : positions) {
    if (position >= count_) {
      offsets.push_back(text_.size());
      continue;
    }
    const auto checkpoint = std::prev(
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), position,
                         [](std::size_t p, const Checkpoint& c) { return p < c.characters; }));
    if (!walker || checkpoint->characters > before || position < before) {
      walker.emplace(text_, checkpoint->bytes);
      before = checkpoint->characters;
      have = false;
    }
    while (!have || position >= before + run.characters) {
      if (have) before += run.characters;
      have = walker->Next(run);
    }
    offsets.push_back(run.begin + (position - before));
  }
  return offsets;
}

std::size_t CountCharacters(std::string_view text) {
  return TextCharacters(text).size();
}

}  // namespace tamrela
