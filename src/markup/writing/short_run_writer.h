#pragma once

// A fast path for runs of short plain text, the common case of a gradient over a line: the tags
// around a run are laid out once per markup, each run's tags and text are put together in a chunk
// on the stack, and the chunk is appended in one piece when it is full. For text of a character
// or two a run this takes about half the instructions of appending each part on its own. A text
// longer than its limit, or one the buffer hands on, takes the general path.

#include <cstddef>
#include <span>
#include <string_view>

#include "markup/colored_runs.h"
#include "markup/writing/dialect.h"
#include "markup/writing/font_style.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

class ShortRunWriter {
 public:
  // Runs written as `dialect`'s tags around their colour and text in `style`; unusable when the
  // dialect writes colours or text other than as they are, or puts markup between runs. Text
  // that shows its controls is written here while it holds none.
  ShortRunWriter(const Dialect& dialect, TextWriter text, const FontStyle& style);
  ShortRunWriter(const ShortRunWriter&) = delete;
  ShortRunWriter& operator=(const ShortRunWriter&) = delete;

  // Looks over the text of the runs about to be appended, so that a text that shows its controls
  // is checked run by run only when some run may hold one.
  void Prepare(std::span<const ColoredRun> runs);

  // Gathers the run; false, writing out what is gathered, when it is not a run this writes.
  bool Append(MarkupBuffer& out, const Rgb& color, std::string_view text);

  // Appends what is gathered to `out`; called before anything else is written there.
  void Flush(MarkupBuffer& out);

 private:
  static constexpr std::size_t kMostTextBytes = 64;
  static constexpr std::size_t kMostRunBytes = 32 + kMostTextBytes + 16;

  bool usable_ = false;
  bool showsControls_ = false;  // a text holding a control takes the general path
  bool checkEachRun_ = false;   // some run of those prepared may hold one
  char head_[32] = {};
  char close_[16] = {};
  std::size_t hexAt_ = 0;
  std::size_t headSize_ = 0;
  std::size_t closeSize_ = 0;
  std::size_t used_ = 0;
  char chunk_[4096];
};

}  // namespace tamrela
