// Splits UTF-8 text into user-perceived characters: the extended grapheme clusters of Unicode
// Standard Annex #29 as ICU's data gives them (ICU 72, Unicode 15.0 on Debian 12), except that CR
// and LF always count as one character each (rule GB3, CR x LF, is not applied).
//
// Why not ICU's character break iterator for every character: it reads 60 to 80 MB of text a
// second whatever the script, which made a 64 MiB line take over a second before any colour was
// chosen. Most text is runs of ASCII or of two-byte letters (Latin, Greek, Cyrillic, Hebrew,
// Arabic) that never join, and most of the rest is one code point followed by marks, so the
// walker below settles those itself from ICU's property data and leaves the rare clusters to the
// iterator (TakeCluster): a Prepend (GB9b), and marks after a letter past U+0800, where Indic
// conjuncts may join. The engine's splitter reads 600 MB/s of Russian, 400 MB/s of emoji-rich
// text and 15 GB/s of ASCII (`markup_bench --benchmark_filter=characters/`, 2 cores).
//
// The tests in tests/markup/characters_test.cpp hold the walker equal to the iterator, boundary
// for boundary, on a table of the rules' edge cases and on long random mixed texts; the fuzzer
// (fuzz/markup_fuzzer.cpp) compares the two on any input.

#include "markup/text/characters.h"

#include <unicode/uchar.h>
#include <unicode/ucptrie.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "markup/errors.h"
#include "markup/text/ascii_scan.h"
#include "markup/text/break_properties.h"
#include "markup/text/cluster_finder.h"
#include "markup/text/utf8.h"

namespace tamrela {
namespace {

using grapheme::AsciiBreakProperty;
using grapheme::ClusterFinder;
using grapheme::CodePointProperties;
using grapheme::kPictographic;
using grapheme::PropertiesOf;
using grapheme::ShortCodePointProperties;
using grapheme::ShortPropertyTable;

// A code point of the text: where it ends, and its break property.
struct CodePoint {
  std::size_t end = 0;
  int property = U_GCB_OTHER;
  UChar32 value = 0;
};

// The code point that starts at byte `at`. Throws InvalidText at `at` for a malformed sequence,
// an overlong form, a surrogate or a value past U+10FFFF.
CodePoint DecodeAt(std::string_view text, std::size_t at, const ShortPropertyTable& properties,
                   const UCPTrie& trie) {
  const CodePointAt c = ReadCodePoint(text, at);
  if (c.value < 0) throw InvalidText(at);
  const int property = c.value < 0x800 ? properties[static_cast<std::size_t>(c.value)]
                                       : PropertiesOf(trie, c.value) & (kPictographic - 1);
  return {c.end, property, c.value};
}

bool IsControl(int property) {
  return property == U_GCB_CONTROL || property == U_GCB_CR || property == U_GCB_LF;
}

bool IsPictographic(const UCPTrie& trie, UChar32 cp) {
  return (PropertiesOf(trie, cp) & kPictographic) != 0;
}

// Whether Hangul jamo and syllables of these properties join.
bool HangulJoins(int before, int after) {
  switch (before) {
    case U_GCB_L:
      return after == U_GCB_L || after == U_GCB_V || after == U_GCB_LV || after == U_GCB_LVT;
    case U_GCB_LV:
    case U_GCB_V:
      return after == U_GCB_V || after == U_GCB_T;
    case U_GCB_LVT:
    case U_GCB_T:
      return after == U_GCB_T;
    default:
      return false;
  }
}

bool IsHangul(int property) {
  return property == U_GCB_L || property == U_GCB_V || property == U_GCB_T ||
         property == U_GCB_LV || property == U_GCB_LVT;
}

// Marks and joiners (Extend, SpacingMark, ZWJ) join whatever comes before them but a control.
bool IsMarkOrJoiner(int property) {
  return property == U_GCB_EXTEND || property == U_GCB_SPACING_MARK || property == U_GCB_ZWJ;
}

// What the segmentation rules say of the code point after a character followed so far.
enum class Step : std::uint8_t {
  Join,    // it belongs to the character
  Break,   // the character ends before it
  AskIcu,  // the character needs rules the walker leaves to ICU
};

// A character followed code point by code point from its first one, and what the rules need to
// know of it so far.
class CharacterSoFar {
 public:
  CharacterSoFar(const CodePoint& first, const UCPTrie& trie)
      : trie_(trie),
        first_(first.value),
        base_(first.value),
        end_(first.end),
        before_(first.property),
        regionalIndicators_(first.property == U_GCB_REGIONAL_INDICATOR ? 1 : 0) {}

  // Where the character ends so far.
  std::size_t end() const { return end_; }

