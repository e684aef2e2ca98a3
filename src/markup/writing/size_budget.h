#pragma once

// Markup that must fit in a number of bytes, as game chats and signatures demand.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

#include "markup/coloring/run_maker.h"
#include "markup/writing/formats.h"
#include "markup/writing/length_units.h"

namespace tamrela {

// The markup does not fit its budget even with every transition down to one colour.
class MarkupTooLong : public std::length_error {
 public:
  MarkupTooLong(std::size_t needed, std::size_t budget, LengthUnit unit = LengthUnit::Bytes);
  // The length, in the budget's unit, of the smallest markup the request can have.
  std::size_t needed() const { return needed_; }

 private:
  std::size_t needed_;
};

// The length of the runs' markup in `format`, in bytes or `unit`, counted without being held.
std::size_t MarkupSize(std::span<const ColoredRun> runs, const FontStyle& style,
                       const OutputFormat& format, LengthUnit unit = LengthUnit::Bytes);

// The passes that fit a text's markup to a budget, one per cap tried, each measuring the markup
// of the text with its limits capped; how a pass colours and counts is its owner's choice, so
// that a front end may colour a long text a window at a time.
class CappedPasses {
 public:
  virtual ~CappedPasses() = default;
  // The length of the text's markup in `capped`, the settings with every limit capped, in the
  // unit the budget counts.
  virtual std::size_t SizeAt(const CheckedSettings& capped) = 0;
  // The characters of the text, once SizeAt() has been called.
  virtual std::size_t characters() const = 0;
};

// The cap AppendMarkupWithin colours at, found through `passes` as it says. Throws MarkupTooLong
// with the size of the smallest markup, and whatever the passes throw.
int CapWithin(const CheckedSettings& settings, std::size_t maxBytes, CappedPasses& passes,
              LengthUnit unit = LengthUnit::Bytes);

// The settings AppendMarkupWithin colours at: every limit capped at CapWithin's cap, and then, in
// the gradient mode with more than one transition, each transition given more colours in turn
// while the markup still fits, so that a budget between two common caps is used and every stop
// is still reached. The window's modes keep their common cap. A bounded number of passes more:
// a few per transition. The last pass made is at the settings returned.
CheckedSettings LimitsWithin(const CheckedSettings& settings, std::size_t maxBytes,
                             CappedPasses& passes, LengthUnit unit = LengthUnit::Bytes);

// The markup of `text` in `format`, at most `maxBytes` long: each limit becomes the smaller of
// its own and a cap L, for L from the largest limit down to 1, and the first L that fits is used;
// the gradient mode, whose caps may run up to a line's length, takes the largest L that fits
// found by halving after L = 1 (see the source). Every pass makes the same random draws; a pass
// is counted without being held, and only the one that fits is appended. Throws MarkupTooLong
// when even L = 1 (or a spectrum line) does not fit, and whatever MakeColoredRuns throws. The
// budget counts bytes, or the code points or UTF-16 units of `unit`.
void AppendMarkupWithin(MarkupBuffer& out, std::string_view text, const CheckedSettings& settings,
                        const OutputFormat& format, std::size_t maxBytes, RandomSource& random,
                        LengthUnit unit = LengthUnit::Bytes);

std::string MakeMarkupWithin(std::string_view text, const CheckedSettings& settings,
                             const OutputFormat& format, std::size_t maxBytes, RandomSource& random,
                             LengthUnit unit = LengthUnit::Bytes);

}  // namespace tamrela
