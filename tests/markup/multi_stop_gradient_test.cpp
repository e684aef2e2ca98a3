// The gradient through many stops, every character its own colour: held to a reference worked in
// exact fractions on random stops, places, limits and lengths; where CSS's rules put the stops;
// worked examples, and what is refused.

#include "markup/coloring/multi_stop_gradient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "markup/color/oklab.h"
#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using ::testing::HasSubstr;
using ::testing::Property;
using ::testing::Throws;
using Positions = std::vector<std::optional<double>>;

MarkupRequest Request(const std::string& text, std::vector<StopColor> stops,
                      std::vector<int> limits, Positions positions = {}) {
  MarkupRequest request;
  request.mode = Mode::Gradient;
  request.text = text;
  request.stops = std::move(stops);
  request.limits = std::move(limits);
  request.stopPositions = std::move(positions);
  return request;
}

// Each character's colour, and the runs' lengths, of a text of one-byte characters.
struct Coloured {
  std::vector<Rgb> colors;
  std::vector<std::size_t> runLengths;
};

Coloured ColourOf(const MarkupRequest& request) {
  SeededRandom random(1);
  Coloured result;
  for (const ColoredRun& run : MakeColoredRuns(request, random)) {
    result.colors.insert(result.colors.end(), run.text.size(), *run.color);
    result.runLengths.push_back(run.text.size());
  }
  return result;
}

// The character each stop stands on, by CSS's rules, worked from hundredths of a percent: the
// nearest to its place, except where stops share a place and make a hard edge before the first
// character at or past it, the first of them on the character before and the last on the edge.
std::vector<std::size_t> ReferenceStopCharacters(const Positions& positions, std::size_t stops,
                                                 std::size_t length) {
  std::vector<std::optional<long long>> placed(stops);
  long long highest = 0;
  for (std::size_t k = 0; k < stops; ++k) {
    std::optional<long long> p;
    if (!positions.empty() && positions[k]) p = std::llround(*positions[k] * 100);
    if (k == 0 && !p) p = 0;
    if (k + 1 == stops && !p) p = 10000;
    if (p) placed[k] = highest = std::max(*p, highest);
  }
  // Each place as the fraction numerator / denominator of the whole way.
  std::vector<std::pair<long long, long long>> place(stops, {0, 10000});
  for (std::size_t a = 0, b = 0; b < stops; a = b) {
    for (b = a + 1; b < stops && !placed[b]; ++b) {
    }
    if (b == stops) b = a;
    for (std::size_t k = a; k <= b; ++k) {
      const long long gaps = std::max<long long>(1, static_cast<long long>(b - a));
      place[k] = {*placed[a] * gaps + (*placed[b] - *placed[a]) * (long long)(k - a), 10000 * gaps};
    }
    if (b == a) break;
  }
  const auto same = [&](std::size_t x, std::size_t y) {
    return place[x].first * place[y].second == place[y].first * place[x].second;
  };
  std::vector<std::size_t> characters(stops);
  for (std::size_t k = 0; k < stops; ++k) {
    const long double exact = static_cast<long double>(place[k].first) * (long double)(length - 1) /
                              (long double)place[k].second;
    auto at = static_cast<long long>(std::floor(exact + 0.5L));
    const bool edgeAfter = k + 1 < stops && same(k, k + 1);
    const bool edgeBefore = k > 0 && same(k - 1, k);
    if (edgeBefore || edgeAfter) {
      const auto edge = static_cast<long long>(std::ceil(exact));
      at = edgeBefore ? edge : std::max(edge - 1, 0LL);
    }
    characters[k] = static_cast<std::size_t>(at);
    if (k > 0) characters[k] = std::max(characters[k], characters[k - 1]);
  }
  return characters;
}

// A channel `j` / `d` of the way from `x` to `y`, rounded to the nearest, a half upwards.
std::uint8_t ReferenceChannel(int x, int y, long long j, long long d) {
  const long double exact = static_cast<long double>(x * d + (y - x) * j) / (long double)d;
  return static_cast<std::uint8_t>(std::floor(exact + 0.5L));
}

