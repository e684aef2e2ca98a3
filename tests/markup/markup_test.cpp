// The engine's entry points: the mode table against a fresh window's defaults, a table of bad
// requests each naming the setting at fault, and runs that hold the text in order and make the
// same markup as MakeMarkup.

#include "markup/markup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "markup/writing/formats.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::Elements;
using ::testing::HasSubstr;
using testing::kModes;
using ::testing::Property;
using testing::Request;
using testing::ScriptedRandom;
using ::testing::Throws;
using ::testing::ThrowsMessage;
using testing::Unwrapped;

TEST(ModeTableTest, DefaultsMatchAFreshWindow) {
  using testing::kBlue;
  using testing::kLime;
  using testing::kRed;
  using testing::kYellow;
  struct Case {
    Mode mode;
    const char* name;
    std::vector<StopColor> stops;
    std::vector<int> limits;
    int limitCount;
    int maxLimit;
    int minimumLength;
  };
  const Case cases[] = {
      {Mode::Spectrum, "spectrum", {}, {}, 0, 0, 1},
      {Mode::TwoColor, "2", {kRed, kBlue}, {20}, 1, 20, 1},
      {Mode::ThreeColor, "3", {kRed, kLime, kBlue}, {10, 10}, 2, 10, 6},
      {Mode::FourColor, "4", {kRed, kLime, kYellow, kBlue}, {6, 6, 6}, 3, 6, 9},
      // No limits: uncapped, every character its own colour; one limit may cap them all.
      {Mode::Gradient, "gradient", {kRed, kBlue}, {}, 1, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ModeName(c.mode), c.name);
    EXPECT_EQ(DefaultStops(c.mode), c.stops);
    EXPECT_EQ(DefaultLimits(c.mode), c.limits);
    EXPECT_EQ(StopCount(c.mode), static_cast<int>(c.stops.size()));
    EXPECT_EQ(LimitCount(c.mode), c.limitCount);
    EXPECT_EQ(MaxLimit(c.mode), c.maxLimit);
    EXPECT_EQ(MinimumLength(c.mode), c.minimumLength);
  }
  EXPECT_THROW(TraitsOf(static_cast<Mode>(5)), std::invalid_argument);
  EXPECT_THROW(TraitsOf(static_cast<Mode>(-1)), std::invalid_argument);
}

TEST(MakeMarkupTest, DispatchesByMode) {
  ScriptedRandom random;
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::Spectrum, "x"), random))).front().code,
            "FF0000");
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::TwoColor, "ab"), random))).back().code,
            "0000FF");
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::ThreeColor, "abcdefg"), random))).size(),
            7u);
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::FourColor, "ABCDEFGHIJ"), random))).size(),
            10u);
  EXPECT_EQ(random.bounds, (std::vector<int>{2}));
}

struct BadSettingCase {
  const char* name;
  Mode mode;
  std::function<void(MarkupRequest&)> change;
  Setting setting;
  const char* message;
};

