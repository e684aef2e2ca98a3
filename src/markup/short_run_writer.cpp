#include "markup/short_run_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "markup/color_digits.h"

namespace tamrela {

ShortRunWriter::ShortRunWriter(const Dialect& dialect, TextWriter text, const FontStyle& style) {
  std::string middle(dialect.runMiddle);
  if (dialect.styleAfterEachColor) OpenStyle(middle, dialect, style);
  middle += dialect.beforeText;
  usable_ = text == AppendPlainText && dialect.color == AppendHexColor && dialect.between.empty() &&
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
  if (!usable_ || text.size() > kMostTextBytes || out.HandsOnText(text.size())) {
    Flush(out);
    return false;
  }
  if (used_ > sizeof chunk_ - kMostRunBytes) Flush(out);
  char* at = chunk_ + used_;
  std::memcpy(at, head_, sizeof head_);
  WriteHex(at + hexAt_, color);
  at += headSize_;
  std::memcpy(at, text.data(), text.size());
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
