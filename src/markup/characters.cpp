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

#include "markup/characters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ucptrie.h>
#include <unicode/umutablecptrie.h>
#include <unicode/uset.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "markup/errors.h"
#include "markup/utf8.h"

namespace tamrela {
namespace {

bool IsAscii(char byte) {
  return static_cast<unsigned char>(byte) < 0x80;
}

// The eight bytes of the text from `at` as one word.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// Which of the eight bytes of a word, in text order, is the first with its high bit set; the
// word has one.
std::size_t FirstHighByte(std::uint64_t highBits) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(highBits)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(highBits)) / 8;
  }
}

// The first byte from `from` up to `limit` that is not ASCII, or `limit`; 32 bytes at a time,
// then 8, then one.
std::size_t FindNonAscii(std::string_view text, std::size_t from, std::size_t limit) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = from;
  for (; at + 32 <= limit; at += 32) {
    const std::uint64_t bits =
        WordAt(text, at) | WordAt(text, at + 8) | WordAt(text, at + 16) | WordAt(text, at + 24);
    if ((bits & kHighBits) != 0) break;
  }
  for (; at + 8 <= limit; at += 8) {
    const std::uint64_t highBits = WordAt(text, at) & kHighBits;
    if (highBits != 0) return at + FirstHighByte(highBits);
  }
  while (at < limit && IsAscii(text[at])) ++at;
  return at;
}

int AsciiBreakProperty(char byte) {
  if (byte == '\r') return U_GCB_CR;
  if (byte == '\n') return U_GCB_LF;
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x20 || value == 0x7F ? U_GCB_CONTROL : U_GCB_OTHER;
}

// The break property of every code point below U+0800, which is every code point of one or two
// bytes in UTF-8 (Latin, Greek, Cyrillic, Hebrew, Arabic and their marks), read from ICU once.
using ShortPropertyTable = std::array<std::uint8_t, 0x800>;

const ShortPropertyTable& ShortCodePointProperties() {
  static const ShortPropertyTable table = [] {
    ShortPropertyTable properties{};
    for (UChar32 cp = 0; cp < 0x800; ++cp) {
      properties[static_cast<std::size_t>(cp)] =
          static_cast<std::uint8_t>(u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK));
    }
    return properties;
  }();
  return table;
}

// The break property of every code point, and a flag for the pictographs that emoji sequences
// join, in one of ICU's code point tries, built once: a look-up there is a few instructions,
// where ICU's property functions take a call each.
constexpr std::uint8_t kPictographic = 0x20;  // above every break property

struct TrieClose {
  void operator()(UCPTrie* trie) const { ucptrie_close(trie); }
};

const UCPTrie& CodePointProperties() {
  static const std::unique_ptr<UCPTrie, TrieClose> trie = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UCPMap* breaks = u_getIntPropertyMap(UCHAR_GRAPHEME_CLUSTER_BREAK, &status);
    icu::LocalUMutableCPTriePointer building(umutablecptrie_fromUCPMap(breaks, &status));
    const USet* pictographs = u_getBinaryPropertySet(UCHAR_EXTENDED_PICTOGRAPHIC, &status);
    const int32_t items = U_SUCCESS(status) ? uset_getItemCount(pictographs) : 0;
    for (int32_t item = 0; item < items && U_SUCCESS(status); ++item) {
      UChar32 first = 0;
      UChar32 last = -1;
      if (uset_getItem(pictographs, item, &first, &last, nullptr, 0, &status) != 0) continue;
      for (UChar32 cp = first; cp <= last; ++cp) {
        umutablecptrie_set(building.getAlias(), cp,
                           umutablecptrie_get(building.getAlias(), cp) | kPictographic, &status);
      }
    }
    UCPTrie* built = umutablecptrie_buildImmutable(building.getAlias(), UCPTRIE_TYPE_FAST,
                                                   UCPTRIE_VALUE_BITS_8, &status);
    if (U_FAILURE(status)) {
      ucptrie_close(built);
      throw std::runtime_error(std::string("cannot read the character properties: ") +
                               u_errorName(status));
    }
    return std::unique_ptr<UCPTrie, TrieClose>(built);
  }();
  return *trie;
}