TEST(CheckSettingsTest, NamesTheSettingAtFault) {
  const BadSettingCase cases[] = {
      {"unknown mode", Mode::TwoColor, [](auto& r) { r.mode = static_cast<Mode>(7); },
       Setting::Mode, "mode: "},
      {"scheme below 0", Mode::Spectrum, [](auto& r) { r.scheme = -1; }, Setting::Scheme,
       "scheme: -1 is not a scheme 0..4"},
      {"scheme past 4", Mode::Spectrum, [](auto& r) { r.scheme = 5; }, Setting::Scheme,
       "scheme: 5 is not a scheme 0..4"},
      {"stops for the spectrum", Mode::Spectrum, [](auto& r) { r.stops = {Rgb{}}; }, Setting::Stops,
       "stops: mode spectrum takes no colours"},
      {"limits for the spectrum", Mode::Spectrum, [](auto& r) { r.limits = {1}; }, Setting::Limits,
       "limits: mode spectrum takes no limits"},
      {"a stop too few", Mode::FourColor, [](auto& r) { r.stops.pop_back(); }, Setting::Stops,
       "stops: mode 4 takes 4 colours, got 3"},
      {"a stop too many", Mode::TwoColor, [](auto& r) { r.stops.push_back(Rgb{}); }, Setting::Stops,
       "stops: mode 2 takes 2 colours, got 3"},
      {"a limit too many", Mode::TwoColor, [](auto& r) { r.limits.push_back(3); }, Setting::Limits,
       "limits: mode 2 takes 1 limit, got 2"},
      {"a limit too few", Mode::ThreeColor, [](auto& r) { r.limits.pop_back(); }, Setting::Limits,
       "limits: mode 3 takes 2 limits, got 1"},
      {"limit 0", Mode::TwoColor, [](auto& r) { r.limits = {0}; }, Setting::Limits,
       "limits: 0 is out of range 1..20 for mode 2"},
      {"limit past the largest", Mode::FourColor,
       [](auto& r) {
         r.limits = {6, 7, 6};
       },
       Setting::Limits, "limits: 7 is out of range 1..6 for mode 4"},
      {"system colour without a resolver", Mode::TwoColor,
       [](auto& r) { r.stops[1] = SystemColor{15}; }, Setting::Stops, "stops: system colour 15"},
      {"size 0", Mode::TwoColor, [](auto& r) { r.style.size = 0; }, Setting::Size,
       "size: 0 is not a font size 1..7"},
      {"size 8", Mode::Spectrum, [](auto& r) { r.style.size = 8; }, Setting::Size,
       "size: 8 is not a font size 1..7"},
      {"quote in the face", Mode::TwoColor, [](auto& r) { r.style.face = "x\"onmouseover="; },
       Setting::Face, "face: "},
      {"angle bracket in the face", Mode::FourColor, [](auto& r) { r.style.face = "<script>"; },
       Setting::Face, "face: "},
      {"line end in the face", Mode::ThreeColor, [](auto& r) { r.style.face = "Arial\n"; },
       Setting::Face, "face: "},
      {"DEL in the face", Mode::ThreeColor, [](auto& r) { r.style.face = "Arial\x7F"; },
       Setting::Face, "face: "},
      {"C1 control in the face", Mode::TwoColor, [](auto& r) { r.style.face = "Arial\u009B"; },
       Setting::Face, "control character"},
      {"invalid UTF-8 in the face", Mode::TwoColor, [](auto& r) { r.style.face = "Ari\xC3(l"; },
       Setting::Face, "face: a font face must be valid UTF-8; byte 3 is not"},
      {"cut UTF-8 at the face's end", Mode::Spectrum, [](auto& r) { r.style.face = "Ar\xE2\x82"; },
       Setting::Face, "valid UTF-8"},
      // Worded as the command line words them after the option's name.
      {"a blend for the spectrum", Mode::Spectrum, [](auto& r) { r.blend = Blend::OkLab; },
       Setting::Blend, "blend: mode spectrum mixes no colours, only the gradient modes"},
      {"a hue blend for the spectrum", Mode::Spectrum, [](auto& r) { r.blend = Blend::Hsl; },
       Setting::Blend, "blend: mode spectrum mixes no colours"},
      {"the longer hue in rgb", Mode::Gradient, [](auto& r) { r.hue = HueInterpolation::Longer; },
       Setting::Hue, "hue: only the blends oklch and hsl turn a hue"},
      {"the longer hue in oklab", Mode::TwoColor,
       [](auto& r) {
         r.blend = Blend::OkLab;
         r.hue = HueInterpolation::Longer;
       },
       Setting::Hue, "hue: only the blends oklch and hsl turn a hue"},
      {"the longer hue for the spectrum", Mode::Spectrum,
       [](auto& r) { r.hue = HueInterpolation::Longer; }, Setting::Hue, "hue: "},
      {"a lightness past 1", Mode::Gradient, [](auto& r) { r.lightness = 1.01; },
       Setting::Lightness, "lightness: out of range 0..1"},
      {"a lightness of NaN", Mode::FourColor, [](auto& r) { r.lightness = std::nan(""); },
       Setting::Lightness, "lightness: out of range 0..1"},
      {"a contrast below 1", Mode::Gradient,
       [](auto& r) {
         r.contrast = ContrastFloor{Rgb{}, 0.99};
       },
       Setting::Contrast, "contrast: out of range 1..21"},
      {"a contrast past 21", Mode::Spectrum,
       [](auto& r) {
         r.contrast = ContrastFloor{Rgb{}, 21.5};
       },
       Setting::Contrast, "contrast: out of range 1..21"},
      {"a contrast of NaN", Mode::TwoColor,
       [](auto& r) {
         r.contrast = ContrastFloor{Rgb{}, std::nan("")};
       },
       Setting::Contrast, "contrast: out of range 1..21"},
      {"no such blend", Mode::TwoColor, [](auto& r) { r.blend = static_cast<Blend>(9); },
       Setting::Blend, "blend: "},
      {"positions outside the gradient mode", Mode::ThreeColor,
       [](auto& r) {
         r.stopPositions = {std::nullopt, 50.0, std::nullopt};
       },
       Setting::Stops, "stops: mode 3 takes colours without positions"},
  };
  for (const BadSettingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A text every mode accepts, so that only the setting can be at fault; and no text at all.
    for (const char* text : {"ABCDEFGHIJ", ""}) {
      MarkupRequest request = Request(c.mode, text);
      c.change(request);
      const auto setting = Property(&InvalidSetting::setting, c.setting);
      EXPECT_THAT([&] { CheckSettings(request); }, Throws<InvalidSetting>(setting));
      EXPECT_THAT([&] { CheckSettings(request); },
                  ThrowsMessage<InvalidSetting>(HasSubstr(c.message)));
      ScriptedRandom random;
      EXPECT_THAT([&] { MakeMarkup(request, random); }, Throws<InvalidSetting>(setting));
    }
  }
}