  // What the rules say of `next`, the code point at end(); a code point that joins is added.
  Step Add(const CodePoint& next) {
    const int after = next.property;
    if (IsControl(before_) || IsControl(after)) return Step::Break;  // GB4, GB5
    if (IsMarkOrJoiner(after)) return AddMark(next);                 // GB9, GB9a
    if (before_ == U_GCB_PREPEND) return Step::AskIcu;               // GB9b, left to ICU
    // GB999: nothing joins an ASCII character or follows a plain letter but the marks above.
    if (next.value < 0x80 || before_ == U_GCB_OTHER) return Step::Break;
    if (before_ == U_GCB_REGIONAL_INDICATOR && codePoints_ == regionalIndicators_) {
      return AddRegionalIndicator(next);  // GB12, GB13
    }
    if (IsHangul(before_)) return AddHangul(next);  // GB6, GB7, GB8
    return AddAfterMarks(next);                     // GB11, GB999
  }

 private:
  // GB9 (x Extend, x ZWJ) and GB9a (x SpacingMark), keeping track of an emoji sequence: a
  // pictograph, marks, and a joiner that joins the next pictograph.
  Step AddMark(const CodePoint& next) {
    if (next.property == U_GCB_ZWJ) joinerAfterBase_ = onlyMarksSinceBase_;
    if (next.property != U_GCB_EXTEND) onlyMarksSinceBase_ = false;
    return Append(next);
  }

  // GB12, GB13: regional indicators pair up from the start of the character.
  Step AddRegionalIndicator(const CodePoint& next) {
    if (next.property != U_GCB_REGIONAL_INDICATOR || regionalIndicators_ == 2) return Step::Break;
    regionalIndicators_ = 2;  // a flag is a pair of regional indicators
    return Append(next);
  }

  // GB6, GB7, GB8: Hangul jamo and syllables join into syllables.
  Step AddHangul(const CodePoint& next) {
    return HangulJoins(before_, next.property) ? Append(next) : Step::Break;
  }

  // A code point past U+007F after a mark or joiner, where the rules left are GB11 and GB999,
  // and the conjuncts that the walker leaves to ICU.
  Step AddAfterMarks(const CodePoint& next) {
    // GB11: a pictograph, Extend*, ZWJ x a pictograph.
    if (before_ == U_GCB_ZWJ && joinerAfterBase_ && IsPictographic(trie_, base_) &&
        IsPictographic(trie_, next.value)) {
      base_ = next.value;
      onlyMarksSinceBase_ = true;
      joinerAfterBase_ = false;
      return Append(next);
    }
    // The conjuncts of Indic scripts join letters across a virama and a joiner; their letters
    // lie past U+0800 and are never pictographs.
    if (IsMarkOrJoiner(before_) && (first_ < 0x800 || IsPictographic(trie_, first_))) {
      return Step::Break;  // GB999 after the marks of a character that cannot be a conjunct
    }
    return Step::AskIcu;  // a letter past U+0800 after marks: left to ICU
  }

  Step Append(const CodePoint& next) {
    before_ = next.property;
    end_ = next.end;
    ++codePoints_;
    return Step::Join;
  }

  const UCPTrie& trie_;
  UChar32 first_;
  UChar32 base_;  // the pictograph that the emoji sequence so far starts with
  std::size_t end_;
  int before_;  // the property of the last code point
  std::size_t codePoints_ = 1;
  std::size_t regionalIndicators_;  // leading regional indicators, counted up to a pair
  bool onlyMarksSinceBase_ = true;
  bool joinerAfterBase_ = false;
};

// A stretch of the text: `characters` characters in the bytes from `begin` to `end`. Either every
// character is one code point of `width` bytes, or the stretch is one character of one or more
// code points.
struct Run {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t characters = 0;
  std::size_t width = 1;
};

// Walks the text run by run from a character boundary, checking every code point it passes.
// Runs of ASCII need no segmentation rules beyond a byte test. Other characters are followed code
// point by code point through the rules that settle most text: controls, marks and joiners,
// emoji sequences, flags and Hangul; whatever else comes up (prepended letters, the conjuncts of
// Indic scripts) goes to ICU. Each code point is decoded once: the one looked at beyond a
// character is kept for the next step.
class CharacterWalker {
 public:
  CharacterWalker(std::string_view text, std::size_t from)
      : text_(text),
        at_(from),
        properties_(ShortCodePointProperties()),
        trie_(CodePointProperties()),
        clusters_(text) {}

