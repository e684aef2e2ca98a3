// MakeMarkupWithin, which lowers the limits until a line's markup fits a byte budget, against
// the markup with every limit capped by hand, in every format; and the size a refused line needs.

#include "markup/writing/size_budget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "markup/markup.h"
#include "markup/text/characters.h"

namespace tamrela {
namespace {

using ::testing::Property;
using ::testing::Throws;

constexpr std::uint64_t kSeed = 77;

MarkupRequest FourColors(std::string text, std::vector<int> limits) {
  MarkupRequest request;
  request.mode = Mode::FourColor;
  request.text = std::move(text);
  request.stops = DefaultStops(Mode::FourColor);
  request.limits = std::move(limits);
  return request;
}

// The markup with every limit capped at `cap`, made from a fresh generator with the seed.
std::string CappedMarkup(MarkupRequest request, int cap, const OutputFormat& format) {
  for (int& limit : request.limits) limit = std::min(limit, cap);
  SeededRandom random(kSeed);
  return WriteMarkup(MakeColoredRuns(request, random), request.style, format);
}

std::string Within(const MarkupRequest& request, std::size_t maxBytes, const OutputFormat& format) {
  SeededRandom random(kSeed);
  return MakeMarkupWithin(request.text, CheckSettings(request), format, maxBytes, random);
}

TEST(SizeBudgetTest, JustBelowOneCapGivesTheNextCapDown) {
  // 3 * 7 + 2 characters: the leftover two go where the draws say, the same on every pass.
  const MarkupRequest request = FourColors("Twenty-three characters", {6, 4, 6});
  for (const FormatInfo& info : kFormats) {
    // Gradient tags may carry more colours in fewer bytes: a lower cap need not be shorter.
    if (WritesWholeLine(info.format)) continue;
    OutputFormat format;
    format.format = info.format;
    for (int k = 6; k >= 2; --k) {
      const std::string atK = CappedMarkup(request, k, format);
      const std::string below = CappedMarkup(request, k - 1, format);
      if (below.size() >= atK.size()) continue;  // the cap does not shorten this one
      // Where colours become a palette's codes, a higher cap can merge into fewer codes and fit
      // where this one does: the fit rightly takes it.
      bool higherFits = false;
      for (int higher = k + 1; higher <= 6; ++higher) {
        higherFits = higherFits || CappedMarkup(request, higher, format).size() <= atK.size();
      }
      if (higherFits) continue;
      EXPECT_EQ(Within(request, atK.size(), format), atK) << info.name << " k=" << k;
      EXPECT_EQ(Within(request, atK.size() - 1, format), Within(request, below.size(), format))
          << info.name << " k=" << k;
      EXPECT_LE(Within(request, atK.size() - 1, format).size(), atK.size() - 1);
    }
  }
}

TEST(SizeBudgetTest, RefusedLineSaysHowManyBytesItNeeds) {
  OutputFormat bbcode;
  bbcode.format = Format::BbCode;
  const MarkupRequest request = FourColors("Nine char", {6, 6, 6});
  const std::size_t smallest = CappedMarkup(request, 1, bbcode).size();
  EXPECT_EQ(Within(request, smallest, bbcode), CappedMarkup(request, 1, bbcode));
  EXPECT_THAT([&] { Within(request, smallest - 1, bbcode); },
              Throws<MarkupTooLong>(Property(&MarkupTooLong::needed, smallest)));

  MarkupRequest spectrum;
  spectrum.mode = Mode::Spectrum;
  spectrum.text = "Hello";
  OutputFormat font;
  EXPECT_THAT([&] { Within(spectrum, 10, font); },
              Throws<MarkupTooLong>(
                  Property(&MarkupTooLong::needed, CappedMarkup(spectrum, 1, font).size())));
}

TEST(SizeBudgetTest, NeverExceedsTheBudgetAndRepeatsWithTheSeed) {
  OutputFormat html;
  html.format = Format::Html;
  const MarkupRequest request = FourColors("Съешь же ещё этих мягких булок \U0001F44D", {6, 5, 4});
  for (std::size_t budget = 0; budget < 4000; budget += 37) {
    try {
      const std::string markup = Within(request, budget, html);
      EXPECT_LE(markup.size(), budget);
      EXPECT_EQ(markup, Within(request, budget, html));
    } catch (const MarkupTooLong& e) {
      EXPECT_GT(e.needed(), budget);
    }
  }
}

// The gradient mode with several transitions uses a budget that falls between two common caps:
// transitions take different numbers of colours, the markup is longer than at the common cap
// below yet within the budget, and every stop is still reached.
TEST(SizeBudgetTest, TransitionsTakeMoreColoursWhereTheBudgetAllows) {
  MarkupRequest request;
  request.mode = Mode::Gradient;
  request.text = "Forum signature by Vasya";
  request.stops = {Rgb{0xFF, 0x40, 0x40}, Rgb{0xFF, 0x9A, 0x1F}, Rgb{0xFF, 0xE0, 0x3D},
                   Rgb{0x3D, 0xDC, 0x5A}, Rgb{0x4D, 0x9B, 0xFF}, Rgb{0xB7, 0x7C, 0xFF}};
  request.limits = std::vector<int>(5, 20);
  OutputFormat bbcode;
  bbcode.format = Format::BbCode;
  // The first two common caps that give different markup.
  int cap = 1;
  while (CappedMarkup(request, cap + 1, bbcode).size() == CappedMarkup(request, cap, bbcode).size())
    ++cap;
  const std::string atOne = CappedMarkup(request, cap, bbcode);
  const std::string atTwo = CappedMarkup(request, cap + 1, bbcode);
  ASSERT_LT(atOne.size() + 40, atTwo.size());
  // One more colour takes a tag pair and its colour, 23 bytes and the text's.
  for (std::size_t budget = atOne.size() + 40; budget < atTwo.size(); budget += 10) {
    const std::string markup = Within(request, budget, bbcode);
    EXPECT_LE(markup.size(), budget);
    EXPECT_GT(markup.size(), atOne.size()) << "budget " << budget;
    for (const char* stop : {"FF4040", "FF9A1F", "FFE03D", "3DDC5A", "4D9BFF", "B77CFF"}) {
      EXPECT_NE(markup.find(stop), std::string::npos) << stop << " at budget " << budget;
    }
  }
  // The window's modes keep one cap for all transitions.
  const MarkupRequest four = FourColors("Twenty-three characters", {6, 4, 6});
  const std::string fourAtTwo = CappedMarkup(four, 2, bbcode);
  EXPECT_EQ(Within(four, CappedMarkup(four, 3, bbcode).size() - 1, bbcode), fourAtTwo);
}

// Passes that colour the text whole and count its markup, and how many were made.
struct CountedPasses final : CappedPasses {
  CountedPasses(std::string text, const OutputFormat& format)
      : text(std::move(text)), format(format) {}
  std::size_t SizeAt(const CheckedSettings& capped) override {
    ++made;
    SeededRandom random(kSeed);
    const std::vector<ColoredRun> runs = MakeColoredRuns(text, capped, random);
    characters_ = 0;
    for (const ColoredRun& run : runs) characters_ += CountCharacters(run.text);
    return MarkupSize(runs, capped.style(), format);
  }
  std::size_t characters() const override { return characters_; }

