#include "markup/writing/minimessage_gradient_runs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "markup/color/minimessage_gradient.h"
#include "markup/errors.h"
#include "markup/text/characters.h"
#include "markup/text/display_width.h"
#include "markup/writing/color_digits.h"

namespace tamrela {
namespace {

// The most colours one tag is given: as many as the most stops a gradient takes, and one more.
constexpr std::size_t kMostTagColors = 33;
// The bytes of the tags: <gradient: and >, each colour (# and six digits) with a colon between
// two, the closing tag, and a colour tag.
constexpr std::size_t kGradientTagBytes = 11;
constexpr std::size_t kGradientColorBytes = 8;
constexpr std::size_t kGradientCloseBytes = 11;
constexpr std::size_t kColorTagBytes = 9;

// One character of the line, from the first colour on: where its text lies, the place of its
// first code point, and the colour it must show, or none when it shows none.
struct Character {
  std::string_view text;
  std::size_t codePoint = 0;
  Rgb color;
  bool held = true;
};

std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The characters of a run's text; its code points where the text is not valid UTF-8, which the
// engine's runs never are.
std::vector<std::string_view> CharactersOf(std::string_view text) {
  std::vector<std::string_view> pieces;
  try {
    const TextCharacters characters(text);
    std::vector<std::size_t> positions(characters.size() + 1);
    for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
    const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
    for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
      pieces.push_back(text.substr(offsets[k], offsets[k + 1] - offsets[k]));
    }
  } catch (const InvalidText&) {
    pieces.clear();
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = at + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      pieces.push_back(text.substr(at, end - at));
      at = end;
    }
  }
  return pieces;
}

bool WithinAStep(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 &&
         std::abs(a.blue - b.blue) <= 1;
}

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

// The line's characters and the tags that carry them, chosen a stretch at a time.
class GradientCover {
 public:
  GradientCover(std::vector<Character> characters) : characters_(std::move(characters)) {
    for (std::size_t k = 0; k < characters_.size(); ++k) {
      if (characters_[k].held) held_.push_back(k);
    }
    placeEnd_ = characters_.empty()
                    ? 0
                    : characters_.back().codePoint + CodePoints(characters_.back().text);
  }

  std::size_t size() const { return characters_.size(); }
  const Character& operator[](std::size_t k) const { return characters_[k]; }

  // Whether a character from `begin` on must show a colour.
  bool HoldsAny(std::size_t begin) const {
    return std::lower_bound(held_.begin(), held_.end(), begin) != held_.end();
  }

  // The end of the run of one colour from `begin`: white space shows any.
  std::size_t SolidEnd(std::size_t begin) const {
    const auto first = std::lower_bound(held_.begin(), held_.end(), begin);
    const Rgb color = characters_[*first].color;
    std::size_t end = begin;
    while (end < size() && (!characters_[end].held || characters_[end].color == color)) ++end;
    return end;
  }

  // The colour of the first held character from `begin`.
  Rgb FirstColor(std::size_t begin) const {
    return characters_[*std::lower_bound(held_.begin(), held_.end(), begin)].color;
  }

  // The colour runs of the held characters of [begin, end): the colour tags they would take.
  std::size_t ColorRuns(std::size_t begin, std::size_t end) const {
    std::size_t runs = 0;
    std::optional<Rgb> last;
    for (auto k = std::lower_bound(held_.begin(), held_.end(), begin); k != held_.end() && *k < end;
         ++k) {
      if (last != characters_[*k].color) ++runs;
      last = characters_[*k].color;
    }
    return runs;
  }

  // The best tag from `begin`: the most characters one tag of 2..kMostTagColors colours carries,
  // the fewest colours among those. `colors` gets its colours.
  std::size_t LongestTag(std::size_t begin, std::vector<Rgb>& colors) const {
    std::size_t best = begin + 1;
    std::vector<Rgb> tried;
    colors.clear();
    for (std::size_t k = 2; k <= kMostTagColors; ++k) {
      if (Fits(begin, size(), k, tried)) {
        colors = tried;
        return size();
      }
    }
    for (std::size_t k = 2; k <= kMostTagColors; ++k) {
      const std::size_t end = LongestFit(begin, k, tried);
      if (end > best) {
        best = end;
        colors = tried;
      }
    }
    if (colors.empty()) Fits(begin, best, 2, colors);
    return best;
  }

 private:
  // Grows the stretch from `begin` while a tag of `k` colours carries it, doubling, then halving
  // back towards the longest. A stretch too short to hold its colours apart ends the search.
  std::size_t LongestFit(std::size_t begin, std::size_t k, std::vector<Rgb>& colors) const {
    std::vector<Rgb> tried;
    std::size_t good = begin + 1;
    std::size_t length = 2;
    while (begin + length <= size() && Fits(begin, begin + length, k, tried)) {
      good = begin + length;
      colors = tried;
      length *= 2;
    }
    std::size_t bad = std::min(begin + length, size() + 1);
    while (bad - good > 1) {
      const std::size_t middle = good + (bad - good) / 2;
      if (Fits(begin, middle, k, tried)) {
        good = middle;
        colors = tried;
      } else {
        bad = middle;
      }
    }
    if (good == begin + 1) colors.clear();
    return good;
  }