  // The next run, or false at the end of the text. Throws InvalidText.
  bool Next(Run& run) {
    if (at_ == text_.size()) return false;
    if (IsAscii(text_[at_])) {
      // Every ASCII byte followed by another ASCII byte ends a character; the last one before a
      // non-ASCII byte may be joined by a combining mark. Runs are capped so that a walk from a
      // checkpoint to a position stays short.
      const std::size_t limit = std::min(text_.size(), at_ + kLongestRun + 1);
      const std::size_t stop = FindNonAscii(text_, at_, limit);
      std::size_t plain = stop == text_.size() ? stop : std::min(stop - 1, at_ + kLongestRun);
      if (stop < text_.size() && stop <= at_ + kLongestRun && !IsAscii(text_[stop])) {
        // Unless a mark or joiner follows, the last ASCII byte is a character of its own too.
        if (!IsMarkOrJoiner(Peek(stop).property)) plain = stop;
      }
      if (plain > at_) return Take(run, plain, plain - at_);
      return TakeCharacter(run, AsciiAt(at_));
    }
    if (const std::size_t letters = TwoByteLetters(); letters > 0) {
      return Take(run, at_ + 2 * letters, letters, 2);
    }
    return TakeCharacter(run, Peek(at_));
  }

  static constexpr std::size_t kLongestRun = 4096 / kTextBlockScale;

 private:
  CodePoint AsciiAt(std::size_t at) const {
    return {at + 1, AsciiBreakProperty(text_[at]), static_cast<unsigned char>(text_[at])};
  }

  const CodePoint& Peek(std::size_t at) {
    if (peekedAt_ != at) {
      peeked_ = DecodeAt(text_, at, properties_, trie_);
      peekedAt_ = at;
    }
    return peeked_;
  }

  // The character that starts at at_ with the code point `first`, followed code point by code
  // point while the segmentation rules settle its end without ICU.
  bool TakeCharacter(Run& run, const CodePoint first) {
    CharacterSoFar character(first, trie_);
    while (character.end() < text_.size()) {
      const std::size_t at = character.end();
      const Step step = character.Add(IsAscii(text_[at]) ? AsciiAt(at) : Peek(at));
      if (step == Step::Break) break;
      if (step == Step::AskIcu) return TakeCluster(run);
    }
    return Take(run, character.end(), 1);
  }

  // The character at at_ as ICU ends it, each of its code points checked.
  bool TakeCluster(Run& run) {
    std::size_t end = clusters_.EndOfCharacterAt(at_);
    std::size_t at = at_;
    while (at < end) at = IsAscii(text_[at]) ? at + 1 : Peek(at).end;

    return Take(run, std::max(end, at), 1);
  }

  // How many code points of two bytes from at_ on are characters of their own: letters of
  // Latin, Greek, Cyrillic, Hebrew or Arabic that join nothing and that nothing joins. Two bytes
  // with a lead byte C2..DF are always a valid code point.
  std::size_t TwoByteLetters() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
    const std::size_t limit = std::min(text_.size(), at_ + 2 * kLongestRun);
    std::size_t at = at_;
    while (
        at + 1 < limit && bytes[at] >= 0xC2 && bytes[at] <= 0xDF &&
        (bytes[at + 1] & 0xC0) == 0x80 &&
        properties_[static_cast<std::size_t>(((bytes[at] & 0x1F) << 6) | (bytes[at + 1] & 0x3F))] ==
            U_GCB_OTHER) {
      at += 2;
    }
    std::size_t letters = (at - at_) / 2;
    // The last one is joined by a mark or joiner that follows it.
    if (letters > 0 && at < text_.size() && !IsAscii(text_[at]) &&
        IsMarkOrJoiner(Peek(at).property)) {
      --letters;
    }
    return letters;
  }

  bool Take(Run& run, std::size_t end, std::size_t characters, std::size_t width = 1) {
    run = {at_, end, characters, width};
    at_ = end;
    return true;
  }

  std::string_view text_;
  std::size_t at_;
  const ShortPropertyTable& properties_;
  const UCPTrie& trie_;
  ClusterFinder clusters_;
  std::size_t peekedAt_ = static_cast<std::size_t>(-1);
  CodePoint peeked_;
};

// Finds where ascending character positions start by walking the text from boundaries before
// them; a walk goes on from where the last one stopped while the positions lie ahead of it.
class CharacterCursor {
 public:
  explicit CharacterCursor(std::string_view text) : text_(text) {}

  // The byte offset at which character `position` starts, found from a boundary at or before it
  // that has `characters` characters in the `bytes` before it. Throws InvalidText.
  std::size_t OffsetOf(std::size_t position, std::size_t characters, std::size_t bytes) {
    if (!walker_ || characters > before_ || position < before_) {
      walker_.emplace(text_, bytes);
      before_ = characters;
      have_ = false;
    }
    while (!have_ || position >= before_ + run_.characters) {
      if (have_) before_ += run_.characters;
      have_ = walker_->Next(run_);
    }
    return run_.begin + (position - before_) * run_.width;
  }

