#include "markup/markup.h"

#include <algorithm>
#include <string>

#include "markup/gradient.h"
#include "markup/palette_markup.h"

namespace tamrela {
namespace {

constexpr ColorValue kRed = RgbColor(0xFF, 0, 0);
constexpr ColorValue kLime = RgbColor(0, 0xFF, 0);
constexpr ColorValue kYellow = RgbColor(0xFF, 0xFF, 0);
constexpr ColorValue kBlue = RgbColor(0, 0, 0xFF);

template <std::size_t N>
std::array<ColorValue, N> StopsOf(const MarkupRequest& request) {
  std::array<ColorValue, N> stops{};
  std::copy_n(request.stops.begin(), N, stops.begin());
  return stops;
}

template <std::size_t N>
std::array<int, N> LimitsOf(const MarkupRequest& request) {
  std::array<int, N> limits{};
  std::copy_n(request.limits.begin(), N, limits.begin());
  return limits;
}

void CheckCounts(const MarkupRequest& request) {
  const auto stops = static_cast<std::size_t>(StopCount(request.mode));
  const auto limits = static_cast<std::size_t>(LimitCount(request.mode));
  if (request.stops.size() != stops) {
    throw std::invalid_argument("this mode takes " + std::to_string(stops) + " colour stops, not " +
                                std::to_string(request.stops.size()));
  }
  if (request.limits.size() != limits) {
    throw std::invalid_argument("this mode takes " + std::to_string(limits) + " limits, not " +
                                std::to_string(request.limits.size()));
  }
}

}  // namespace

TextTooShort::TextTooShort(int minimum)
    : std::length_error("text needs at least " + std::to_string(minimum) + " characters"),
      minimum_(minimum) {}

InvalidText::InvalidText(std::size_t byteOffset)
    : std::invalid_argument("text is not valid UTF-8 at byte " + std::to_string(byteOffset)),
      byteOffset_(byteOffset) {}

int StopCount(Mode mode) {
  switch (mode) {
    case Mode::Spectrum:
      return 0;
    case Mode::TwoColor:
      return 2;
    case Mode::ThreeColor:
      return 3;
    case Mode::FourColor:
      return 4;
  }
  throw std::invalid_argument("unknown mode");
}

int LimitCount(Mode mode) {
  return std::max(0, StopCount(mode) - 1);
}

int MaxLimit(Mode mode) {
  switch (mode) {
    case Mode::Spectrum:
      return 0;
    case Mode::TwoColor:
      return 20;
    case Mode::ThreeColor:
      return 10;
    case Mode::FourColor:
      return 6;
  }
  throw std::invalid_argument("unknown mode");
}

int MinimumLength(Mode mode) {
  switch (mode) {
    case Mode::Spectrum:
    case Mode::TwoColor:
      return 1;
    case Mode::ThreeColor:
      return 6;
    case Mode::FourColor:
      return 9;
  }
  throw std::invalid_argument("unknown mode");
}

std::vector<ColorValue> DefaultStops(Mode mode) {
  switch (mode) {
    case Mode::Spectrum:
      return {};
    case Mode::TwoColor:
      return {kRed, kBlue};
    case Mode::ThreeColor:
      return {kRed, kLime, kBlue};
    case Mode::FourColor:
      return {kRed, kLime, kYellow, kBlue};
  }
  throw std::invalid_argument("unknown mode");
}

std::vector<int> DefaultLimits(Mode mode) {
  return std::vector<int>(static_cast<std::size_t>(LimitCount(mode)), MaxLimit(mode));
}

std::string MakeMarkup(const MarkupRequest& request, RandomSource& random) {
  CheckCounts(request);
  const SystemColorResolver& resolve = request.resolveSystemColor;
  switch (request.mode) {
    case Mode::Spectrum:
      return MakeSpectrumMarkup(request.text, request.scheme, request.style, random);
    case Mode::TwoColor:
      return MakeTwoColorMarkup(request.text, request.stops[0], request.stops[1], request.limits[0],
                                request.style, resolve);
    case Mode::ThreeColor:
      return MakeThreeColorMarkup(request.text, StopsOf<3>(request), LimitsOf<2>(request),
                                  request.style, resolve);
    case Mode::FourColor:
      return MakeFourColorMarkup(request.text, StopsOf<4>(request), LimitsOf<3>(request),
                                 request.style, random, resolve);
  }
  throw std::invalid_argument("unknown mode");
}

}  // namespace tamrela