// Every character's colour, uncapped and mixed in sRGB.
std::vector<Rgb> ReferenceColors(const std::vector<Rgb>& stops, const std::vector<std::size_t>& at,
                                 std::size_t length) {
  std::vector<Rgb> colors(length, stops.front());
  for (std::size_t i = 1; i < length; ++i) {
    if (i > at.back()) colors[i] = stops.back();
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
      if (at[k] < i && i < at[k + 1]) {
        const auto j = static_cast<long long>(i - at[k]);
        const auto d = static_cast<long long>(at[k + 1] - at[k]);
        colors[i] = {ReferenceChannel(stops[k].red, stops[k + 1].red, j, d),
                     ReferenceChannel(stops[k].green, stops[k + 1].green, j, d),
                     ReferenceChannel(stops[k].blue, stops[k + 1].blue, j, d)};
      }
    }
    for (std::size_t k = 0; k < stops.size(); ++k) {
      if (at[k] == i) colors[i] = stops[k];  // the last stop standing here
    }
  }
  return colors;
}

// The stretches of one colour among characters `a`..`b`, in order.
std::vector<Rgb> Stretches(const std::vector<Rgb>& colors, std::size_t a, std::size_t b) {
  std::vector<Rgb> stretches;
  for (std::size_t i = a; i <= b; ++i) {
    if (stretches.empty() || !(stretches.back() == colors[i])) stretches.push_back(colors[i]);
  }
  return stretches;
}

struct RandomCase {
  std::vector<StopColor> stops;
  std::vector<Rgb> rgb;
  Positions positions;
  std::vector<int> limits;
  std::size_t length = 0;
};

RandomCase MakeRandomCase(std::mt19937& random) {
  RandomCase c;
  const std::size_t count = std::uniform_int_distribution<std::size_t>(2, 32)(random);
  std::uniform_int_distribution<int> channel(0, 255);
  for (std::size_t k = 0; k < count; ++k) {
    const Rgb rgb = k > 0 && random() % 6 == 0 ? c.rgb.back()
                                               : Rgb{static_cast<std::uint8_t>(channel(random)),
                                                     static_cast<std::uint8_t>(channel(random)),
                                                     static_cast<std::uint8_t>(channel(random))};
    c.rgb.push_back(rgb);
    c.stops.push_back(Rgb{rgb.red, rgb.green, rgb.blue});
  }
  if (random() % 2 == 0) {
    for (std::size_t k = 0; k < count; ++k) {
      const int hundredths = std::uniform_int_distribution<int>(0, 10000)(random);
      c.positions.push_back(random() % 2 ? std::optional<double>(hundredths / 100.0)
                                         : std::nullopt);
    }
  }
  const int limits = static_cast<int>(random() % 3);  // none, one for all, one each
  for (std::size_t k = 0; k + 1 < count && limits > 0; ++k) {
    c.limits.push_back(std::uniform_int_distribution<int>(1, 20)(random));
    if (limits == 1) break;
  }
  const std::size_t longest = random() % 2 ? 60 : 5000;
  c.length = std::uniform_int_distribution<std::size_t>(1, longest)(random);
  return c;
}

// Checks a capped transition from character a to b: at most its limit's colours, each stretch
// a group colour evenly spaced between the stops, first and last the stops'.
void ExpectCappedTransition(const std::vector<Rgb>& colors, std::size_t a, std::size_t b,
                            const Rgb& from, const Rgb& to, int limit) {
  const auto groups = static_cast<long long>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max(limit, 2)), b - a + 1));
  std::vector<Rgb> expected;
  for (long long g = 0; g < groups; ++g) {
    const Rgb rgb{ReferenceChannel(from.red, to.red, g, groups - 1),
                  ReferenceChannel(from.green, to.green, g, groups - 1),
                  ReferenceChannel(from.blue, to.blue, g, groups - 1)};
    if (expected.empty() || !(expected.back() == rgb)) expected.push_back(rgb);
  }
  ASSERT_EQ(Stretches(colors, a, b), expected) << a << ".." << b << " limit " << limit;
}

