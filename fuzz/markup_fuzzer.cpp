// Feeds the markup engine random requests and checks what must hold for every one of them.
//
// The input's last bytes choose the settings (mode, scheme, stops, limits, blend, style, the
// random draws); its first bytes make the text, either taken as they are or read as a list of
// pieces (code points from every plane, combining marks, emoji sequences, right-to-left text,
// markup, controls, malformed sequences), optionally repeated into a long text.
//
// The coloured runs are checked against the text and the settings: they hold the text whole and
// in order, cut only between characters, and each gradient piece runs from its first stop
// towards its last within its limit. Where long double has a 64-bit significand, every run is
// then compared with runs worked out here apart from the engine: each character's slot by the
// rounding rule in long double arithmetic, each slot's colour from its stops or its palette (a
// gradient mixed in OKLab through the published transform, in long double too). The markup is
// then read back run by run: every run's text is known, so the reading needs no guess where an
// element ends, even when the text holds "</font>".
//
// Built as markup_fuzzer, texts stay short (up to 16 KiB), so that it tries hundreds of inputs a
// second. Built as markup_long_fuzzer (TAMRELA_FUZZ_LONG_TEXTS), every text is repeated to the
// length at which the engine starts handling a text in blocks, and up to past the window it
// hands ICU at a time and past the number of boundaries it keeps before thinning them. The fuzz
// build makes those blocks 64 times smaller than in use (kTextBlockScale), so that a long text
// is 1 to 20 KiB instead of 64 KiB to 1.3 MB, and hundreds of them are tried a second.

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "markup/coloring/palette_slots.h"
#include "markup/markup.h"
#include "markup/writing/formats.h"
#include "reference_boundaries.h"

namespace {

using tamrela::Mode;
using tamrela::Rgb;
using tamrela::testing::ReferenceBoundaries;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "markup_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

#ifdef TAMRELA_FUZZ_LONG_TEXTS
// Every text grows to between these sizes: past the runs of ASCII (4096 bytes in use) and, at the
// top, past the window the engine hands ICU at a time (1 MiB) and its kept boundaries (65,536).
constexpr std::size_t kShortestText = 64 * 1024 / tamrela::kTextBlockScale;
constexpr std::size_t kLongestText = 1'300'000 / tamrela::kTextBlockScale;
#else
// A repeated text grows to this at most: past the runs of ASCII.
constexpr std::size_t kShortestText = 0;
constexpr std::size_t kLongestText = 16 * 1024;
#endif

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Encodes any value up to 0x1FFFFF, surrogates and values past U+10FFFF included, so that some
  // pieces are malformed on purpose.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

template <std::size_t N>
std::uint32_t Pick(const std::array<std::uint32_t, N>& table, std::uint8_t at) {
  return table[at % N];
}

// Combining marks, joiners and selectors: everything that attaches to what comes before it.
constexpr std::array<std::uint32_t, 16> kAttaching = {
    0x0301, 0x0306, 0x0308, 0x036F, 0x0483, 0x05B4, 0x064B, 0x0903,
    0x093F, 0x094D, 0x1AB0, 0x20D0, 0x20E3, 0x200D, 0xFE0F, 0xE0100};
// Pieces of emoji sequences: people, hearts, skin tones, regional indicators, tag characters.
constexpr std::array<std::uint32_t, 16> kEmoji = {
    0x1F468, 0x1F469, 0x1F467, 0x1F44D, 0x2764,  0x1F3FB, 0x1F3FD, 0x1F3FF,
    0x1F1F7, 0x1F1FA, 0x1F1E6, 0x1F3F4, 0xE0067, 0xE0062, 0xE007F, 0x1F600};
// Right-to-left letters and the marks and controls that steer direction.
constexpr std::array<std::uint32_t, 12> kRightToLeft = {
    0x05D0, 0x05E9, 0x05DC, 0x0627, 0x0644, 0x0645, 0x200F, 0x200E, 0x202B, 0x202E, 0x2067, 0x2069};
// Hangul jamo and syllables, Indic prepended characters and other cluster-forming letters.
constexpr std::array<std::uint32_t, 10> kClusterLetters = {0x1100, 0x1161, 0x11A8, 0xAC00, 0xAC01,
                                                           0x0600, 0x0D4E, 0x0915, 0x0E33, 0x0E40};
constexpr std::array<std::string_view, 8> kMarkup = {
    "<", ">", "&", "\"", "</font>", "<font color=FF0000>", "<B>", "&lt;"};
constexpr std::array<std::string_view, 8> kMalformed = {
    "\x80", "\xC0\x80", "\xE2\x82", "\xF5", "\xFF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3"};

// Reads the text bytes as a list of pieces, one selector byte and one argument byte each.
std::string TextFromPieces(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const auto kind = static_cast<std::uint8_t>(bytes[at]);
    const auto arg = at + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[at + 1]) : 0;
    const auto arg2 = at + 2 < bytes.size() ? static_cast<std::uint8_t>(bytes[at + 2]) : 0;
    switch (kind % 16) {
      case 0:
        text += static_cast<char>(arg);
        break;
      case 1:
        text += static_cast<char>(0x20 + arg % 0x5F);
        break;
      case 2:
        text += '\r';
        break;
      case 3:
        text += '\n';
        break;
      case 4:
        text += '\0';
        break;
      case 5:  // C0 and C1 controls and DEL
        AppendUtf8(text, arg % 3 == 0 ? 0x7F : (arg % 3 == 1 ? arg % 0x20 : 0x80 + arg % 0x20));
        break;
      case 6:  // any code point of any plane; surrogates come out malformed
        AppendUtf8(text, (static_cast<std::uint32_t>(arg % 17) << 16) |
                             (static_cast<std::uint32_t>(arg2) << 8) | (kind >> 4) * 17);
        break;
      case 7:
        AppendUtf8(text, Pick(kAttaching, arg));
        break;
      case 8:
        AppendUtf8(text, Pick(kEmoji, arg));
        break;
      case 9:
        text += kMarkup[arg % kMarkup.size()];
        break;
      case 10:
        AppendUtf8(text, Pick(kRightToLeft, arg));
        break;
      case 11:
        AppendUtf8(text, Pick(kClusterLetters, arg));
        break;
      case 12:
        text += kMalformed[arg % kMalformed.size()];
        break;
      case 13:
        text.append(1 + arg % 4, ' ');
        break;
      case 14:
        AppendUtf8(text, 0x0410 + arg % 0x50);  // Cyrillic
        break;
      default:
        text += static_cast<char>('a' + arg % 26);
        break;
    }
  }
  return text;
}