 private:
  std::string_view text_;
  std::optional<CharacterWalker> walker_;
  Run run_;
  std::size_t before_ = 0;  // characters before run_
  bool have_ = false;       // whether run_ holds a run of the walk
};

}  // namespace

TextCharacters::TextCharacters(std::string_view text) {
  Assign(text);
}

void TextCharacters::Assign(std::string_view text) {
  text_ = text;
  count_ = 0;
  spacing_ = 1;
  checkpoints_.clear();
  keptStarts_ = 0;
  if (FindNonAscii(text_, 0, text_.size()) == text_.size()) {
    count_ = text_.size();  // every byte a character
    return;
  }
  try {
    Walk(text_.size() <= kMostShortTextBytes);
  } catch (...) {
    text_ = {};
    count_ = 0;
    checkpoints_.clear();
    keptStarts_ = 0;
    throw;
  }
}

void TextCharacters::Walk(bool keepsStarts) {
  // A character has a byte at least, so the text's size is room enough. Grown, never shrunk: a
  // line shorter than the last needs no clearing.
  if (keepsStarts && starts_.size() < text_.size() + 1) starts_.resize(text_.size() + 1);
  CharacterWalker walker(text_, 0);
  Run run;
  std::size_t sinceCheckpoint = spacing_;  // characters since the last checkpoint
  while (walker.Next(run)) {
    if (keepsStarts) {
      for (std::size_t k = 0; k < run.characters; ++k) {
        starts_[count_ + k] = static_cast<std::uint32_t>(run.begin + k * run.width);
      }
    } else if (sinceCheckpoint >= spacing_) {
      Record(count_, run.begin, run.width);
      sinceCheckpoint = count_ - checkpoints_.back().characters;
    }
    count_ += run.characters;
    sinceCheckpoint += run.characters;
  }
  if (keepsStarts) {
    starts_[count_] = static_cast<std::uint32_t>(text_.size());
    keptStarts_ = count_ + 1;
  }
}

void TextCharacters::Record(std::size_t characters, std::size_t bytes, std::size_t width) {
  if (checkpoints_.size() == kMostCheckpoints) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < checkpoints_.size(); k += 2) checkpoints_[kept++] = checkpoints_[k];
    checkpoints_.resize(kept);
    spacing_ *= 2;
    if (characters - checkpoints_.back().characters < spacing_) return;
  }
  checkpoints_.push_back({characters, bytes, width});
}

std::vector<std::size_t> TextCharacters::ByteOffsets(std::span<const std::size_t> positions) const {
  std::vector<std::size_t> offsets;
  ByteOffsets(positions, offsets);
  return offsets;
}

TextCharacters::CheckpointIterator TextCharacters::LastCheckpointUpTo(
    std::size_t position, CheckpointIterator from) const {
  if (position < from->characters) from = checkpoints_.begin();  // not ascending after all
  // The next position is mostly a few checkpoints on: look there first, then search.
  for (int steps = 0; steps < 8; ++steps) {
    if (std::next(from) == checkpoints_.end() || std::next(from)->characters > position) {
      return from;
    }
    ++from;
  }
  return std::prev(
      std::upper_bound(from, checkpoints_.end(), position,
                       [](std::size_t p, const Checkpoint& c) { return p < c.characters; }));
}

void TextCharacters::ByteOffsets(std::span<const std::size_t> positions,
                                 std::vector<std::size_t>& offsets) const {
  offsets.clear();
  offsets.reserve(positions.size());
  if (OffsetsAtHand()) {
    for (const std::size_t position : positions) offsets.push_back(OffsetAtHand(position));
    return;
  }
  // Each position is reached from the last checkpoint at or before it, so a walk covers a few
  // characters at most however long the text is.
  CharacterCursor cursor(text_);
  auto from = checkpoints_.begin();
  for (const std::size_t position : positions) {
    if (position >= count_) {
      offsets.push_back(text_.size());
      continue;
    }
    from = LastCheckpointUpTo(position, from);
    const Checkpoint& checkpoint = *from;
    if (spacing_ == 1) {
      // Every run of equal characters starts at a checkpoint: the position lies in this one's.
      offsets.push_back(checkpoint.bytes + (position - checkpoint.characters) * checkpoint.width);
      continue;
    }
    const Checkpoint next = std::next(from) == checkpoints_.end()
                                ? Checkpoint{count_, text_.size(), 1}
                                : *std::next(from);
    if (next.bytes - checkpoint.bytes == next.characters - checkpoint.characters) {
      // As many bytes as characters: every character between them is one byte.
      offsets.push_back(checkpoint.bytes + (position - checkpoint.characters));
      continue;
    }
    offsets.push_back(cursor.OffsetOf(position, checkpoint.characters, checkpoint.bytes));
  }
}

std::size_t CountCharacters(std::string_view text) {
  return TextCharacters(text).size();
}

}  // namespace tamrela