  // The colour the held characters of [begin, end) call for at code point `place`: read between
  // the held characters on either side, or carried on from the two nearest where it lies beyond
  // them.
  Rgb ColorAt(double place, std::size_t begin, std::size_t end) const {
    const auto first = std::lower_bound(held_.begin(), held_.end(), begin);
    const auto last = std::lower_bound(first, held_.end(), end);
    auto after = std::lower_bound(first, last, place, [&](std::size_t k, double at) {
      return static_cast<double>(characters_[k].codePoint) < at;
    });
    if (after != last && static_cast<double>(characters_[*after].codePoint) == place) {
      return characters_[*after].color;
    }
    auto before = after;
    if (after == first) {
      if (std::next(first) == last) return characters_[*first].color;
      after = std::next(first);
      before = first;
    } else if (after == last) {
      before = std::prev(last, 2 <= last - first ? 2 : 1);
      after = std::prev(last);
      if (before == after) return characters_[*after].color;
    } else {
      before = std::prev(after);
    }
    const Character& from = characters_[*before];
    const Character& to = characters_[*after];
    const double t = (place - static_cast<double>(from.codePoint)) /
                     static_cast<double>(to.codePoint - from.codePoint);
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
      return Channel(a + t * (static_cast<double>(b) - a));
    };
    return {mix(from.color.red, to.color.red), mix(from.color.green, to.color.green),
            mix(from.color.blue, to.color.blue)};
  }

  // Whether a tag of `k` colours over [begin, end) shows every held character within a step of
  // its colour; `colors` gets the colours, each that of the characters where it stands.
  bool Fits(std::size_t begin, std::size_t end, std::size_t k, std::vector<Rgb>& colors) const {
    const std::size_t start = characters_[begin].codePoint;
    const std::size_t count = (end < size() ? characters_[end].codePoint : placeEnd_) - start;
    if (count < k - 1 && k > 2) return false;
    colors.resize(k);
    for (std::size_t m = 0; m < k; ++m) {
      const double place = count <= 1 ? 0.0
                                      : static_cast<double>(m) * static_cast<double>(count - 1) /
                                            static_cast<double>(k - 1);
      colors[m] = ColorAt(static_cast<double>(start) + place, begin, end);
    }
    for (auto k2 = std::lower_bound(held_.begin(), held_.end(), begin);
         k2 != held_.end() && *k2 < end; ++k2) {
      const Character& c = characters_[*k2];
      if (!WithinAStep(MiniMessageGradientColor(colors, c.codePoint - start, count), c.color)) {
        return false;
      }
    }
    return true;
  }

  std::vector<Character> characters_;
  std::vector<std::size_t> held_;
  std::size_t placeEnd_ = 0;
};

// The text of characters [begin, end), a piece at a time where they lie apart.
void AppendTextOf(MarkupBuffer& out, const GradientCover& cover, std::size_t begin, std::size_t end,
                  TextWriter text) {
  while (begin < end) {
    const char* start = cover[begin].text.data();
    std::size_t next = begin + 1;
    while (next < end &&
           cover[next].text.data() == cover[next - 1].text.data() + cover[next - 1].text.size()) {
      ++next;
    }
    const Character& last = cover[next - 1];
    text(out, std::string_view(
                  start, static_cast<std::size_t>(last.text.data() + last.text.size() - start)));
    begin = next;
  }
}

}  // namespace

bool AppendMiniMessageGradientRuns(MarkupBuffer& out, std::span<const ColoredRun> runs,
                                   const Dialect& dialect, TextWriter text,
                                   const FontStyle& style) {
  // Underline and strikethrough are drawn in the text's colour, spaces too.
  const bool spacesShow =
      style.parts[StylePart::Underline] || style.parts[StylePart::Strikethrough];
  std::vector<Character> characters;
  std::optional<Rgb> color;
  std::size_t codePoint = 0;
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (run.color) color = run.color;
    // Bare text before the first colour is written as it is; after one, it shows that colour.
    if (!color) {
      out += dialect.bare.open;
      text(out, run.text);
      out += dialect.bare.close;
      continue;
    }
    for (const std::string_view piece : CharactersOf(run.text)) {
      characters.push_back({.text = piece,
                            .codePoint = codePoint,
                            .color = *color,
                            .held = spacesShow || !IsBlank(piece)});
      codePoint += CodePoints(piece);
    }
  }
  if (characters.empty()) return false;
  const GradientCover cover(std::move(characters));
  bool gradientOpen = false;
  const auto closeGradient = [&] {
    if (gradientOpen) out += "</gradient>";
    gradientOpen = false;
  };
  std::vector<Rgb> colors;
  for (std::size_t begin = 0; begin < cover.size();) {
    closeGradient();
    if (!cover.HoldsAny(begin)) {
      AppendTextOf(out, cover, begin, cover.size(), text);
      break;
    }
    const std::size_t solidEnd = cover.SolidEnd(begin);
    const std::size_t end = cover.LongestTag(begin, colors);
    const std::size_t tagBytes = kGradientTagBytes + kGradientColorBytes * colors.size() - 1 +
                                 (end < cover.size() ? kGradientCloseBytes : 0);
    if (end > solidEnd && tagBytes < kColorTagBytes * cover.ColorRuns(begin, end)) {
      out += "<gradient:";
      for (std::size_t m = 0; m < colors.size(); ++m) {
        out += m > 0 ? ":#" : "#";
        AppendHex(out, colors[m]);
      }
      out += '>';
      AppendTextOf(out, cover, begin, end, text);
      gradientOpen = true;
      begin = end;
    } else {
      out += dialect.runOpen;
      AppendHex(out, cover.FirstColor(begin));
      out += dialect.runMiddle;
      AppendTextOf(out, cover, begin, solidEnd, text);
      begin = solidEnd;
    }
  }
  return true;
}

}  // namespace tamrela