// The byte offset of the first malformed sequence, by ICU's reading of UTF-8.
std::optional<std::size_t> FirstInvalidByte(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t at = 0;
  while (at < length) {
    const std::int64_t start = at;
    UChar32 cp;
    U8_NEXT(bytes, at, length, cp);
    if (cp < 0) return static_cast<std::size_t>(start);
  }
  return std::nullopt;
}

// A system colour resolves to a fixed mix of its index.
Rgb ResolveSystemColor(tamrela::SystemColor color) {
  const auto index = static_cast<std::uint8_t>(color.index);
  return {index, static_cast<std::uint8_t>(index * 7), static_cast<std::uint8_t>(255 - index)};
}

// Draws from a seeded generator or from a script of bytes, remembering each bound and draw.
class RecordingRandom final : public tamrela::RandomSource {
 public:
  RecordingRandom(std::optional<std::uint64_t> seed, std::vector<std::uint8_t> script)
      : seeded_(seed.value_or(0)), useSeed_(seed.has_value()), script_(std::move(script)) {}

  int UniformBelow(int bound) override {
    Expect(bound >= 1, "asked for a draw below " + std::to_string(bound));
    int draw = 0;
    if (useSeed_) {
      draw = seeded_.UniformBelow(bound);
    } else if (!script_.empty()) {
      draw = script_[next_++ % script_.size()] % bound;
    }
    Expect(draw >= 0 && draw < bound, "draw out of range");
    bounds.push_back(bound);
    draws.push_back(draw);
    return draw;
  }

  std::vector<int> bounds;
  std::vector<int> draws;

 private:
  tamrela::SeededRandom seeded_;
  bool useSeed_;
  std::vector<std::uint8_t> script_;
  std::size_t next_ = 0;
};

struct Settings {
  tamrela::MarkupRequest request;
  std::optional<std::uint64_t> seed;
  std::vector<std::uint8_t> script;
};

bool IsColorCode(std::string_view code) {
  return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

Rgb FromCode(std::string_view code) {
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(code.substr(at, 2)), nullptr, 16));
  };
  return {byte(0), byte(2), byte(4)};
}