  std::string text;
  const OutputFormat& format;
  std::size_t characters_ = 0;
  int made = 0;
};

// Bands and hard edges show no colours between their stops, so the fit offers them none: ten
// bands with a fade after them take the passes of the fade alone and a few, and the fade takes at
// least the colours it takes alone in the same room.
TEST(SizeBudgetTest, BandsAndEdgesTakeNoPassesOfTheFit) {
  OutputFormat bbcode;
  bbcode.format = Format::BbCode;
  const std::string text(240, 'x');
  const auto request = [&](std::vector<StopColor> stops, std::vector<std::optional<double>> at) {
    MarkupRequest r;
    r.mode = Mode::Gradient;
    r.text = text;
    r.stops = std::move(stops);
    r.stopPositions = std::move(at);
    return r;
  };
  std::vector<StopColor> stops;
  std::vector<std::optional<double>> places;
  // Ten bands of 5% each, then a fade from black to white over the second half.
  for (int band = 0; band < 10; ++band) {
    const Rgb color{static_cast<std::uint8_t>(band * 20), 0, 200};
    stops.insert(stops.end(), 2, color);
    places.push_back(band * 5.0);
    places.push_back(band * 5.0 + 5);
  }
  stops.insert(stops.end(), {Rgb{0, 0, 0}, Rgb{255, 255, 255}});
  places.insert(places.end(), {50.0, 100.0});
  const CheckedSettings flag = CheckSettings(request(stops, places));
  const CheckedSettings fade =
      CheckSettings(request({Rgb{0, 0, 0}, Rgb{255, 255, 255}}, {50.0, 100.0}));
  CountedPasses probe(text, bbcode);
  const std::size_t whole = probe.SizeAt(flag);
  const std::size_t bandsAlone = probe.SizeAt(flag.WithLimitsCappedAt(1));
  // A budget that lets the fade take some colours and not all.
  const std::size_t budget = bandsAlone + (whole - bandsAlone) / 3;
  CountedPasses flagPasses(text, bbcode);
  const CheckedSettings flagFitted = LimitsWithin(flag, budget, flagPasses);
  CountedPasses fadePasses(text, bbcode);
  const std::size_t fadeBudget = budget - bandsAlone + probe.SizeAt(fade.WithLimitsCappedAt(1));
  const CheckedSettings fadeFitted = LimitsWithin(fade, fadeBudget, fadePasses);
  // The fade alone is one transition, which keeps the common cap; beside the bands it may take a
  // few passes more, as many as one transition is offered, and no more for twenty-one.
  EXPECT_LE(flagPasses.made, fadePasses.made + 16);
  EXPECT_GE(flagFitted.limits().back(), fadeFitted.limits().back());
  EXPECT_LE(probe.SizeAt(flagFitted), budget);
}

}  // namespace
}  // namespace tamrela