TEST(MultiStopGradientTest, EveryCharacterTakesTheExactMixAtItsPlace) {
  std::mt19937 random(77);
  for (int round = 0; round < 600; ++round) {
    const RandomCase c = MakeRandomCase(random);
    SCOPED_TRACE("round " + std::to_string(round));
    const Coloured got =
        ColourOf(Request(std::string(c.length, 'x'), c.stops, c.limits, c.positions));
    const std::vector<std::size_t> at =
        ReferenceStopCharacters(c.positions, c.rgb.size(), c.length);
    ASSERT_EQ(got.colors.size(), c.length);
    EXPECT_EQ(got.colors.front(), c.rgb.front());
    if (c.length > 1) {
      EXPECT_EQ(got.colors.back(), c.rgb.back());
    }
    for (std::size_t k = 0; k < c.rgb.size(); ++k) {
      // A stop shows on its character unless a later one stands there too.
      const bool shown = at[k] == 0 ? k == 0 : k + 1 == c.rgb.size() || at[k + 1] != at[k];
      if (shown) {
        ASSERT_EQ(got.colors[at[k]], c.rgb[k]) << "stop " << k;
      }
    }
    if (c.limits.empty()) {
      ASSERT_EQ(got.colors, ReferenceColors(c.rgb, at, c.length));
      // Only a flat stretch shares a run.
      std::size_t begin = 0;
      for (const std::size_t run : got.runLengths) {
        for (std::size_t i = begin + 1; i < begin + run; ++i) {
          ASSERT_EQ(got.colors[i], got.colors[begin]);
        }
        begin += run;
      }
      continue;
    }
    for (std::size_t k = 0; k + 1 < c.rgb.size(); ++k) {
      // Transitions whose stops both show on their characters.
      const bool startShown = k == 0 || at[k] != 0;
      const bool endShown = k + 2 == c.rgb.size() || at[k + 2] != at[k + 1];
      if (at[k] == at[k + 1] || !startShown || !endShown) continue;
      const int limit = c.limits.size() == 1 ? c.limits[0] : c.limits[k];
      ExpectCappedTransition(got.colors, at[k], at[k + 1], c.rgb[k], c.rgb[k + 1], limit);
    }
  }
}

bool SameSpans(const std::vector<ColoredSpan>& a, const std::vector<ColoredSpan>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.color == y.color && x.begin == y.begin && x.end == y.end;
  });
}

// A long text's gradient is made a stretch at a time: each stretch's spans are the whole's cut
// to it, spans of equal colour side by side kept apart or joined as they are in the whole.
TEST(MultiStopGradientTest, AStretchTakesTheWholesSpansCutToIt) {
  std::mt19937 random(79);
  for (int round = 0; round < 400; ++round) {
    const RandomCase c = MakeRandomCase(random);
    MarkupRequest request = Request(std::string(c.length, 'x'), c.stops, c.limits, c.positions);
    if (random() % 3 == 0) request.blend = Blend::OkLab;
    const CheckedSettings settings = CheckSettings(request);
    std::vector<ColoredSpan> whole;
    AppendMultiStopGradientSpans(whole, c.length, settings.stops(), settings.stopPlaces(),
                                 settings.limits(), settings.mixing());
    for (int cut = 0; cut < 8; ++cut) {
      std::size_t from = random() % (c.length + 1);
      std::size_t to = random() % (c.length + 1);
      if (from > to) std::swap(from, to);
      std::vector<ColoredSpan> expected;
      for (const ColoredSpan& span : whole) {
        const std::size_t begin = std::max(span.begin, from);
        const std::size_t end = std::min(span.end, to);
        if (begin < end) expected.push_back({span.color, begin, end});
      }
      std::vector<ColoredSpan> got;
      AppendMultiStopGradientSpansIn(got, c.length, from, to, settings.stops(),
                                     settings.stopPlaces(), settings.limits(), settings.mixing());
      ASSERT_TRUE(SameSpans(got, expected))
          << "round " << round << ", characters " << from << ".." << to << " of " << c.length;
    }
  }
}