// Reads the markup back run by run: the style's wrapper around, each coloured run as a font
// element whose colour attribute is the run's colour in six upper-case hex digits, each bare run
// as its text.
void CheckMarkup(std::string_view markup, const std::vector<tamrela::ColoredRun>& runs,
                 const tamrela::FontStyle& style) {
  // The wrapper is what the writer puts around no runs at all; the face holds no '<', so the
  // wrapper's first "</font>" is where its closing tags begin.
  const std::string wrapper = tamrela::WriteMarkup({}, style);
  const std::string_view opening = std::string_view(wrapper).substr(0, wrapper.find("</font>"));
  const std::string_view closing = std::string_view(wrapper).substr(opening.size());
  Expect(markup.starts_with(opening) && markup.ends_with(closing), "markup lacks its wrapper");
  Expect(opening.starts_with("<B>") == style.parts[tamrela::StylePart::Bold],
         "bold tag where it should not be, or missing");
  Expect((opening.find("<I>") != std::string_view::npos) == style.parts[tamrela::StylePart::Italic],
         "italic tag wrong");
  Expect(opening.find(" size=" + std::to_string(style.size) + " ") != std::string_view::npos,
         "size missing from the wrapper");
  Expect(opening.find("face=\"" + style.face + "\"") != std::string_view::npos,
         "face missing from the wrapper");
  std::string_view body = markup.substr(opening.size(), markup.size() - wrapper.size());
  // Read along the runs rather than with the tests' reader of markup: a fuzzed text may hold
  // "</font>" itself.
  static constexpr std::string_view kOpen = "<font color=";
  static constexpr std::string_view kClose = "</font>";
  for (const tamrela::ColoredRun& run : runs) {
    if (run.color) {
      Expect(body.starts_with(kOpen), "coloured run without its element");
      const std::string_view code = body.substr(kOpen.size(), 6);
      Expect(IsColorCode(code) && FromCode(code) == *run.color,
             "colour attribute is not the run's");
      body.remove_prefix(std::min(body.size(), kOpen.size() + 7));
    }
    Expect(body.starts_with(run.text), "run's text not in the markup");
    body.remove_prefix(run.text.size());
    if (run.color) {
      Expect(body.starts_with(kClose), "element not closed after its run");
      body.remove_prefix(kClose.size());
    }
  }
  Expect(body.empty(), "markup past the last run");
}

std::size_t CharacterIndex(const std::vector<std::size_t>& boundaries, std::size_t byte) {
  const auto it = std::lower_bound(boundaries.begin(), boundaries.end(), byte);
  Expect(it != boundaries.end() && *it == byte, "run boundary cuts a character in two");
  return static_cast<std::size_t>(it - boundaries.begin());
}

std::uint8_t Channel(const Rgb& rgb, int k) {
  return k == 0 ? rgb.red : (k == 1 ? rgb.green : rgb.blue);
}

// A run as character positions of the text.
struct Span {
  Rgb color;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// A colour mixed in sRGB: every channel between its two stops, and no closer to the first stop
// than the colour before.
void CheckRgbStep(const Rgb& color, const std::optional<Rgb>& previous,
                  const tamrela::GradientStop& start, const tamrela::GradientStop& end) {
  for (int k = 0; k < 3; ++k) {
    const int c = Channel(color, k);
    const int from = Channel(start.rgb, k);
    const int to = Channel(end.rgb, k);
    Expect(c >= std::min(from, to) && c <= std::max(from, to), "colour outside its stops");
    if (previous) {
      Expect(std::abs(c - from) >= std::abs(Channel(*previous, k) - from), "gradient turns back");
    }
  }
}

// The runs of one gradient piece: `length` characters from `start` towards `end`, in at most
// one colour more than the limit. Mixed in sRGB, every channel moves away from the start and never
// past the end, the last colour closer to the end than one step. Mixed in OKLab, whose straight
// line may leave the box the stops' channels span, the last colour is the last stop itself.
void CheckPiece(const std::vector<Span>& spans, std::size_t& next, std::size_t pieceBegin,
                std::size_t length, const tamrela::GradientStop& start,
                const tamrela::GradientStop& end, int limit, tamrela::Blend blend) {
  const std::size_t pieceEnd = pieceBegin + length;
  std::size_t count = 0;
  std::optional<Rgb> previous;
  for (; next < spans.size() && spans[next].begin < pieceEnd; ++next, ++count) {
    const Span& span = spans[next];
    Expect(span.end <= pieceEnd, "run spans two pieces");
    if (blend == tamrela::Blend::Rgb) CheckRgbStep(span.color, previous, start, end);
    if (count == 0) Expect(span.color == start.rgb, "piece does not start with its first stop");
    previous = span.color;
  }
  Expect(count >= 1, "piece has no run");
  Expect(count <= static_cast<std::size_t>(limit) + 1, "piece has more colours than its limit");
  if (length < 3) return;
  if (start.given == end.given) Expect(count == 1, "equal stops give more than one run");
  if (blend == tamrela::Blend::OkLab) {
    Expect(count == 1 || *previous == end.rgb, "OKLab piece does not end on its last stop");
    return;
  }
  for (int k = 0; k < 3 && count > 1; ++k) {
    Expect(
        static_cast<std::size_t>(std::abs(Channel(end.rgb, k) - Channel(*previous, k))) < count - 1,
        "piece ends too far from its last stop");
  }
}

// Runs in order must take increasing slots whose colours the scheme (or the drawn colours)
// gives; a bare space takes a slot of its own.
void CheckSpectrum(const std::vector<Span>& spans, const std::vector<tamrela::ColoredRun>& runs,
                   int scheme, const RecordingRandom& random) {
  std::vector<Rgb> slotColors;
  if (scheme == 0) {
    Expect(random.bounds.size() == 2 * tamrela::kSpectrumSlots,
           "random scheme draws twice for every slot");
    for (std::size_t k = 0; k < random.bounds.size(); k += 2) {
      Expect(random.bounds[k] == 18 && random.bounds[k + 1] == 3,
             "random scheme draws outside positions 1..18 and schemes 1..3");
      slotColors.push_back(
          tamrela::SpectrumPaletteColor(random.draws[k + 1] + 1, random.draws[k] + 1));
    }
  } else {
    Expect(random.bounds.empty(), "a fixed scheme draws");
    for (int position = 1; position <= tamrela::kSpectrumSlots; ++position) {
      slotColors.push_back(tamrela::SpectrumPaletteColor(scheme, position));
    }
  }
  std::size_t slot = 0;
  for (std::size_t k = 0; k < runs.size(); ++k, ++slot) {
    if (!runs[k].color) {
      Expect(runs[k].text == " ", "bare run that is not a lone space");
      Expect(slot < slotColors.size(), "more than 19 slots");
      continue;
    }
    while (slot < slotColors.size() && !(slotColors[slot] == spans[k].color)) ++slot;
    Expect(slot < slotColors.size(), "spectrum colour out of its slot's order");
  }
}

// The runs as character spans, after checking that they hold the text whole and in order and
// start and end between characters.
std::vector<Span> SpansOf(const std::vector<tamrela::ColoredRun>& runs, std::string_view text,
                          const std::vector<std::size_t>& boundaries) {
  std::vector<Span> spans;
  std::size_t at = 0;
  for (const tamrela::ColoredRun& run : runs) {
    Expect(!run.text.empty(), "empty run");
    Expect(run.text.data() == text.data() + at, "run is not the next piece of the text");
    spans.push_back({run.color.value_or(Rgb{}), CharacterIndex(boundaries, at),
                     CharacterIndex(boundaries, at + run.text.size())});
    at += run.text.size();
  }
  Expect(at == text.size(), "characters lost from the end of the text");
  return spans;
}

// A run as it should be: its bytes, and its colour unless it is bare, each channel within
// `tolerance` of it.
struct ExpectedRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::optional<Rgb> color;
  int tolerance = 0;
};