// What each mode takes beside its stops and limits, and the window's requests, which carry a
// scheme whatever their mode.
TEST(CheckSettingsTest, TakesTheSettingsEachModeTakes) {
  struct Case {
    Mode mode;
    Blend blend;
    HueInterpolation hue;
  };
  const Case cases[] = {
      {Mode::TwoColor, Blend::Oklch, HueInterpolation::Longer},
      {Mode::ThreeColor, Blend::Hsl, HueInterpolation::Shorter},
      {Mode::FourColor, Blend::OkLab, HueInterpolation::Shorter},
      {Mode::Gradient, Blend::Hsl, HueInterpolation::Longer},
      {Mode::Spectrum, Blend::Rgb, HueInterpolation::Shorter},
  };
  for (const Case& c : cases) {
    for (const int scheme : {0, 4}) {
      SCOPED_TRACE(std::string(ModeName(c.mode)) + " scheme " + std::to_string(scheme));
      MarkupRequest request = Request(c.mode, "ABCDEFGHIJ");
      request.scheme = scheme;
      request.blend = c.blend;
      request.hue = c.hue;
      const CheckedSettings settings = CheckSettings(request);
      EXPECT_EQ(settings.blend(), c.blend);
      EXPECT_EQ(settings.hue(), c.hue);
      EXPECT_EQ(settings.scheme(), TraitsOf(c.mode).takesScheme ? scheme : 0);
    }
  }
}

// Worded as the command line words it after --scheme.
TEST(CheckSettingsTest, OnlyTheSpectrumTakesAGivenScheme) {
  EXPECT_NO_THROW(CheckTakesScheme(Mode::Spectrum));
  for (const Mode mode : {Mode::TwoColor, Mode::ThreeColor, Mode::FourColor, Mode::Gradient}) {
    const auto scheme = Property(&InvalidSetting::setting, Setting::Scheme);
    EXPECT_THAT([&] { CheckTakesScheme(mode); }, Throws<InvalidSetting>(scheme));
    EXPECT_THAT(
        [&] { CheckTakesScheme(mode); },
        ThrowsMessage<InvalidSetting>(HasSubstr("scheme: mode " + std::string(ModeName(mode)) +
                                                " has no schemes, only mode spectrum")));
    // A request that says its scheme was given is refused so by CheckSettings itself, before its
    // stops are looked at; one that does not, as the window's, is not.
    MarkupRequest request = testing::Request(mode, "Hello world");
    request.stops.clear();
    request.schemeGiven = true;
    EXPECT_THAT([&] { CheckSettings(request); }, Throws<InvalidSetting>(scheme));
    request = testing::Request(mode, "Hello world");
    EXPECT_NO_THROW(CheckSettings(request));
  }
  MarkupRequest spectrum = testing::Request(Mode::Spectrum, "Hello");
  spectrum.schemeGiven = true;
  EXPECT_NO_THROW(CheckSettings(spectrum));
}

