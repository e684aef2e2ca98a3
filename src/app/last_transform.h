#pragma once

// What the window keeps of its last transform, for the "Копировать как" entries to write again.

#include <memory>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "markup/writing/formats.h"

// The last transform's coloured runs, kept so that the same colours can be written again in
// another format without drawing new random numbers.
class LastTransform {
 public:
  // Colours the request's text, keeps the runs and returns their font markup. Throws what the
  // engine throws; the kept runs then stay those of the transform before.
  std::string make(const tamrela::MarkupRequest& request, tamrela::RandomSource& random);

  bool empty() const { return kept_ == nullptr; }
  // The kept runs in `format`, with the style they were made with, their colours brought to the
  // format's contrast where it has one; empty before any transform.
  std::string markupIn(const tamrela::OutputFormat& format) const;

 private:
  struct Kept {
    std::string text;  // the runs point into it, so it never moves once they are made
    std::vector<tamrela::ColoredRun> runs;
    tamrela::FontStyle style;
  };
  std::unique_ptr<const Kept> kept_;
};