// OKLab as published (linear sRGB through the LMS matrices and a cube root), worked out in long
// double: the reference for the engine's double arithmetic.
struct ReferenceLab {
  long double lightness = 0;
  long double a = 0;
  long double b = 0;
};

long double LinearChannel(std::uint8_t channel) {
  const long double c = channel / 255.0L;
  return c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
}

ReferenceLab ReferenceToLab(const Rgb& color) {
  const long double r = LinearChannel(color.red);
  const long double g = LinearChannel(color.green);
  const long double b = LinearChannel(color.blue);
  const long double l = std::cbrt(0.4122214708L * r + 0.5363325363L * g + 0.0514459929L * b);
  const long double m = std::cbrt(0.2119034982L * r + 0.6806995451L * g + 0.1073969566L * b);
  const long double s = std::cbrt(0.0883024619L * r + 0.2817188376L * g + 0.6299787005L * b);
  return {0.2104542553L * l + 0.7936177850L * m - 0.0040720468L * s,
          1.9779984951L * l - 2.4285922050L * m + 0.4505937099L * s,
          0.0259040371L * l + 0.7827717662L * m - 0.8086757660L * s};
}

// A linear channel as an 8-bit sRGB one, clamped to the gamut.
std::uint8_t ReferenceByte(long double linear) {
  const long double c = std::max(linear, 0.0L);
  const long double encoded =
      c <= 0.0031308L ? 12.92L * c : 1.055L * std::pow(c, 1 / 2.4L) - 0.055L;
  return static_cast<std::uint8_t>(std::llround(std::clamp(encoded, 0.0L, 1.0L) * 255));
}