TEST(CheckSettingsTest, AcceptsEveryModesDefaultsAndTheEdgesOfEachRange) {
  for (const Mode mode : kModes) {
    EXPECT_NO_THROW(CheckSettings(Request(mode, ""))) << ModeName(mode);
    MarkupRequest smallest = Request(mode, "");
    smallest.limits.assign(smallest.limits.size(), 1);
    smallest.style = {1, "", tamrela::testing::ItalicBold(true, false)};
    EXPECT_NO_THROW(CheckSettings(smallest)) << ModeName(mode);
  }
  for (const int scheme : {0, 4}) {
    MarkupRequest request = Request(Mode::Spectrum, "");
    request.scheme = scheme;
    request.style = {7, "Comic Sans Ms, Курсив & Co", tamrela::testing::ItalicBold(true, true)};
    EXPECT_NO_THROW(CheckSettings(request)) << scheme;
  }
}

TEST(CheckSettingsTest, ResolvesSystemColoursOnce) {
  MarkupRequest request = Request(Mode::ThreeColor, "");
  request.stops = {SystemColor{5}, testing::kLime, SystemColor{5}};
  int asked = 0;
  request.resolveSystemColor = [&asked](SystemColor) {
    ++asked;
    return Rgb{1, 2, 3};
  };
  const CheckedSettings settings = CheckSettings(request);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(settings.stops().size(), 3u);
  EXPECT_EQ(settings.stops()[0].rgb, (Rgb{1, 2, 3}));
  EXPECT_EQ(settings.stops()[1].rgb, (Rgb{0, 0xFF, 0}));
  // Lines coloured with the checked settings ask for nothing more.
  ScriptedRandom random;
  for (const char* text : {"abcdef", "ghijklmn"}) MakeColoredRuns(text, settings, random);
  EXPECT_EQ(asked, 2);
}

TEST(MakeColoredRunsTest, RunsHoldTheTextInOrderAndMakeTheMarkup) {
  const std::string texts[] = {"x", "Hello world", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                               "Привет, мир \U0001F1F7\U0001F1FA e\u0301 <&> \U0001F44D\U0001F3FD",
                               std::string(1000, ' ') + "end"};
  for (const Mode mode : kModes) {
    for (const std::string& text : texts) {
      const MarkupRequest request = Request(mode, text);
      if (CountCharacters(text) < static_cast<std::size_t>(MinimumLength(mode))) continue;
      SeededRandom forRuns(5);
      const std::vector<ColoredRun> runs = MakeColoredRuns(request, forRuns);
      std::string joined;
      for (const ColoredRun& run : runs) {
        EXPECT_FALSE(run.text.empty());
        // Every run points into the request's own text, at the place it takes.
        EXPECT_EQ(run.text.data(), request.text.data() + joined.size());
        joined += run.text;
      }
      EXPECT_EQ(joined, text) << ModeName(mode);
      SeededRandom forMarkup(5);
      EXPECT_EQ(MakeMarkup(request, forMarkup), WriteMarkup(runs, request.style)) << ModeName(mode);
    }
  }
}

TEST(MakeMarkupTest, CountsCharactersNotBytes) {
  ScriptedRandom random;
  // Nine Cyrillic letters are enough for four colours; eight emoji flags are not.
  EXPECT_NO_THROW(MakeMarkup(Request(Mode::FourColor, "абвгдеёжз"), random));
  std::string flags;
  for (int k = 0; k < 8; ++k) flags += "\U0001F1F7\U0001F1FA";
  EXPECT_THAT([&] { MakeMarkup(Request(Mode::FourColor, flags), random); },
              Throws<TextTooShort>(Property(&TextTooShort::minimum, 9)));
  flags += "\U0001F1F7\U0001F1FA";
  const std::string markup = MakeMarkup(Request(Mode::FourColor, flags), random);
  EXPECT_EQ(Elements(Unwrapped(markup)).front().content, "\U0001F1F7\U0001F1FA");
}

TEST(MakeMarkupTest, LongTextKeepsEveryCharacter) {
  ScriptedRandom random;
  std::string text;
  for (int k = 0; k < 100000; ++k) text += static_cast<char>('a' + k % 26);
  for (const Mode mode : kModes) {
    EXPECT_EQ(testing::TextOf(MakeMarkup(Request(mode, text), random)), text) << ModeName(mode);
  }
}

}  // namespace
}  // namespace tamrela
