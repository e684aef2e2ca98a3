#include "cli/gather_writer.h"

namespace tamrela::cli {
namespace {

iovec Piece(std::string_view bytes) {
  return {const_cast<char*>(bytes.data()), bytes.size()};
}

}  // namespace

GatherWriter::GatherWriter(ByteSink& sink, bool handOnText, Sizes sizes)
    : sink_(sink), sizes_(sizes) {
  if (handOnText) markup_ = MarkupBuffer(Spill, this, sizes_.handOnBytes, sizes_.flushBytes);
  // Room for a batch and one more line's tags, so that the steady state allocates nothing.
  markup_.bytes().reserve(sizes_.flushBytes + sizes_.flushBytes / 2);
  handedOn_.reserve(kMostHandedOn + 1);
  gather_.reserve(2 * kMostHandedOn + 3);
}

bool GatherWriter::TakeBack(const Mark& mark) {
  if (mark.flushes != flushes_) return false;
  markup_.bytes().resize(mark.bytes);
  handedOn_.resize(mark.handedOn);
  return true;
}

bool GatherWriter::EndLine() {
  markup_ += '\n';
  return Full() ? Flush() : !failed_;
}

bool GatherWriter::Flush() {
  std::string& bytes = markup_.bytes();
  if (!failed_ && (!bytes.empty() || !handedOn_.empty())) {
    const std::string_view markup = bytes;
    std::size_t written = 0;
    for (const HandedOn& each : handedOn_) {
      if (each.after > written)
        gather_.push_back(Piece(markup.substr(written, each.after - written)));
      gather_.push_back(Piece(each.text));
      written = each.after;
    }
    if (markup.size() > written) gather_.push_back(Piece(markup.substr(written)));
    failed_ = !sink_.Write(gather_);
    ++flushes_;
  }
  bytes.clear();
  handedOn_.clear();
  gather_.clear();
  return !failed_;
}

bool GatherWriter::Full() const {
  return markup_.bytes().size() >= sizes_.flushBytes || handedOn_.size() >= kMostHandedOn;
}

// A long stretch is noted to be written from where it is; a short one, which comes here only
// when much markup is gathered, is copied. Once a write has failed, nothing more is kept.
void GatherWriter::Spill(void* context, std::string& buffered, std::string_view text) {
  auto& self = *static_cast<GatherWriter*>(context);
  if (self.failed_) {
    buffered.clear();
    return;
  }
  if (text.size() >= self.sizes_.handOnBytes) {
    self.handedOn_.push_back({buffered.size(), text});
  } else {
    buffered.append(text);
  }
  if (self.Full()) self.Flush();
}

}  // namespace tamrela::cli