// Slot `j` of `q` steps from `from` to `to` along the straight line between them in OKLab.
Rgb ReferenceOkLabSlot(const Rgb& from, const Rgb& to, long long j, long long q) {
  const ReferenceLab x = ReferenceToLab(from);
  const ReferenceLab y = ReferenceToLab(to);
  const long double t = static_cast<long double>(j) / static_cast<long double>(q);
  const ReferenceLab mix{x.lightness + (y.lightness - x.lightness) * t, x.a + (y.a - x.a) * t,
                         x.b + (y.b - x.b) * t};
  const long double l0 = mix.lightness + 0.3963377774L * mix.a + 0.2158037573L * mix.b;
  const long double m0 = mix.lightness - 0.1055613458L * mix.a - 0.0638541728L * mix.b;
  const long double s0 = mix.lightness - 0.0894841775L * mix.a - 1.2914855480L * mix.b;
  const long double l = l0 * l0 * l0;
  const long double m = m0 * m0 * m0;
  const long double s = s0 * s0 * s0;
  return {ReferenceByte(4.0767416621L * l - 3.3077115913L * m + 0.2309699292L * s),
          ReferenceByte(-1.2684380046L * l + 2.6097574011L * m - 0.3413193965L * s),
          ReferenceByte(-0.0041960863L * l - 0.7034186147L * m + 1.7076147010L * s)};
}

// The slot (1-based) of character `position` (1-based) of `length` spread over `slots` slots:
// the ratio slots / length rounded to long double and then to double, the product with the
// position in long double, rounded to the nearest integer, ties to even; 0 counts as 1.
long long SlotByExtendedArithmetic(std::size_t position, std::size_t length, int slots) {
  const auto ratio =
      static_cast<double>(static_cast<long double>(slots) / static_cast<long double>(length));
  const long double product = static_cast<long double>(position) * ratio;
  const auto slot = static_cast<long long>(std::nearbyint(product));
  return slot == 0 ? 1 : slot;
}

// Appends the runs of characters [first, first + length) that `slotColor` colours by their slot
// over `slots` slots; consecutive characters of one slot make one run.
template <typename SlotColor>
void AppendSlotRuns(std::vector<ExpectedRun>& runs, const std::vector<std::size_t>& boundaries,
                    std::size_t first, std::size_t length, int slots, SlotColor slotColor) {
  long long current = 0;
  for (std::size_t i = 1; i <= length; ++i) {
    const long long slot = SlotByExtendedArithmetic(i, length, slots);
    const std::size_t character = first + i - 1;
    if (slot == current) {
      runs.back().end = boundaries[character + 1];
      continue;
    }
    Expect(slot > current && slot <= slots, "slots out of order by the long double rule");
    current = slot;
    runs.push_back({boundaries[character], boundaries[character + 1], slotColor(slot)});
  }
}

// The runs of a gradient piece: a slot per colour. Mixed in sRGB, each step is the difference of
// the stops divided by the number of steps and truncated, so that no channel passes its last
// stop. Mixed in OKLab, the slots between the stops may be a channel off the reference, which
// double and long double can round apart; the stops themselves come back exactly.
void AppendExpectedPiece(std::vector<ExpectedRun>& runs, const std::vector<std::size_t>& boundaries,
                         std::size_t first, std::size_t length, const tamrela::GradientStop& start,
                         const tamrela::GradientStop& end, int limit, tamrela::Blend blend) {
  const auto at = [&](std::size_t character) { return boundaries[character]; };
  if (length <= 2) {
    runs.push_back({at(first), at(first + 1), start.rgb});
    if (length == 2) runs.push_back({at(first + 1), at(first + 2), end.rgb});
    return;
  }
  if (start.given == end.given) {
    runs.push_back({at(first), at(first + length), start.rgb});
    return;
  }
  // As many colours as the limit, or one per character when there is at most one more character.
  const long long colors =
      length <= static_cast<std::size_t>(limit) + 1 ? static_cast<long long>(length) : limit;
  const long long steps = std::max<long long>(1, colors - 1);
  const auto channel = [&](int from, int to, long long slot) {
    return static_cast<std::uint8_t>(from + (slot - 1) * ((to - from) / steps));
  };
  const std::size_t firstRun = runs.size();
  AppendSlotRuns(runs, boundaries, first, length, static_cast<int>(steps) + 1, [&](long long slot) {
    if (blend == tamrela::Blend::OkLab) {
      return std::optional<Rgb>(ReferenceOkLabSlot(start.rgb, end.rgb, slot - 1, steps));
    }
    return std::optional<Rgb>(Rgb{channel(start.rgb.red, end.rgb.red, slot),
                                  channel(start.rgb.green, end.rgb.green, slot),
                                  channel(start.rgb.blue, end.rgb.blue, slot)});
  });
  if (blend == tamrela::Blend::OkLab) {
    for (std::size_t k = firstRun + 1; k + 1 < runs.size(); ++k) runs[k].tolerance = 1;
  }
}

// Whether `color` is the expected colour, each channel within the run's tolerance.
bool MatchesExpected(const std::optional<Rgb>& color, const ExpectedRun& expected) {
  if (!color || !expected.color) return color.has_value() == expected.color.has_value();
  for (int k = 0; k < 3; ++k) {
    if (std::abs(Channel(*color, k) - Channel(*expected.color, k)) > expected.tolerance) {
      return false;
    }
  }
  return true;
}