// OKLab mixes off the straight sRGB line; its stops are exact, and its lightness runs one way
// between two stops.
TEST(MultiStopGradientTest, OkLabReachesEveryStopAndKeepsItsLightnessMonotone) {
  std::mt19937 random(78);
  for (int round = 0; round < 300; ++round) {
    RandomCase c = MakeRandomCase(random);
    c.limits.clear();
    SCOPED_TRACE("round " + std::to_string(round));
    MarkupRequest request = Request(std::string(c.length, 'x'), c.stops, {}, c.positions);
    request.blend = Blend::OkLab;
    const std::vector<Rgb> colors = ColourOf(request).colors;
    const std::vector<std::size_t> at =
        ReferenceStopCharacters(c.positions, c.rgb.size(), c.length);
    EXPECT_EQ(colors.front(), c.rgb.front());
    EXPECT_EQ(colors.back(), c.length > 1 ? c.rgb.back() : c.rgb.front());
    for (std::size_t k = 0; k + 1 < c.rgb.size(); ++k) {
      // The first character shows the first stop, whatever else stands on it.
      if (at[k] + 1 >= at[k + 1] || (k > 0 && at[k] == 0)) continue;
      if (at[k] > 0) {
        ASSERT_EQ(colors[at[k]], c.rgb[k]);
      }
      const double from = ToOkLab(c.rgb[k]).lightness;
      const double to = ToOkLab(c.rgb[k + 1]).lightness;
      for (std::size_t i = at[k] + 1; i < at[k + 1]; ++i) {
        // Rounding each channel to 8 bits moves the lightness a little either way.
        const double step = (ToOkLab(colors[i]).lightness - ToOkLab(colors[i - 1]).lightness) *
                            (to >= from ? 1 : -1);
        ASSERT_GT(step, -0.01) << "character " << i;
      }
    }
  }
}

