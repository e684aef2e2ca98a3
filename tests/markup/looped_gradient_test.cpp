// The gradient closed into a loop: each frame is the one before it moved on by the same number
// of characters, the frame after the last is the first, and the loop blends back into its first
// stop rather than jumping to it.

#include "markup/coloring/looped_gradient.h"

#include "markup/coloring/modes.h"
#include "markup/coloring/run_maker.h"
#include "markup/errors.h"
#include "markup/settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamrela {
namespace {

// One colour a character, from the spans, which must cover the line in order.
std::vector<Rgb> ColorsOf(std::size_t length, const LoopPhase& phase,
                          const std::vector<GradientStop>& stops,
                          const std::vector<StopPlace>& places, const std::vector<int>& limits) {
  std::vector<ColoredSpan> spans;
  AppendLoopedGradientSpans(spans, length, phase, stops, places, limits);
  std::vector<Rgb> colors;
  for (const ColoredSpan& span : spans) {
    EXPECT_EQ(span.begin, colors.size());
    for (std::size_t at = span.begin; at < span.end; ++at) colors.push_back(span.color);
  }
  EXPECT_EQ(colors.size(), length);
  return colors;
}

GradientStop Stop(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {{r, g, b}, {}};
}

struct LoopCase {
  std::size_t length;
  std::size_t frames;
  std::vector<GradientStop> stops;
  std::vector<std::optional<double>> positions;
  std::vector<int> limits;
};

TEST(LoopedGradient, EachFrameIsTheOneBeforeMovedOnAndTheLoopCloses) {
  const int open = std::numeric_limits<int>::max();
  const std::vector<LoopCase> cases = {
      {40, 100, {Stop(255, 0, 0), Stop(0, 0, 255)}, {}, {open}},
      {40, 8, {Stop(255, 0, 0), Stop(0, 255, 0), Stop(0, 0, 255)}, {}, {open, open}},
      {7, 3, {Stop(10, 20, 30), Stop(200, 100, 0)}, {}, {open}},
      {13, 1, {Stop(0, 0, 0), Stop(255, 255, 255)}, {}, {4}},
      {25, 5, {Stop(255, 0, 0), Stop(0, 255, 0), Stop(0, 0, 255)}, {0.0, 20.0, 100.0}, {3, open}},
      {1, 4, {Stop(255, 0, 0), Stop(0, 0, 255)}, {}, {open}},
      // Bands, which close with an edge, and a band after a gradient.
      {10,
       5,
       {Stop(255, 0, 0), Stop(255, 0, 0), Stop(0, 0, 255), Stop(0, 0, 255)},
       {0.0, 50.0, 50.0, 100.0},
       {open, open, open}},
      {9, 4, {Stop(255, 0, 0), Stop(0, 0, 255), Stop(0, 0, 255)}, {0.0, 50.0, 100.0}, {2, open}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << " characters, " << c.frames << " frames");
    const std::vector<StopPlace> places = PlacesOfStops(c.positions, c.stops.size());
    const std::size_t loop = LoopLengthFor(c.length, c.frames);
    ASSERT_GE(loop, c.length);
    ASSERT_EQ(loop % c.frames, 0u);
    const std::size_t step = loop / c.frames;
    // The whole loop seen at once, so that each frame can be held to its stretch of it.
    const std::vector<Rgb> whole = ColorsOf(loop, {loop, 0}, c.stops, places, c.limits);
    EXPECT_EQ(whole.front(), c.stops.front().rgb);
    for (std::size_t k = 0; k <= c.frames; ++k) {
      const std::size_t offset = (k * step) % loop;
      const std::vector<Rgb> frame = ColorsOf(c.length, {loop, offset}, c.stops, places, c.limits);
      for (std::size_t i = 0; i < c.length; ++i) {
        ASSERT_EQ(frame[i], whole[(i + offset) % loop]) << "frame " << k << " character " << i;
      }
      if (k == c.frames) {
        EXPECT_EQ(frame, ColorsOf(c.length, {loop, 0}, c.stops, places, c.limits));
      }
    }
  }
}

TEST(LoopedGradient, TheWayBackBlendsIntoTheFirstStop) {
  const int open = std::numeric_limits<int>::max();
  const std::vector<GradientStop> stops = {Stop(0, 0, 0), Stop(240, 240, 240)};
  const std::vector<Rgb> colors = ColorsOf(20, {20, 0}, stops, PlacesOfStops({}, 2), {open});
  // Up to the second stop halfway round, then back down to black, never a jump.
  EXPECT_EQ(colors[10], stops[1].rgb);
  for (std::size_t i = 1; i < colors.size(); ++i) {
    EXPECT_LE(std::abs(colors[i].red - colors[i - 1].red), 24) << i;
  }
  EXPECT_LT(colors.back().red, 30);
}

// A gradient that starts or ends on a band goes round as its bands stand: the stops keep their
// places, and the first colour follows the last at once rather than blending back.
TEST(LoopedGradient, BandsCloseTheLoopWithAnEdge) {
  const int open = std::numeric_limits<int>::max();
  const GradientStop red = Stop(255, 0, 0);
  const GradientStop blue = Stop(0, 0, 255);
  const GradientStop white = Stop(255, 255, 255);
  const auto placed = [](std::vector<std::optional<double>> positions) {
    return PlacesOfStops(positions, positions.size());
  };
  const auto letters = [&](const std::vector<Rgb>& colors) {
    std::string text;
    for (const Rgb& color : colors) {
      text += color == red.rgb ? 'R' : color == blue.rgb ? 'B' : color == white.rgb ? 'W' : '?';
    }
    return text;
  };
  const std::vector<GradientStop> flag = {red, red, blue, blue};
  const std::vector<StopPlace> halves = placed({0.0, 50.0, 50.0, 100.0});
  EXPECT_EQ(letters(ColorsOf(8, {8, 0}, flag, halves, {open, open, open})), "RRRRBBBB");
  EXPECT_EQ(letters(ColorsOf(8, {8, 3}, flag, halves, {open, open, open})), "RBBBBRRR");
  const std::vector<GradientStop> tricolour = {blue, blue, white, white, red, red};
  const std::vector<StopPlace> thirds = placed({0.0, 33.33, 33.33, 66.66, 66.66, 100.0});
  EXPECT_EQ(letters(ColorsOf(9, {9, 0}, tricolour, thirds, std::vector<int>(5, open))),
            "BBBWWWRRR");
  EXPECT_EQ(letters(ColorsOf(9, {9, 7}, tricolour, thirds, std::vector<int>(5, open))),
            "RRBBBWWWR");
  // A gradient that ends on a band: it blends up to the band, holds it, and starts again.
  const std::vector<Rgb> fadeThenBand =
      ColorsOf(10, {10, 0}, {white, blue, blue}, placed({0.0, 50.0, 100.0}), {open, open});
  EXPECT_EQ(fadeThenBand.front(), white.rgb);
  EXPECT_EQ(letters(std::vector<Rgb>(fadeThenBand.begin() + 5, fadeThenBand.end())), "BBBBB");
  EXPECT_EQ(
      letters(ColorsOf(2, {10, 9}, {white, blue, blue}, placed({0.0, 50.0, 100.0}), {open, open})),
      "BW");
}

TEST(LoopedGradient, RefusesAPlaceOffTheLoop) {
  const std::vector<GradientStop> stops = {Stop(0, 0, 0), Stop(255, 255, 255)};
  const std::vector<int> limits = {INT_MAX};
  std::vector<ColoredSpan> spans;
  EXPECT_THROW(AppendLoopedGradientSpans(spans, 5, {5, 5}, stops, PlacesOfStops({}, 2), limits),
               std::invalid_argument);
  EXPECT_THROW(LoopLengthFor(5, 0), std::invalid_argument);
}

// Through the settings, the runs of a looped line are those of the loop at the frame's place, so
// that the first frame starts on the first stop and the next one a step further round.
TEST(LoopedGradient, TheSettingsCloseTheGradientModeOnly) {
  MarkupRequest request;
  request.mode = Mode::Gradient;
  request.text = "abcdefgh";
  request.stops = {Rgb{255, 0, 0}, Rgb{0, 0, 255}};
  request.limits = {};
  const CheckedSettings settings = CheckSettings(request);
  testing::ScriptedRandom random;
  RunMaker first;
  RunMaker second;
  const auto frame0 = first.Make(request.text, settings.WithLoop({4, 0}), random);
  const auto frame1 = second.Make(request.text, settings.WithLoop({4, 1}), random);
  ASSERT_EQ(frame0.size(), 8u);
  ASSERT_EQ(frame1.size(), 8u);
  EXPECT_EQ(frame0[0].color, (Rgb{255, 0, 0}));
  // Eight characters in four frames: two characters a step.
  for (std::size_t i = 0; i + 2 < 8; ++i) EXPECT_EQ(frame1[i].color, frame0[i + 2].color) << i;
  EXPECT_THROW((void)settings.WithLoop({4, 4}), InvalidSetting);

  MarkupRequest window = request;
  window.mode = Mode::FourColor;
  window.stops.resize(static_cast<std::size_t>(StopCount(Mode::FourColor)), Rgb{0, 0, 0});
  window.limits.assign(static_cast<std::size_t>(LimitCount(Mode::FourColor)), 2);
  EXPECT_THROW((void)CheckSettings(window).WithLoop({4, 0}), InvalidSetting);
}

}  // namespace
}  // namespace tamrela
