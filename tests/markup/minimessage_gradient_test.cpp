// The gradient tags that minimessage-gradient writes, read back as MiniMessage reads them: a
// reader written here takes the tags apart and colours each code point by MiniMessage's published
// gradient rule, typed here again from that rule and not taken from the engine. Over random texts,
// stops, placed stops, blends, limits and styles, every character shows within one step per
// channel of the colour the plain minimessage format gives it, the text reads back whole, and the
// markup is never longer than the plain format's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "markup/markup.h"
#include "markup/text/display_width.h"
#include "markup/writing/formats.h"

namespace tamrela {
namespace {

// MiniMessage's rule for code point i of n under a tag of k colours, phase 0: the position
// i·(k−1)/(n−1) as a double multiplier times the index, the colours at its floor and ceiling
// (modulo k), mixed at the fraction in single precision, each channel rounded half up.
Rgb RuleColor(const std::vector<Rgb>& colors, std::size_t i, std::size_t n) {
  const int k = static_cast<int>(colors.size());
  const double multiplier = n == 1 ? 0.0 : static_cast<double>(k - 1) / static_cast<double>(n - 1);
  const double position = static_cast<double>(i) * multiplier;
  const int low = static_cast<int>(std::floor(position));
  const int high = static_cast<int>(std::ceil(position)) % k;
  const float t =
      std::min(1.0F, std::max(0.0F, static_cast<float>(position) - static_cast<float>(low)));
  const Rgb& a = colors[low % k];
  const Rgb& b = colors[high];
  const auto lerp = [t](int from, int to) {
    return static_cast<std::uint8_t>(
        std::floor(static_cast<float>(from) + t * static_cast<float>(to - from) + 0.5F));
  };
  return {lerp(a.red, b.red), lerp(a.green, b.green), lerp(a.blue, b.blue)};
}

Rgb FromHex(std::string_view hex) {
  if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("bad colour " + std::string(hex));
  const auto channel = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  };
  return {channel(1), channel(3), channel(5)};
}

// One code point as read back: its bytes and its colour, none outside every colour tag.
struct ReadPoint {
  std::string bytes;
  std::optional<Rgb> color;
};

std::size_t CodePointLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Reads minimessage-gradient markup: the style tags, colour tags <#RRGGBB>, gradient tags
// <gradient:#..:#..> closed by </gradient> or <reset>, and text with \< and \\ escaped. A
// gradient's colours are given out once it is closed, when its code points are counted; nothing
// but text may stand inside one.
std::vector<ReadPoint> ReadGradientMarkup(std::string_view markup) {
  std::vector<ReadPoint> points;
  std::optional<Rgb> color;
  std::optional<std::vector<Rgb>> gradient;
  std::size_t gradientStart = 0;
  const auto closeGradient = [&] {
    if (!gradient) return;
    const std::size_t n = points.size() - gradientStart;
    for (std::size_t i = 0; i < n; ++i)
      points[gradientStart + i].color = RuleColor(*gradient, i, n);
    gradient.reset();
  };
  for (std::size_t at = 0; at < markup.size();) {
    if (markup[at] == '<') {
      const std::size_t end = markup.find('>', at);
      if (end == std::string_view::npos) throw std::runtime_error("unended tag");
      const std::string_view tag = markup.substr(at + 1, end - at - 1);
      at = end + 1;
      if (tag == "reset") {
        closeGradient();
        color.reset();
        if (at != markup.size()) throw std::runtime_error("<reset> before the end");
        continue;
      }
      if (tag == "/gradient") {
        if (!gradient) throw std::runtime_error("</gradient> without a gradient");
        closeGradient();
        continue;
      }
      if (gradient) throw std::runtime_error("a tag inside a gradient: " + std::string(tag));
      if (tag == "b" || tag == "i" || tag == "u" || tag == "st") continue;
      if (tag.starts_with("#")) {
        color = FromHex(tag);
      } else if (tag.starts_with("gradient:")) {
        std::vector<Rgb> colors;
        for (std::size_t from = 9; from < tag.size();) {
          const std::size_t colon = std::min(tag.find(':', from), tag.size());
          colors.push_back(FromHex(tag.substr(from, colon - from)));
          from = colon + 1;
        }
        if (colors.size() < 2) throw std::runtime_error("a gradient of one colour");
        gradient = colors;
        gradientStart = points.size();
      } else {
        throw std::runtime_error("unknown tag " + std::string(tag));
      }
      continue;
    }
    if (markup[at] == '\\' && at + 1 < markup.size() &&
        (markup[at + 1] == '<' || markup[at + 1] == '\\')) {
      ++at;
    }
    const std::size_t length = CodePointLength(markup, at);
    points.push_back({std::string(markup.substr(at, length)), color});
    at += length;
  }
  closeGradient();
  return points;
}

bool WithinAStep(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 &&
         std::abs(a.blue - b.blue) <= 1;
}

std::string Hex(const std::optional<Rgb>& color) {
  return color ? RgbToHtmlCode(*color) : "none";
}

std::string RandomText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"a",
                                                   "b",
                                                   "Z",
                                                   " ",
                                                   "  ",
                                                   "\t",
                                                   "<",
                                                   "\\",
                                                   ">",
                                                   "ж",
                                                   "Ё",
                                                   "e\u0301",
                                                   "\U0001F44D\U0001F3FD",
                                                   "\U0001F1F7\U0001F1FA",
                                                   "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                                   "\u6F22",
                                                   "x"};
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (int n = std::uniform_int_distribution<int>(1, 90)(random); n > 0; --n) {
    text += kPieces[piece(random)];
  }
  return text;
}