TEST(MultiStopGradientTest, StopsStandWhereCssPutsThem) {
  struct Case {
    Positions positions;
    std::size_t length;
    std::vector<std::size_t> characters;
  };
  const std::optional<double> none;
  const Case cases[] = {
      {{}, 101, {0, 50, 100}},
      {{none, 30.0, none}, 101, {0, 30, 100}},
      {{none, 30.0, none, none, 90.0, none}, 101, {0, 30, 50, 70, 90, 100}},
      {{20.0, none, 80.0}, 101, {20, 50, 80}},
      // A position below an earlier one is raised to it.
      {{50.0, 20.0, none}, 101, {50, 50, 100}},
      {{12.5, 87.5}, 9, {1, 7}},
      // Halfway between two characters goes to the later one.
      {{}, 4, {0, 2, 3}},
      {{}, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::size_t stops = c.characters.size();
    std::vector<std::size_t> characters;
    for (const StopPlace& place : PlacesOfStops(c.positions, stops)) {
      characters.push_back(CharacterAt(place, c.length));
    }
    EXPECT_EQ(characters, c.characters) << c.length;
  }
}

TEST(MultiStopGradientTest, WorkedExamples) {
  using testing::Element;
  struct Case {
    std::string text;
    std::vector<StopColor> stops;
    std::vector<int> limits;
    Positions positions;
    std::vector<Element> expected;
  };
  const std::optional<double> none;
  const Rgb coral{0xFF, 0x55, 0x55};
  const Rgb aqua{0x55, 0xFF, 0xFF};
  const Case cases[] = {
      {"a", {testing::kRed, testing::kBlue}, {}, {}, {{"FF0000", "a"}}},
      {"abc",
       {testing::kRed, testing::kBlue},
       {},
       {},
       {{"FF0000", "a"}, {"800080", "b"}, {"0000FF", "c"}}},
      {"abcde",
       {testing::kRed, testing::kLime, testing::kBlue},
       {},
       {},
       {{"FF0000", "a"}, {"808000", "b"}, {"00FF00", "c"}, {"008080", "d"}, {"0000FF", "e"}}},
      // Flat before the first stop and after the last.
      {"abcde",
       {testing::kRed, testing::kBlue},
       {},
       {50.0, 75.0},
       {{"FF0000", "abc"}, {"0000FF", "de"}}},
      // Four characters from coral to aqua in two colours: two groups, both stops shown.
      {"abcd", {coral, aqua}, {2}, {}, {{"FF5555", "ab"}, {"55FFFF", "cd"}}},
      // Several stops on the first character: it shows the first, the gradient goes on from the
      // last of them.
      {"abc",
       {testing::kRed, testing::kLime, testing::kBlue},
       {},
       {0.0, 0.0, none},
       {{"FF0000", "a"}, {"008080", "b"}, {"0000FF", "c"}}},
  };
  for (const Case& c : cases) {
    SeededRandom random(1);
    const MarkupRequest request = Request(c.text, c.stops, c.limits, c.positions);
    EXPECT_EQ(testing::ElementsOf(MakeColoredRuns(request, random)), c.expected) << c.text;
  }
  // The last character is the last stop, the others each their own colour.
  const std::vector<Rgb> colors =
      ColourOf(Request("Welcome to Skyblock!", {coral, aqua}, {})).colors;
  EXPECT_EQ(RgbToHtmlCode(colors.back()), "55FFFF");
  for (std::size_t i = 1; i < colors.size(); ++i) EXPECT_FALSE(colors[i] == colors[i - 1]);
}

// A colour at two places holds it between them, as CSS's band does, and stops sharing a place
// make a hard edge: no colour between, the edge before the first character at or past the place,
// so that bands of a flag take even shares of whole characters. Each letter is one character's
// colour.
TEST(MultiStopGradientTest, BandsHoldTheirColourAndMeetAtAHardEdge) {
  struct Band {
    char color;
    std::vector<double> places;  // none, one, or two for a band
  };
  struct Case {
    std::vector<Band> stops;
    std::size_t length;
    std::string expected;
    std::vector<int> limits = {};
  };
  const std::map<char, Rgb> legend = {{'R', testing::kRed},         {'B', testing::kBlue},
                                      {'L', testing::kLime},        {'W', Rgb{255, 255, 255}},
                                      {'G', Rgb{0xFF, 0xD7, 0x00}}, {'K', Rgb{0, 0, 0}}};
  const std::vector<Band> thirds = {{'K', {0, 33.33}}, {'R', {33.33, 66.66}}, {'G', {66.66, 100}}};
  const Case cases[] = {
      {{{'R', {0, 50}}, {'B', {50, 100}}}, 10, "RRRRRBBBBB"},
      // A line of odd length: the middle character stands on the edge and takes the later band.
      {{{'R', {0, 50}}, {'B', {50, 100}}}, 9, "RRRRBBBBB"},
      {{{'R', {0, 50}}, {'B', {50, 100}}}, 2, "RB"},
      {{{'R', {0, 50}}, {'B', {50, 100}}}, 1, "R"},
      {thirds, 9, "KKKRRRGGG"},
      {thirds, 12, "KKKKRRRRGGGG"},
      {thirds, 8, "KKKRRGGG"},
      // Six bands of a sixth each on a line of twelve: two characters each.
      {{{'R', {0, 16.66}},
        {'G', {16.66, 33.33}},
        {'L', {33.33, 50}},
        {'B', {50, 66.66}},
        {'W', {66.66, 83.33}},
        {'K', {83.33, 100}}},
       12,
       "RRGGLLBBWWKK"},
      // A limit caps nothing in a band: it has one colour however many it may take.
      {{{'R', {0, 50}}, {'B', {50, 100}}}, 10, "RRRRRBBBBB", {1}},
      // Overlapping bands: a place below an earlier one is raised to it, so the edge is at 60%.
      {{{'R', {0, 60}}, {'B', {40, 100}}}, 10, "RRRRRRBBBB"},
      // Bands given as stops of one place each, and a band between two gradients.
      {{{'R', {0}}, {'R', {50}}, {'B', {50}}, {'B', {100}}}, 10, "RRRRRBBBBB"},
      // A band at 0% 0% or 100% 100% has no width, but the first and the last characters always
      // show the first and the last stop.
      {{{'W', {0, 0}}, {'R', {0, 50}}, {'B', {50, 100}}}, 10, "WRRRRBBBBB"},
      {{{'R', {0, 50}}, {'B', {50, 100}}, {'W', {100, 100}}}, 10, "RRRRRBBBBW"},
      // Three stops at one place: the middle one shows nowhere.
      {{{'R', {}}, {'R', {50}}, {'L', {50}}, {'B', {50}}, {'B', {}}}, 10, "RRRRRBBBBB"},
  };
  for (const Case& c : cases) {
    std::vector<StopColor> stops;
    Positions positions;
    for (const Band& band : c.stops) {
      if (band.places.empty()) {
        stops.push_back(legend.at(band.color));
        positions.push_back(std::nullopt);
      }
      for (const double place : band.places) {
        stops.push_back(legend.at(band.color));
        positions.push_back(place);
      }
    }
    const std::vector<Rgb> colors =
        ColourOf(Request(std::string(c.length, 'x'), stops, c.limits, positions)).colors;
    std::string got;
    for (const Rgb& color : colors) {
      const auto named = std::find_if(legend.begin(), legend.end(),
                                      [&](const auto& entry) { return entry.second == color; });
      got += named == legend.end() ? '?' : named->first;
    }
    EXPECT_EQ(got, c.expected) << c.length << " characters, " << c.stops.size() << " stops";
  }
}

// A gradient into a hard edge reaches its stop on the character before the edge, and the one
// after starts on the edge's: no stop is lost to its neighbour.
TEST(MultiStopGradientTest, AGradientIntoAnEdgeReachesItsStop) {
  const Rgb gold{0xFF, 0xD7, 0x00};
  const std::optional<double> none;
  const std::vector<Rgb> colors =
      ColourOf(Request(std::string(11, 'x'), {testing::kRed, gold, testing::kBlue, testing::kLime},
                       {}, {none, 50.0, 50.0, none}))
          .colors;
  EXPECT_EQ(colors[0], testing::kRed);
  EXPECT_EQ(colors[4], gold);
  EXPECT_EQ(colors[5], testing::kBlue);
  EXPECT_EQ(colors[10], testing::kLime);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_FALSE(colors[i] == testing::kRed || colors[i] == gold) << i;
  }
}

