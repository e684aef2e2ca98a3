#pragma once

// Gathers the markup of lines and writes it in few system calls. The writers' own markup (tags,
// entities, short stretches of text) is copied into one buffer; long stretches of the coloured
// text are written from where they already are, the input's buffer, without being copied.

#include <sys/uio.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/buffering.h"
#include "cli/byte_streams.h"
#include "markup/writing/formats.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela::cli {

class GatherWriter {
 public:
  // Text stretches of sizes.handOnBytes or more are written from where they are, when they are
  // lent; gathered markup of sizes.flushBytes is written out. With `handOnText` false, all
  // markup is copied and a line is written only once it is whole, so that it can be measured or
  // taken back until then.
  GatherWriter(ByteSink& sink, bool handOnText, const Buffering& sizes = {});
  GatherWriter(const GatherWriter&) = delete;
  GatherWriter& operator=(const GatherWriter&) = delete;

  // Lets the writer write long stretches of text that lie in `bytes` from where they are, for
  // as long as the loan lasts. The owner of the bytes holds the loan and ends it before it
  // moves, changes or frees them; ending it copies whatever the writer has not yet written from
  // them. Text outside every loan is always copied, so no stretch can outlive its bytes. One loan
  // at a time; the writer must outlive it.
  class Loan {
   public:
    Loan(GatherWriter& writer, std::string_view bytes);
    ~Loan();
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;

   private:
    GatherWriter& writer_;
  };

  // Where the markup of a line goes.
  MarkupBuffer& markup() { return markup_; }

  // How much has been gathered, to take back a line that fails part way.
  struct Mark {
    std::size_t bytes = 0;
    std::size_t handedOn = 0;
    std::size_t flushes = 0;
  };
  Mark mark() const { return {markup_.bytes().size(), handedOn_.size(), flushes_}; }
  // Drops what was gathered since `mark`; false when some of it has been written already.
  bool TakeBack(const Mark& mark);

  // Ends a line, writing out what is gathered once there is enough of it. Returns false when a
  // write failed.
  bool EndLine();
  // Writes out everything gathered. Returns false when this or an earlier write failed (a sink
  // that writes later tells at a later call, or at once when nothing new is gathered); nothing is
  // written after a failure.
  bool Flush();
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kMostHandedOn = 512;

  static void Spill(void* context, std::string& buffered, std::string_view text);
  bool Full() const;
  bool Lent(std::string_view text) const;
  void EndLoan();

  ByteSink& sink_;
  Buffering sizes_;
  MarkupBuffer markup_;
  // A text stretch written after the first `after` bytes of the markup buffer.
  struct HandedOn {
    std::string_view text;  // in the bytes of the loan, or in `kept_`
    std::size_t after;
  };
  std::vector<HandedOn> handedOn_;
  std::size_t handedOnBytes_ = 0;  // of their texts
  std::string_view lent_;          // the bytes of the loan; null when there is none
  std::deque<std::string> kept_;   // stretches copied when their loan ended before they went out
  std::vector<iovec> gather_;
  std::size_t flushes_ = 0;
  bool failed_ = false;
};

// Writes the markup of a line that comes window by window as the engine writes the line whole.
// Each window's runs go through the engine's writer after a stand-in for the stretch of runs the
// window before ended in; of what it writes, only what lies between the stand-in's text and the
// end of the window's last text is kept, the line's opening before the first window and its
// closing after the last aside. The writer then decides as for the whole line whether the
// window's first runs carry the stretch on or what closes it and opens the next. Not for a
// template, whose pattern may write a stretch's text more than once.
class WindowedMarkup {
 public:
  WindowedMarkup(MarkupBuffer& out, const FontStyle& style, const OutputFormat& format);
  WindowedMarkup(const WindowedMarkup&) = delete;
  WindowedMarkup& operator=(const WindowedMarkup&) = delete;

  // Appends the markup of a window's runs. `joinsRun`: its first run is the rest of the run the
  // window before ended with, cut in two by the windows only.
  void Append(std::span<const ColoredRun> runs, bool lastWindow, bool joinsRun);

 private:
  static void Take(void* context, std::string& buffered, std::string_view text);
  void TakeText(std::string& buffered, std::string_view text);

  MarkupBuffer& out_;
  const FontStyle& style_;
  const OutputFormat& format_;
  MarkupBuffer written_;
  std::vector<ColoredRun> runs_;     // the stand-in, when there is one, then the window's runs
  std::optional<Rgb> stretchColor_;  // of the stretch the window before ended in
  bool started_ = false;             // a window has been written
  std::size_t run_ = 0;              // the run whose text is being written
  bool runEnded_ = true;             // all of its text has been written
  std::size_t stretchStart_ = 0;     // the first run of the stretch being written
  bool keeping_ = false;             // what is written is kept
  bool joining_ = false;             // what comes before the next text is dropped
};

}  // namespace tamrela::cli