void CompareRuns(const std::vector<tamrela::ColoredRun>& runs, std::string_view text,
                 const std::vector<ExpectedRun>& expected) {
  Expect(runs.size() == expected.size(),
         "runs differ in number from the long double rule: " + std::to_string(runs.size()) +
             " against " + std::to_string(expected.size()));
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const auto begin = static_cast<std::size_t>(runs[k].text.data() - text.data());
    Expect(begin == expected[k].begin && begin + runs[k].text.size() == expected[k].end,
           "run " + std::to_string(k) + " holds other characters than the long double rule");
    Expect(MatchesExpected(runs[k].color, expected[k]),
           "run " + std::to_string(k) + " has another colour than the long double rule");
  }
}

// Every character's slot and colour worked out apart from the engine, run by run.
void CheckExactRuns(const tamrela::CheckedSettings& settings, std::string_view text,
                    const std::vector<tamrela::ColoredRun>& runs,
                    const std::vector<std::size_t>& boundaries,
                    const std::vector<std::size_t>& pieces, const RecordingRandom& random) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    return;  // the rule is written for extended precision
  } else {
    const std::size_t n = boundaries.size() - 1;
    std::vector<ExpectedRun> expected;
    if (settings.mode() == Mode::Spectrum) {
      AppendSlotRuns(expected, boundaries, 0, n, tamrela::kSpectrumSlots, [&](long long slot) {
        const auto k = static_cast<std::size_t>(slot - 1);
        if (settings.scheme() != 0) {
          return std::optional<Rgb>(
              tamrela::SpectrumPaletteColor(settings.scheme(), static_cast<int>(slot)));
        }
        return std::optional<Rgb>(
            tamrela::SpectrumPaletteColor(random.draws[2 * k + 1] + 1, random.draws[2 * k] + 1));
      });
      for (ExpectedRun& run : expected) {
        if (text.substr(run.begin, run.end - run.begin) == " ") run.color.reset();
      }
    } else {
      std::size_t first = 0;
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        AppendExpectedPiece(expected, boundaries, first, pieces[k], settings.stops()[k],
                            settings.stops()[k + 1], settings.limits()[k], settings.blend());
        first += pieces[k];
      }
    }
    CompareRuns(runs, text, expected);
  }
}

// The gradient mode gives every character a colour: the first character takes the first stop
// exactly and the last character the last stop, whatever the blend and the limits.
void CheckEveryCharacterGradient(const tamrela::CheckedSettings& settings,
                                 const std::vector<Span>& spans, std::size_t n) {
  Expect(!spans.empty() && spans.front().begin == 0 && spans.back().end == n,
         "the runs do not cover the text");
  const auto& stops = settings.stops();
  Expect(spans.front().color == stops.front().rgb, "the first character is not the first stop");
  if (n > 1)
    Expect(spans.back().color == stops.back().rgb, "the last character is not the last stop");
  for (std::size_t k = 1; k < spans.size(); ++k) {
    Expect(spans[k].begin == spans[k - 1].end, "the runs leave a gap");
  }
}

void CheckRuns(const tamrela::CheckedSettings& settings, std::string_view text,
               const std::vector<tamrela::ColoredRun>& runs, const RecordingRandom& random) {
  const std::vector<std::size_t> boundaries = ReferenceBoundaries(text);
  const std::vector<Span> spans = SpansOf(runs, text, boundaries);
  const std::size_t n = boundaries.size() - 1;
  if (settings.mode() == Mode::Spectrum) {
    CheckSpectrum(spans, runs, settings.scheme(), random);
    CheckExactRuns(settings, text, runs, boundaries, {}, random);
    return;
  }
  for (const tamrela::ColoredRun& run : runs) Expect(run.color.has_value(), "bare gradient run");
  if (settings.mode() == Mode::Gradient) return CheckEveryCharacterGradient(settings, spans, n);
  const auto& stops = settings.stops();
  const auto& limits = settings.limits();
  std::vector<std::size_t> pieces = {n};
  if (settings.mode() == Mode::ThreeColor) pieces = {n - n / 2, n / 2};
  if (settings.mode() == Mode::FourColor) {
    Expect(random.bounds == std::vector<int>(n % 3, 2), "four colours draw once per leftover");
    pieces.assign(3, n / 3);
    for (const int draw : random.draws) ++pieces[draw == 0 ? 0 : 1];
  } else {
    Expect(random.bounds.empty(), "a gradient other than the four-colour one draws");
  }
  std::size_t next = 0;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    CheckPiece(spans, next, begin, pieces[k], stops[k], stops[k + 1], limits[k], settings.blend());
    begin += pieces[k];
  }
  Expect(next == spans.size(), "runs past the last piece");
  CheckExactRuns(settings, text, runs, boundaries, pieces, random);
}

