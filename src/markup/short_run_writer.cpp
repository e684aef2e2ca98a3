#include "markup/short_run_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "markup/color_digits.h"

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

}  // namespace

ShortRunWriter::ShortRunWriter(const Dialect& dialect, TextWriter text, const FontStyle& style) {
  std::string middle(dialect.runMiddle);
  if (dialect.styleAfterEachColor) OpenStyle(middle, dialect, style);
  middle += dialect.beforeText;
  showsControls_ = text == AppendTextShowingControls;
  usable_ = (text == AppendPlainText || showsControls_) && dialect.color == AppendHexColor &&
            dialect.between.empty() && dialect.runOpen.size() + 6 + middle.size() <= sizeof head_ &&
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
  if (!usable_ || text.size() > kMostTextBytes || (showsControls_ && HoldsControl(text)) ||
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

void ShortRunWriter::Flush(MarkupBuffer& out) {
  if (used_ == 0) return;
  out += std::string_view(chunk_, used_);
  used_ = 0;
}

}  // namespace tamrela