MarkupRequest RandomRequest(std::mt19937& random) {
  MarkupRequest request;
  request.mode = random() % 4 == 0 ? static_cast<Mode>(random() % 4) : Mode::Gradient;
  request.text = RandomText(random);
  request.blend = static_cast<Blend>(random() % static_cast<unsigned>(Blend::Count));
  if (request.mode == Mode::Spectrum) request.blend = Blend::Rgb;
  const auto channel = [&] { return static_cast<std::uint8_t>(random() % 256); };
  const int stops =
      request.mode == Mode::Gradient ? 2 + static_cast<int>(random() % 5) : StopCount(request.mode);
  for (int k = 0; k < stops; ++k) request.stops.push_back(Rgb{channel(), channel(), channel()});
  if (request.mode == Mode::Gradient) {
    if (random() % 3 == 0) {
      double place = 0;
      for (int k = 0; k < stops; ++k) {
        place = std::min(100.0, place + static_cast<double>(random() % 60));
        request.stopPositions.push_back(random() % 2 == 0 ? std::optional<double>(place)
                                                          : std::nullopt);
      }
    }
    if (random() % 3 == 0) request.limits = {1 + static_cast<int>(random() % 12)};
  } else {
    request.limits = DefaultLimits(request.mode);
    for (int& limit : request.limits) {
      limit = 1 + static_cast<int>(random() % static_cast<unsigned>(limit));
    }
  }
  request.style.face.clear();
  request.style.parts = {};
  if (random() % 2 == 0) request.style.parts.set(StylePart::Bold);
  if (random() % 4 == 0) request.style.parts.set(StylePart::Underline);
  return request;
}

TEST(MiniMessageGradientTest, EveryCharacterShowsItsColourWithinAStep) {
  std::mt19937 random(20270104);
  OutputFormat gradientFormat;
  gradientFormat.format = Format::MiniMessageGradient;
  OutputFormat plainFormat;
  plainFormat.format = Format::MiniMessage;
  gradientFormat.writeSize = plainFormat.writeSize = false;
  int gradients = 0;
  for (int round = 0; round < 1500; ++round) {
    const MarkupRequest request = RandomRequest(random);
    SeededRandom draws(random());
    std::vector<ColoredRun> runs;
    try {
      runs = MakeColoredRuns(request, draws);
    } catch (const TextTooShort&) {
      continue;
    }
    const std::string markup = WriteMarkup(runs, request.style, gradientFormat);
    const std::string plain = WriteMarkup(runs, request.style, plainFormat);
    SCOPED_TRACE(request.text + "\n" + markup);
    EXPECT_LE(markup.size(), plain.size());
    if (markup.find("<gradient:") != std::string::npos) ++gradients;
    const std::vector<ReadPoint> points = ReadGradientMarkup(markup);
    std::string text;
    for (const ReadPoint& point : points) text += point.bytes;
    ASSERT_EQ(text, request.text);
    // Each character's colour as minimessage shows it: its run's, or the colour before it.
    const bool spacesShow = request.style.parts[StylePart::Underline];
    std::size_t point = 0;
    std::optional<Rgb> shown;
    for (const ColoredRun& run : runs) {
      if (run.color) shown = run.color;
      const TextCharacters characters(run.text);
      std::vector<std::size_t> positions(characters.size() + 1);
      for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
      const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
      for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
        const std::string_view character = run.text.substr(offsets[k], offsets[k + 1] - offsets[k]);
        const std::optional<Rgb>& read = points[point].color;
        if (!shown) {
          EXPECT_FALSE(read.has_value()) << "point " << point;
        } else if (spacesShow || !IsBlank(character)) {
          ASSERT_TRUE(read.has_value()) << "point " << point;
          EXPECT_TRUE(WithinAStep(*read, *shown))
              << "point " << point << ": " << Hex(read) << " for " << Hex(shown);
        }
        for (std::size_t at = 0; at < character.size(); at += CodePointLength(character, at)) {
          ++point;
        }
      }
    }
    ASSERT_EQ(point, points.size());
  }
  EXPECT_GT(gradients, 300);
}

// A gradient whose stops fall where a tag's colours do is one tag, its colours the stops.
TEST(MiniMessageGradientTest, AStraightGradientIsOneTag) {
  OutputFormat format;
  format.format = Format::MiniMessageGradient;
  const FontStyle bold{4, "", {StylePart::Bold}};
  struct Case {
    std::string text;
    std::vector<StopColor> stops;
    std::string expected;
  };
  const Case cases[] = {
      {"[ADMIN]",
       {Rgb{255, 215, 0}, Rgb{255, 0, 0}},
       "<b><gradient:#FFD700:#FF0000>[ADMIN]<reset>"},
      {"Hello-colours",
       {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}},
       "<b><gradient:#FF0000:#00FF00:#0000FF>Hello-colours<reset>"},
      // The middle stop falls on the seventh character of twelve, where a tag of three colours
      // has it at 5.5: two tags.
      {"Hello-colour",
       {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}},
       "<b><gradient:#FF0000:#00FF00>Hello-c</gradient><gradient:#00CC33:#0000FF>olour<reset>"},
      {"x", {Rgb{255, 0, 0}, Rgb{0, 0, 255}}, "<b><#FF0000>x<reset>"},
  };
  for (const Case& c : cases) {
    MarkupRequest request;
    request.mode = Mode::Gradient;
    request.text = c.text;
    request.stops = c.stops;
    request.style = bold;
    SeededRandom draws(1);
    EXPECT_EQ(WriteMarkup(MakeColoredRuns(request, draws), bold, format), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace tamrela
