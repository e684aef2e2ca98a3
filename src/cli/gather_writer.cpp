#include "cli/gather_writer.h"

#include <functional>
#include <stdexcept>

namespace tamrela::cli {
namespace {

iovec Piece(std::string_view bytes) {
  return {const_cast<char*>(bytes.data()), bytes.size()};
}

}  // namespace

GatherWriter::Loan::Loan(GatherWriter& writer, std::string_view bytes) : writer_(writer) {
  if (writer_.lent_.data() != nullptr) throw std::logic_error("the writer holds a loan already");
  // An empty range still marks the loan as taken.
  writer_.lent_ = bytes.data() == nullptr ? std::string_view("", 0) : bytes;
}

GatherWriter::Loan::~Loan() {
  writer_.EndLoan();
}

GatherWriter::GatherWriter(ByteSink& sink, bool handOnText, const Buffering& sizes)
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
  handedOnBytes_ = 0;
  for (const HandedOn& each : handedOn_) handedOnBytes_ += each.text.size();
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
  } else if (!failed_) {
    // Nothing new to write: a sink that writes later tells here whether what it took went out,
    // so that a failed write ends a run that has stopped writing, such as one skipping an
    // endless line.
    failed_ = !sink_.Drain();
  }
  bytes.clear();
  handedOn_.clear();
  handedOnBytes_ = 0;
  kept_.clear();
  gather_.clear();
  return !failed_;
}

// Stretches written from where they are count too: a sink that copies what it is given, as the
// writing thread's does, would otherwise copy a whole line of long stretches at once.
bool GatherWriter::Full() const {
  return markup_.bytes().size() + handedOnBytes_ >= sizes_.flushBytes ||
         handedOn_.size() >= kMostHandedOn;
}

// Whether `text` lies in the bytes of the loan.
bool GatherWriter::Lent(std::string_view text) const {
  const std::less_equal<const char*> notAfter;
  return lent_.data() != nullptr && notAfter(lent_.data(), text.data()) &&
         notAfter(text.data() + text.size(), lent_.data() + lent_.size());
}

// The stretches still to be written from the loan's bytes are copied, in place, into storage of
// the writer's own, which lasts until they are written or taken back.
void GatherWriter::EndLoan() {
  for (HandedOn& each : handedOn_) {
    if (Lent(each.text)) each.text = kept_.emplace_back(each.text);
  }
  lent_ = {};
}

// A long stretch of lent text is noted to be written from where it is; any other stretch, a
// short one or one the writer has no loan of, is copied. Once a write has failed, nothing more is
// kept.
void GatherWriter::Spill(void* context, std::string& buffered, std::string_view text) {
  auto& self = *static_cast<GatherWriter*>(context);
  if (self.failed_) {
    buffered.clear();
    return;
  }
  if (text.size() >= self.sizes_.handOnBytes && self.Lent(text)) {
    self.handedOn_.push_back({text, buffered.size()});
    self.handedOnBytes_ += text.size();
  } else {
    buffered.append(text);
  }
  if (self.Full()) self.Flush();
}

namespace {

// The stand-in's text, plain in every format, known by where it lies.
constexpr std::string_view kStandIn = "x";

}  // namespace

// Every text goes to Take() as it is written, with the markup before it.
WindowedMarkup::WindowedMarkup(MarkupBuffer& out, const FontStyle& style,
                               const OutputFormat& format)
    : out_(out), style_(style), format_(format), written_(Take, this, 0) {}

void WindowedMarkup::Append(std::span<const ColoredRun> runs, bool lastWindow, bool joinsRun) {
  runs_.clear();
  if (started_) runs_.push_back({.text = kStandIn, .color = stretchColor_});
  runs_.insert(runs_.end(), runs.begin(), runs.end());
  keeping_ = !started_;
  joining_ = started_ && joinsRun;
  run_ = 0;
  runEnded_ = true;
  stretchStart_ = 0;
  // The stand-in is told apart by where its text lies, and not counted: the first text of the
  // window's runs moves run_ to the first of them.
  if (!started_) run_ = static_cast<std::size_t>(-1);
  written_.bytes().clear();
  AppendMarkup(written_, runs_, style_, format_);
  if (lastWindow) out_ += written_.bytes();
  written_.bytes().clear();
  stretchColor_ = runs_[stretchStart_].color;
  started_ = true;
}

void WindowedMarkup::Take(void* context, std::string& buffered, std::string_view text) {
  static_cast<WindowedMarkup*>(context)->TakeText(buffered, text);
}

// A text the writer wrote, with the markup before it. A run's text may come in pieces, between
// entities; its last piece ends where the run does. Markup before a run's first piece starts a
// new stretch: within one, texts follow each other with nothing between.
void WindowedMarkup::TakeText(std::string& buffered, std::string_view text) {
  if (text.data() == kStandIn.data()) {
    buffered.clear();
    keeping_ = true;
    return;
  }
  if (runEnded_) {
    ++run_;
    if (!buffered.empty()) stretchStart_ = run_;
    if (joining_) buffered.clear();
    joining_ = false;
  }
  const std::string_view whole = runs_[run_].text;
  runEnded_ = text.data() + text.size() == whole.data() + whole.size();
  if (keeping_) {
    out_ += buffered;
    out_.AppendText(text);
  }
  buffered.clear();
}

}  // namespace tamrela::cli
