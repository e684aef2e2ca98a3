#pragma once

// The colour markup engine's front door: one request in, the finished markup out.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "markup/color_code.h"
#include "markup/font_style.h"
#include "markup/random_source.h"

namespace tamrela {

// The colouring modes, numbered as the window's mode tabs.
enum class Mode { Spectrum = 0, TwoColor = 1, ThreeColor = 2, FourColor = 3 };

// How many colour stops and limits a mode takes (none for the spectrum mode).
int StopCount(Mode mode);
int LimitCount(Mode mode);
// The largest limit of one transition: 20, 10 and 6 for two, three and four colours.
int MaxLimit(Mode mode);
// The fewest characters a mode can colour: 1, 1, 6 and 9.
int MinimumLength(Mode mode);
// The stops and limits a fresh window starts with.
std::vector<ColorValue> DefaultStops(Mode mode);
std::vector<int> DefaultLimits(Mode mode);

struct MarkupRequest {
  std::string text;  // UTF-8
  Mode mode = Mode::FourColor;
  int scheme = 2;                 // spectrum only: 0 random, 1..4 the palette's schemes
  std::vector<ColorValue> stops;  // exactly StopCount(mode) of them
  std::vector<int> limits;        // exactly LimitCount(mode), each in 1..MaxLimit(mode)
  FontStyle style;
  SystemColorResolver resolveSystemColor;  // needed only when a stop is a system colour
};

// The text has fewer characters than its mode needs.
class TextTooShort : public std::length_error {
 public:
  explicit TextTooShort(int minimum);
  int minimum() const { return minimum_; }

 private:
  int minimum_;
};

// The text is not valid UTF-8.
class InvalidText : public std::invalid_argument {
 public:
  explicit InvalidText(std::size_t byteOffset);
  std::size_t byteOffset() const { return byteOffset_; }

 private:
  std::size_t byteOffset_;
};

// The markup for a request. Throws TextTooShort, InvalidText, or std::invalid_argument for a
// setting out of range (scheme, stop or limit count, limit, font style).
std::string MakeMarkup(const MarkupRequest& request, RandomSource& random);

// The number of characters (user-perceived characters; CR and LF always count alone) in a UTF-8
// text. Throws InvalidText.
std::size_t CountCharacters(std::string_view text);

}  // namespace tamrela