std::uint8_t PropertiesOf(const UCPTrie& trie, UChar32 cp) {
  return static_cast<std::uint8_t>(UCPTRIE_FAST_GET(&trie, UCPTRIE_8, cp));
}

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

// ICU's break iterator, one per thread and kept from text to text: opening one costs more than
// segmenting a short line. Each finder sets its own window of text on it before reading it.
struct Segmenter {
  icu::LocalUTextPointer window;
  icu::LocalUBreakIteratorPointer iterator;
  std::uint64_t reader = 0;   // the finder whose window the iterator reads now
  std::uint64_t readers = 0;  // finders that have used it on this thread
};

Segmenter& ThreadSegmenter() {
  thread_local Segmenter segmenter;
  return segmenter;
}

// ICU's segmentation over a window of the text, for the characters that need its rules. Its
// offsets are 32-bit, so it sees at most a window that starts at a character boundary;
// segmenting from a boundary gives the same characters as segmenting the whole text. It walks
// forward from the last boundary it gave wherever it can, which is what ICU does fastest.
class ClusterFinder {
 public:
  explicit ClusterFinder(std::string_view text) : text_(text) {}

  // The end of the character that starts at the boundary `at`.
  std::size_t EndOfCharacterAt(std::size_t at) {
    Segmenter& segmenter = ThreadSegmenter();
    std::size_t reach = kMargin;
    while (true) {
      if (id_ == 0 || segmenter.reader != id_ || at < begin_ || at >= end_ ||
          (end_ < text_.size() && end_ - at < reach)) {
        Open(segmenter, at, reach);
      }
      UBreakIterator* iterator = segmenter.iterator.getAlias();
      const int32_t next = at == last_
                               ? ubrk_next(iterator)
                               : ubrk_following(iterator, static_cast<int32_t>(at - begin_));
      const std::size_t end = next == UBRK_DONE ? end_ : begin_ + static_cast<std::size_t>(next);
      last_ = next == UBRK_DONE ? kNowhere : end;
      if (end < end_ || end_ == text_.size()) return end;
      reach = 2 * (end_ - at);  // the character may go on past the window: widen it
    }
  }

 private:
  static constexpr std::size_t kWindow = (std::size_t{1} << 20) / kTextBlockScale;
  // Room left in the window below which it is moved on; a longer character widens it.
  static constexpr std::size_t kMargin = 4096 / kTextBlockScale;
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  void Open(Segmenter& segmenter, std::size_t at, std::size_t reach) {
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

  std::string_view text_;
  std::uint64_t id_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t last_ = kNowhere;  // the boundary the iterator stands at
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
  if (FindNonAscii(text_, 0, text_.size()) == text_.size()) {
    count_ = text_.size();  // every byte a character
    return;
  }
  try {
    CharacterWalker walker(text_, 0);
    Run run;
    std::size_t sinceCheckpoint = spacing_;  // characters since the last checkpoint
    while (walker.Next(run)) {
      if (sinceCheckpoint >= spacing_) {
        if (checkpoints_.size() < kMostCheckpoints) {
          checkpoints_.push_back({count_, run.begin, run.width});
        } else {
          Record(count_, run.begin, run.width);
        }
        sinceCheckpoint = count_ - checkpoints_.back().characters;
      }
      count_ += run.characters;
      sinceCheckpoint += run.characters;
    }
  } catch (...) {
    text_ = {};
    count_ = 0;
    checkpoints_.clear();
    throw;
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
  if (checkpoints_.empty()) {  // all ASCII
    for (const std::size_t position : positions) offsets.push_back(std::min(position, count_));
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