TEST(MultiStopGradientTest, ACharacterIsAGraphemeCluster) {
  SeededRandom random(1);
  const std::string text = "e\u0301\U0001F1F7\U0001F1FAz";
  const MarkupRequest request = Request(text, {testing::kRed, testing::kBlue}, {});
  EXPECT_EQ(testing::ElementsOf(MakeColoredRuns(request, random)),
            (std::vector<testing::Element>{
                {"FF0000", "e\u0301"}, {"800080", "\U0001F1F7\U0001F1FA"}, {"0000FF", "z"}}));
}

TEST(MultiStopGradientTest, RefusesStopsPositionsAndLimitsThatDoNotFit) {
  const auto setting = [](std::vector<StopColor> stops, std::vector<int> limits,
                          Positions positions = {}, Mode mode = Mode::Gradient) {
    return [=] {
      MarkupRequest request = Request("", stops, limits, positions);
      request.mode = mode;
      CheckSettings(request);
    };
  };
  const auto reason = [](const char* text) {
    return Throws<InvalidSetting>(Property(&InvalidSetting::reason, HasSubstr(text)));
  };
  const std::vector<StopColor> one = {testing::kRed};
  const std::vector<StopColor> two = {testing::kRed, testing::kBlue};
  const std::vector<StopColor> three = {testing::kRed, testing::kLime, testing::kBlue};
  const std::optional<double> none;
  EXPECT_THAT(setting(one, {20}), reason("2..32 colours, got 1"));
  EXPECT_THAT(setting(std::vector<StopColor>(33, testing::kRed), {20}), reason("got 33"));
  EXPECT_NO_THROW(setting(std::vector<StopColor>(32, testing::kRed), {20})());
  EXPECT_NO_THROW(setting(three, {})());
  EXPECT_THAT(setting(three, {20, 20, 20}),
              Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Limits)));
  EXPECT_THAT(setting(three, {20, 21}), reason("1..20"));
  EXPECT_THAT(setting(three, {0}), reason("1..20"));
  EXPECT_NO_THROW(setting(three, {}, {none, 100.0, none})());
  EXPECT_THAT(setting(three, {}, {none, 100.5, none}), reason("100.5% is out of range 0%..100%"));
  EXPECT_THAT(setting(three, {}, {-1.0, none, none}), reason("out of range"));
  EXPECT_THAT(setting(three, {}, {none, 50.0}), reason("2 positions for 3 colours"));
  EXPECT_THAT(setting(two, {20}, {none, 50.0}, Mode::TwoColor),
              reason("mode 2 takes colours without positions"));
  EXPECT_NO_THROW(setting(two, {20}, {none, none}, Mode::TwoColor)());
}

}  // namespace
}  // namespace tamrela