// Colours the text, the runs and the markup each with the same draws, and checks any refusal.
void Run(const Settings& settings, const std::string& text) {
  const tamrela::CheckedSettings checked = tamrela::CheckSettings(settings.request);
  RecordingRandom random(settings.seed, settings.script);
  const std::optional<std::size_t> invalidAt = FirstInvalidByte(text);
  try {
    const std::vector<tamrela::ColoredRun> runs = tamrela::MakeColoredRuns(text, checked, random);
    Expect(!invalidAt, "invalid UTF-8 accepted");
    CheckRuns(checked, text, runs, random);
    tamrela::MarkupRequest request = settings.request;
    request.text = text;
    RecordingRandom again(settings.seed, settings.script);
    CheckMarkup(tamrela::MakeMarkup(request, again), runs, checked.style());
  } catch (const tamrela::InvalidText& e) {
    Expect(invalidAt.has_value(), "valid UTF-8 refused");
    Expect(e.byteOffset() == *invalidAt, "invalid UTF-8 reported at the wrong byte");
  } catch (const tamrela::TextTooShort& e) {
    Expect(!invalidAt, "invalid UTF-8 reported as too short");
    Expect(e.minimum() == tamrela::MinimumLength(checked.mode()), "wrong minimum length");
    Expect(ReferenceBoundaries(text).size() - 1 < static_cast<std::size_t>(e.minimum()),
           "text long enough refused as too short");
  } catch (const std::exception& e) {
    Fail(std::string("unexpected exception: ") + e.what());
  }
}

tamrela::FontStyle StyleFrom(FuzzedDataProvider& data) {
  tamrela::FontStyle style;
  style.size = data.ConsumeIntegralInRange(1, 7);
  style.parts.set(tamrela::StylePart::Italic, data.ConsumeBool());
  style.parts.set(tamrela::StylePart::Bold, data.ConsumeBool());
  const std::string face = data.ConsumeRandomLengthString(24);
  // A face the engine takes: valid UTF-8 without controls, quotes or angle brackets.
  style.face.clear();
  const auto length = static_cast<std::int32_t>(face.size());
  for (std::int32_t at = 0; at < length;) {
    const std::int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(face.data(), at, length, c);
    if (c >= 0x20 && !(c >= 0x7F && c < 0xA0) && c != '"' && c != '<' && c != '>') {
      style.face.append(face, static_cast<std::size_t>(start),
                        static_cast<std::size_t>(at - start));
    }
  }
  return style;
}

// Pushes one setting out of its range: the engine must refuse the request with InvalidSetting
// naming that setting, with or without a text.
void CheckBadSetting(tamrela::MarkupRequest request, FuzzedDataProvider& data) {
  const bool gradient = request.mode != Mode::Spectrum;
  tamrela::Setting setting = tamrela::Setting::Limits;
  switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0:
      setting = tamrela::Setting::Size;
      request.style.size = data.ConsumeBool() ? data.ConsumeIntegralInRange(-1000, 0)
                                              : data.ConsumeIntegralInRange(8, 1'000'000);
      break;
    case 1:
      setting = tamrela::Setting::Face;
      request.style.face.insert(
          data.ConsumeIntegralInRange<std::size_t>(0, request.style.face.size()), 1,
          "\"<>\t\n\x7F"[data.ConsumeIntegralInRange(0, 5)]);
      break;
    case 2:
      if (gradient) {
        if (request.limits.empty()) request.limits.push_back(1);  // no cap: give one to spoil
        request.limits[data.ConsumeIntegralInRange<std::size_t>(0, request.limits.size() - 1)] =
            data.ConsumeBool()
                ? data.ConsumeIntegralInRange(-5, 0)
                : tamrela::MaxLimit(request.mode) + data.ConsumeIntegralInRange(1, 5);
      } else {
        setting = tamrela::Setting::Scheme;
        request.scheme = data.ConsumeBool() ? -1 : 5;
      }
      break;
    case 3:
      setting = tamrela::Setting::Stops;
      if (request.mode == Mode::Gradient) {
        // Past either end of 2..32.
        request.stops.resize(data.ConsumeBool() ? 33 : data.ConsumeIntegralInRange(0, 1));
      } else if (data.ConsumeBool() || request.stops.empty()) {
        request.stops.push_back(Rgb{});
      } else {
        request.stops.pop_back();
      }
      break;
    default:
      if (request.mode == Mode::Gradient) {
        // Neither none, one for all nor one per transition.
        request.limits.assign(request.stops.size(), 1);
      } else if (data.ConsumeBool() || request.limits.empty()) {
        request.limits.push_back(1);
      } else {
        request.limits.pop_back();
      }
      break;
  }
  for (const char* text : {"", "abcdefghij"}) {
    request.text = text;
    RecordingRandom random(1, {});
    try {
      tamrela::MakeMarkup(request, random);
      Fail("a bad setting was accepted");
    } catch (const tamrela::InvalidSetting& e) {
      Expect(e.setting() == setting, "a bad setting refused as another: " + std::string(e.what()));
    } catch (const std::exception& e) {
      Fail(std::string("bad setting gave the wrong exception: ") + e.what());
    }
  }
}

