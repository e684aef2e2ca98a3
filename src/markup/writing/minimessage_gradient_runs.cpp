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

  // The tag from `begin` that costs the fewest bytes a character: a colour tag over the run of
  // one colour there (`solidEnd`), or the longest stretch a gradient tag of k colours carries, for
  // each k of 2..kMostTagColors, closed where something follows it. Returns its end, and its
  // colours in `colors`, none for the colour tag.
  std::size_t CheapestTag(std::size_t begin, std::size_t solidEnd, std::vector<Rgb>& colors) const {
    std::size_t bestEnd = solidEnd;
    std::size_t bestBytes = kColorTagBytes;
    colors.clear();
    std::vector<Rgb> tried;
    for (std::size_t k = 2; k <= kMostTagColors; ++k) {
      const std::size_t end = Fits(begin, size(), k, tried) ? size() : LongestFit(begin, k, tried);
      if (end <= solidEnd) continue;
      const std::size_t bytes = GradientBytes(k, end);
      // Fewer bytes a character: bytes / (end - begin) below the best's.
      if (bytes * (bestEnd - begin) < bestBytes * (end - begin)) {
        bestEnd = end;
        bestBytes = bytes;
        colors = tried;
      }
    }
    return bestEnd;
  }

  // The bytes of a gradient tag of `k` colours that ends at `end`, closed if anything follows.
  std::size_t GradientBytes(std::size_t k, std::size_t end) const {
    return kGradientTagBytes + kGradientColorBytes * k - 1 +
           (end < size() ? kGradientCloseBytes : 0);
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

  // Where a tag's colour is read from the held characters around its place: between the two on
  // either side, or along the line through the two before it or the two after it, which finds
  // the turn of a gradient through a stop that falls between two characters.
  enum class Reading { Between, FromBefore, FromAfter };

  // The colour the held characters of [begin, end) call for at code point `place`; carried on
  // from the two nearest where it lies beyond them.
  Rgb ColorAt(double place, std::size_t begin, std::size_t end, Reading reading) const {
    const auto first = std::lower_bound(held_.begin(), held_.end(), begin);
    const auto last = std::lower_bound(first, held_.end(), end);
    const auto at = [&](auto k) { return static_cast<double>(characters_[*k].codePoint); };
    auto after = std::lower_bound(first, last, place, [&](std::size_t k, double p) {
      return static_cast<double>(characters_[k].codePoint) < p;
    });
    if (after != last && at(after) == place) return characters_[*after].color;
    if (last - first < 2) return characters_[*first].color;
    auto from = first;
    if (after == first) {
      from = first;
    } else if (after == last) {
      from = std::prev(last, 2);
    } else if (reading == Reading::FromBefore && after - first >= 2) {
      from = std::prev(after, 2);
    } else if (reading == Reading::FromAfter && last - after >= 2) {
      from = after;
    } else {
      from = std::prev(after);
    }
    const auto to = std::next(from);
    const Character& a = characters_[*from];
    const Character& b = characters_[*to];
    const double t = (place - at(from)) / (at(to) - at(from));
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
      return Channel(x + t * (static_cast<double>(y) - x));
    };
    return {mix(a.color.red, b.color.red), mix(a.color.green, b.color.green),
            mix(a.color.blue, b.color.blue)};
  }

  // Whether a tag of `k` colours over [begin, end) shows every held character within a step of
  // its colour; `colors` gets the colours, each read from the characters around where it stands.
  bool Fits(std::size_t begin, std::size_t end, std::size_t k, std::vector<Rgb>& colors) const {
    const std::size_t start = characters_[begin].codePoint;
    const std::size_t count = (end < size() ? characters_[end].codePoint : placeEnd_) - start;
    if (k > 2 && count < k) return false;
    for (const Reading reading : {Reading::Between, Reading::FromBefore, Reading::FromAfter}) {
      colors.resize(k);
      bool readsAlike = reading != Reading::Between;
      for (std::size_t m = 0; m < k; ++m) {
        const double place = count <= 1 ? 0.0
                                        : static_cast<double>(m) * static_cast<double>(count - 1) /
                                              static_cast<double>(k - 1);
        const Rgb color = ColorAt(static_cast<double>(start) + place, begin, end, reading);
        if (reading != Reading::Between && !(color == colors[m])) readsAlike = false;
        colors[m] = color;
      }
      if (readsAlike) continue;  // the same colours as a reading already tried
      if (Carries(begin, end, start, count, colors)) return true;
    }
    return false;
  }

  // Whether the tag's colours show every held character of [begin, end) within a step.
  bool Carries(std::size_t begin, std::size_t end, std::size_t start, std::size_t count,
               const std::vector<Rgb>& colors) const {
    for (auto k = std::lower_bound(held_.begin(), held_.end(), begin); k != held_.end() && *k < end;
         ++k) {
      const Character& c = characters_[*k];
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

// One tag of a plan: a gradient of its colours, or a colour tag where it has none, over the
// characters up to `end` from where the tag before it ended.
struct Tag {
  std::size_t end = 0;
  std::vector<Rgb> colors;
};

// The bytes of a plan's tags, a gradient's closing where something follows it included.
std::size_t TagBytes(const std::vector<Tag>& tags, std::size_t characters) {
  std::size_t bytes = 0;
  for (const Tag& tag : tags) {
    bytes += tag.colors.empty() ? kColorTagBytes
                                : kGradientTagBytes + kGradientColorBytes * tag.colors.size() - 1 +
                                      (tag.end < characters ? kGradientCloseBytes : 0);
  }
  return bytes;
}

// The tags chosen a stretch at a time, each the cheapest a character from where the last ended
// (GradientCover::CheapestTag), up to the last character that shows a colour. A choice that is
// cheap for its own stretch can cost the stretches after it more than colour tags would; the
// plan of colour tags alone is taken where it is shorter, so that the markup is never longer
// than minimessage's.
std::vector<Tag> ShorterPlan(const GradientCover& cover) {
  std::vector<Tag> gradients;
  std::vector<Tag> solids;
  for (std::size_t begin = 0; begin < cover.size() && cover.HoldsAny(begin);) {
    Tag tag;
    const std::size_t solidEnd = cover.SolidEnd(begin);
    tag.end = cover.CheapestTag(begin, solidEnd, tag.colors);
    begin = tag.end;
    gradients.push_back(std::move(tag));
  }
  for (std::size_t begin = 0; begin < cover.size() && cover.HoldsAny(begin);) {
    begin = cover.SolidEnd(begin);
    solids.push_back({.end = begin, .colors = {}});
  }
  return TagBytes(gradients, cover.size()) <= TagBytes(solids, cover.size()) ? gradients : solids;
}

}  // namespace

bool AppendMiniMessageGradientRuns(MarkupBuffer& out, std::span<const ColoredRun> runs,
                                   const Dialect& dialect, TextWriter text,
                                   const FontStyle& style) {
  // A part drawn along the text, as an underline, shows the colour of white space too.
  bool spacesShow = false;
  for (const StylePartInfo& part : kStyleParts) {
    spacesShow = spacesShow || (part.showsOnSpaces && style.parts[part.part]);
  }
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
  const std::vector<Tag> tags = ShorterPlan(cover);
  std::size_t begin = 0;
  for (std::size_t k = 0; k < tags.size(); ++k) {
    const Tag& tag = tags[k];
    if (tag.colors.empty()) {
      out += dialect.runOpen;
      AppendHex(out, cover.FirstColor(begin));
      out += dialect.runMiddle;
    } else {
      out += "<gradient:";
      for (std::size_t m = 0; m < tag.colors.size(); ++m) {
        out += m > 0 ? ":#" : "#";
        AppendHex(out, tag.colors[m]);
      }
      out += '>';
    }
    AppendTextOf(out, cover, begin, tag.end, text);
    if (!tag.colors.empty() && tag.end < cover.size()) out += "</gradient>";
    begin = tag.end;
  }
  // White space after the last colour shows any.
  AppendTextOf(out, cover, begin, cover.size(), text);
  return true;
}

}  // namespace tamrela
