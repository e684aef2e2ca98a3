#include "markup/writing/short_run_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "markup/writing/color_digits.h"

namespace tamrela {
namespace {

// Copies `size` bytes, at most 64, in a few moves of fixed size, overlapping where the size falls
// between them: for the one or two characters of a gradient's run, a call to memcpy costs more
// than the copy.
void CopyShort(char* to, const char* from, std::size_t size) {
  if (size >= 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Whether the byte at `at` starts a character that text showing its controls writes otherwise:
// a C0 control but tab and the line ends, DEL, or a C1 control (0xC2 and a second byte below
// 0xA0).
bool IsShownControlAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte == 0xC2) return at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0;
  return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
}

// Whether `text` holds such a character; eight bytes at a time, each word that may hold one looked
// at byte by byte.
bool HoldsShownControl(std::string_view text) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto hasByte = [](std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kEveryByte * byte);
    return (x - kEveryByte) & ~x & kHighBits;
  };
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t below = (word - kEveryByte * 0x20) & ~word & kHighBits;
    if ((below | hasByte(word, 0x7F) | hasByte(word, 0xC2)) == 0) continue;
    for (std::size_t k = at; k < at + 8; ++k) {
      if (IsShownControlAt(text, k)) return true;
    }
  }
  for (; at < text.size(); ++at) {
    if (IsShownControlAt(text, at)) return true;
  }
  return false;
}

}  // namespace

ShortRunWriter::ShortRunWriter(const Dialect& dialect, TextWriter text, const FontStyle& style) {
  std::string middle(dialect.runMiddle);
  if (dialect.styleAfterEachColor) OpenStyle(middle, dialect, style);
  middle += dialect.beforeText;
  showsControls_ = text == AppendTextShowingControls;
  usable_ = (text == AppendPlainText || showsControls_) && dialect.color == AppendHexColor &&
            dialect.afterColor == nullptr && dialect.between.empty() &&
            dialect.runOpen.size() + 6 + middle.size() <= sizeof head_ &&
            dialect.runClose.size() <= sizeof close_;
  if (!usable_) return;
  // Copied as ranges: a dialect's empty tags may have no data at all.
  std::ranges::copy(dialect.runOpen, head_);
  hexAt_ = dialect.runOpen.size();
  std::ranges::copy(middle, head_ + hexAt_ + 6);
  headSize_ = hexAt_ + 6 + middle.size();
  std::ranges::copy(dialect.runClose, close_);
  closeSize_ = dialect.runClose.size();
}

bool ShortRunWriter::Append(MarkupBuffer& out, const Rgb& color, std::string_view text) {
  if (!usable_ || text.size() > kMostTextBytes || (checkEachRun_ && HoldsShownControl(text)) ||
      out.HandsOnText(text.size())) {
    Flush(out);
    return false;
  }
  if (used_ > sizeof chunk_ - kMostRunBytes) Flush(out);
  char* at = chunk_ + used_;
  std::memcpy(at, head_, sizeof head_);
  WriteHex(at + hexAt_, color);
  at += headSize_;
  CopyShort(at, text.data(), text.size());
  at += text.size();
  std::memcpy(at, close_, sizeof close_);
  used_ = static_cast<std::size_t>(at + closeSize_ - chunk_);
  return true;
}

// A gradient's runs lie one after another in the line: each stretch of them is looked over in
// one go, at the cost of a compare a run.
void ShortRunWriter::Prepare(std::span<const ColoredRun> runs) {
  checkEachRun_ = false;
  if (!showsControls_) return;
  const char* start = nullptr;
  const char* end = nullptr;
  for (const ColoredRun& run : runs) {
    if (run.text.data() != end) {
      if (start != end && HoldsShownControl({start, end})) {
        checkEachRun_ = true;
        return;
      }
      start = run.text.data();
    }
    end = run.text.data() + run.text.size();
  }
  checkEachRun_ = start != end && HoldsShownControl({start, end});
}

void ShortRunWriter::Flush(MarkupBuffer& out) {
  if (used_ == 0) return;
  out += std::string_view(chunk_, used_);
  used_ = 0;
}

}  // namespace tamrela