// A colour from three bytes of one draw: an input saved by an earlier build draws the same
// colours.
Rgb RgbFrom(std::uint32_t bits) {
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16)};
}

// The system colour a stop turns into: the index is the red channel, or a system colour's own.
int IndexOf(const tamrela::StopColor& stop) {
  if (const auto* system = std::get_if<tamrela::SystemColor>(&stop)) return system->index;
  return std::get<Rgb>(stop).red;
}

// The stops of the request's mode, now and then a system colour or the stop before again.
void StopsFrom(FuzzedDataProvider& data, tamrela::MarkupRequest& request, bool systemColors) {
  const int stopCount = request.mode == Mode::Gradient ? data.ConsumeIntegralInRange(2, 32)
                                                       : tamrela::StopCount(request.mode);
  for (int k = 0; k < stopCount; ++k) {
    tamrela::StopColor stop = RgbFrom(data.ConsumeIntegral<std::uint32_t>());
    // A few stops repeat the one before, so that equal neighbours come up often.
    if (k > 0 && data.ConsumeIntegralInRange(0, 3) == 0) stop = request.stops.back();
    if (systemColors && data.ConsumeBool()) stop = tamrela::SystemColor{IndexOf(stop)};
    request.stops.push_back(stop);
  }
}

// A request the engine takes, and where its random draws come from.
Settings SettingsFrom(FuzzedDataProvider& data) {
  Settings settings;
  tamrela::MarkupRequest& request = settings.request;
  request.mode = tamrela::kModeTable[data.ConsumeIntegralInRange<std::size_t>(
                                         0, tamrela::kModeTable.size() - 1)]
                     .mode;
  request.scheme = data.ConsumeIntegralInRange(0, tamrela::kSpectrumSchemes);
  const bool systemColors = data.ConsumeBool();
  StopsFrom(data, request, systemColors);
  // The gradient mode takes no limit, one for all transitions or one for each.
  int limitCount = tamrela::LimitCount(request.mode);
  if (request.mode == Mode::Gradient) {
    limitCount = data.ConsumeBool() ? static_cast<int>(request.stops.size()) - 1
                                    : (data.ConsumeBool() ? 1 : 0);
  }
  for (int k = 0; k < limitCount; ++k) {
    request.limits.push_back(data.ConsumeIntegralInRange(1, tamrela::MaxLimit(request.mode)));
  }
  // Half the gradients are mixed in OKLab; the spectrum mixes no colours.
  if (request.mode != Mode::Spectrum && data.ConsumeBool()) request.blend = tamrela::Blend::OkLab;
  if (systemColors) request.resolveSystemColor = ResolveSystemColor;
  request.style = StyleFrom(data);
  if (data.ConsumeBool()) {
    settings.seed = data.ConsumeIntegral<std::uint64_t>();
  } else {
    settings.script = data.ConsumeBytes<std::uint8_t>(data.ConsumeIntegralInRange(0, 40));
  }
  return settings;
}

// Mostly the text as it is; now and then repeated up to 4096 times, past the engine's runs of
// ASCII and its first thinning of kept boundaries, within the target's longest text. The long
// texts' target repeats every text to a size that the byte chooses.
std::string TextFrom(FuzzedDataProvider& data) {
  const bool pieces = data.ConsumeBool();
  const auto repeat = data.ConsumeIntegral<std::uint8_t>();
  const std::string bytesOfText = data.ConsumeRemainingBytesAsString();
  std::string text = pieces ? TextFromPieces(bytesOfText) : bytesOfText;
  const bool longTexts = kShortestText > 0;
  if ((!longTexts && repeat < 224) || text.empty()) return text;
  const std::size_t most = longTexts ? kShortestText + (kLongestText - kShortestText) / 255 * repeat
                                     : text.size() * (std::size_t{2} << (repeat - 224) % 12);
  const std::size_t times =
      std::max<std::size_t>(1, (std::min(most, kLongestText) + text.size() - 1) / text.size());
  std::string repeated;
  repeated.reserve(text.size() * times);
  for (std::size_t k = 0; k < times; ++k) repeated += text;
  return repeated;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const Settings settings = SettingsFrom(data);
  if (data.ConsumeIntegralInRange(0, 15) == 0) CheckBadSetting(settings.request, data);
  Run(settings, TextFrom(data));
  return 0;
}
