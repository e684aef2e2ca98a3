// Feeds the markup engine random requests and checks what must hold for every one of them.
//
// The input's last bytes choose the settings (mode, scheme, stops, limits, style, the random
// draws); its first bytes make the text, either taken as they are or read as a list of pieces
// (code points from every plane, combining marks, emoji sequences, right-to-left text, markup,
// controls, malformed sequences), optionally repeated into a long text.
//
// Elements are read with knowledge of their shape: the engine writes "<font color=" + six
// characters + ">" at the start of every element, and an element's content ends at the first
// "</font>" after it as long as the text itself holds no "</font>" (that tag has no prefix that is
// also its suffix, so it cannot begin inside the content and end in the real closing tag). When
// the text holds "</font>", the checks run a second time on the same text with every '<' replaced
// by '[', which splits into the same characters; the raw text still goes through the engine
// first, with only the exceptions and the wrapper checked.

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "markup/markup.h"
#include "markup/palette_markup.h"

namespace {

using tamrela::ColorValue;
using tamrela::Mode;
using tamrela::Rgb;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "markup_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// The longest text a repeated input grows to: past the 1 MiB that the engine hands ICU at a time.
constexpr std::size_t kLongestText = 1'300'000;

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

// Every character boundary of a valid text as ICU finds it over the whole text, CR LF split.
std::vector<std::size_t> ReferenceBoundaries(std::string_view text) {
  std::vector<std::size_t> boundaries{0};
  if (text.empty()) return boundaries;
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  ubrk_setUText(it, ut, &status);
  if (U_FAILURE(status)) Fail(std::string("ICU: ") + u_errorName(status));
  for (std::int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) {
    const auto at = static_cast<std::size_t>(b);
    if (at - boundaries.back() == 2 && text[at - 2] == '\r' && text[at - 1] == '\n') {
      boundaries.push_back(at - 1);
    }
    boundaries.push_back(at);
  }
  ubrk_close(it);
  utext_close(ut);
  return boundaries;
}

// A system colour resolves to a fixed mix of its index, so that checks can resolve it too.
Rgb ResolveSystemColor(ColorValue color) {
  const auto index = static_cast<std::uint8_t>(color & 0xFF);
  return {index, static_cast<std::uint8_t>(index * 7), static_cast<std::uint8_t>(255 - index)};
}

Rgb Resolved(ColorValue color) {
  if (color < 0) return ResolveSystemColor(color);
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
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

// One element of the markup, the content given as a byte range of the text.
struct Element {
  std::string_view code;  // empty for a bare lone space
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::string OpeningTags(const tamrela::FontStyle& style) {
  return std::string(style.bold ? "<B>" : "") + (style.italic ? "<I>" : "") +
         "<font size=" + std::to_string(style.size) + " face=\"" + style.face + "\">";
}

std::string ClosingTags(const tamrela::FontStyle& style) {
  return std::string("</font>") + (style.italic ? "</I>" : "") + (style.bold ? "</B>" : "");
}

bool IsColorCode(std::string_view code) {
  return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

// Checks the wrapper and returns what it wraps.
std::string_view Body(std::string_view markup, const tamrela::FontStyle& style) {
  const std::string opening = OpeningTags(style);
  const std::string closing = ClosingTags(style);
  Expect(markup.size() >= opening.size() + closing.size() && markup.starts_with(opening) &&
             markup.ends_with(closing),
         "markup lacks its style wrapper");
  return markup.substr(opening.size(), markup.size() - opening.size() - closing.size());
}

// Splits the body into elements and checks that their contents are the text, in order.
std::vector<Element> ReadElements(std::string_view body, std::string_view text, bool bareSpaces) {
  static constexpr std::string_view kOpen = "<font color=";
  static constexpr std::string_view kClose = "</font>";
  std::vector<Element> elements;
  std::size_t at = 0;
  std::size_t consumed = 0;  // bytes of the text seen so far
  while (at < body.size()) {
    if (body[at] == ' ' && bareSpaces) {
      Expect(consumed < text.size() && text[consumed] == ' ', "bare space not in the text");
      elements.push_back({{}, consumed, consumed + 1});
      ++at;
      ++consumed;
      continue;
    }
    Expect(body.substr(at).starts_with(kOpen), "text outside an element");
    const std::string_view code = body.substr(at + kOpen.size(), 6);
    Expect(IsColorCode(code), "colour attribute is not six upper-case hex digits");
    const std::size_t contentBegin = at + kOpen.size() + 6 + 1;
    Expect(body.substr(contentBegin - 1, 1) == ">", "colour attribute is not six characters");
    const std::size_t close = body.find(kClose, contentBegin);
    Expect(close != std::string_view::npos, "element not closed");
    const std::string_view content = body.substr(contentBegin, close - contentBegin);
    Expect(!content.empty(), "empty element");
    Expect(text.substr(consumed).starts_with(content), "element content differs from the text");
    elements.push_back({code, consumed, consumed + content.size()});
    consumed += content.size();
    at = close + kClose.size();
  }
  Expect(consumed == text.size(), "characters lost from the end of the text");
  return elements;
}

std::size_t CharacterIndex(const std::vector<std::size_t>& boundaries, std::size_t byte) {
  const auto it = std::lower_bound(boundaries.begin(), boundaries.end(), byte);
  Expect(it != boundaries.end() && *it == byte, "element boundary cuts a character in two");
  return static_cast<std::size_t>(it - boundaries.begin());
}

std::uint8_t Channel(const Rgb& rgb, int k) {
  return k == 0 ? rgb.red : (k == 1 ? rgb.green : rgb.blue);
}

Rgb FromCode(std::string_view code) {
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(code.substr(at, 2)), nullptr, 16));
  };
  return {byte(0), byte(2), byte(4)};
}

// The elements of one gradient piece: `length` characters from start to end in at most `limit`
// colours.
void CheckPiece(const std::vector<Element>& elements, const std::vector<std::size_t>& boundaries,
                std::size_t& next, std::size_t pieceBegin, std::size_t length, ColorValue start,
                ColorValue end, int limit) {
  const std::size_t pieceEnd = pieceBegin + length;
  std::size_t q = length - 1;
  if (static_cast<std::size_t>(limit) < length - 1) q = static_cast<std::size_t>(limit) - 1;
  q = std::max<std::size_t>(q, 1);
  const Rgb from = Resolved(start);
  const Rgb to = Resolved(end);

  std::size_t count = 0;
  std::optional<Rgb> previous;
  Rgb last{};
  while (next < elements.size() && CharacterIndex(boundaries, elements[next].begin) < pieceEnd) {
    const Element& e = elements[next++];
    Expect(CharacterIndex(boundaries, e.end) <= pieceEnd, "element spans two pieces");
    const Rgb rgb = FromCode(e.code);
    for (int k = 0; k < 3; ++k) {
      const int c = Channel(rgb, k);
      const int low = std::min(Channel(from, k), Channel(to, k));
      const int high = std::max(Channel(from, k), Channel(to, k));
      Expect(c >= low && c <= high, "colour outside its piece's stops");
      if (previous) {
        Expect(std::abs(c - Channel(from, k)) >= std::abs(Channel(*previous, k) - Channel(from, k)),
               "gradient turns back");
      }
    }
    if (count == 0) Expect(rgb == from, "piece does not start with its first stop");
    previous = rgb;
    last = rgb;
    ++count;
  }
  Expect(count >= 1, "piece has no element");
  Expect(count <= q + 1, "piece has more elements than its limit allows");
  if (length >= 3) {
    if (start == end) Expect(count == 1, "equal stops give more than one element");
    for (int k = 0; k < 3; ++k) {
      Expect(static_cast<std::size_t>(std::abs(Channel(to, k) - Channel(last, k))) < q,
             "piece ends too far from its last stop");
    }
  }
}

// Elements in order must take increasing slots whose codes the scheme (or the drawn colours)
// gives; a bare space takes a slot of its own.
void CheckSpectrum(const std::vector<Element>& elements,
                   const std::vector<std::string>& slotCodes) {
  std::size_t slot = 0;
  for (const Element& e : elements) {
    if (e.code.empty()) {
      Expect(slot < slotCodes.size(), "more than 19 slots");
      ++slot;
      continue;
    }
    while (slot < slotCodes.size() && slotCodes[slot] != e.code) ++slot;
    Expect(slot < slotCodes.size(),
           "spectrum colour out of its slot's order: " + std::string(e.code));
    ++slot;
  }
}

struct Settings {
  tamrela::MarkupRequest request;
  std::optional<std::uint64_t> seed;
  std::vector<std::uint8_t> script;
};

void CheckMarkup(const Settings& settings, std::string_view text, const std::string& markup,
                 const RecordingRandom& random) {
  const tamrela::MarkupRequest& request = settings.request;
  const std::string_view body = Body(markup, request.style);
  const std::vector<Element> elements = ReadElements(body, text, request.mode == Mode::Spectrum);
  const std::vector<std::size_t> boundaries = ReferenceBoundaries(text);
  const std::size_t n = boundaries.size() - 1;
  for (const Element& e : elements) {
    CharacterIndex(boundaries, e.begin);
    CharacterIndex(boundaries, e.end);
    if (e.code.empty()) Expect(text.substr(e.begin, e.end - e.begin) == " ", "bare non-space");
  }

  const auto& stops = request.stops;
  const auto& limits = request.limits;
  std::size_t next = 0;
  switch (request.mode) {
    case Mode::Spectrum: {
      std::vector<std::string> slotCodes;
      if (request.scheme == 0) {
        Expect(random.bounds.size() == 38, "random scheme draws twice for every slot");
        for (std::size_t k = 0; k < 38; k += 2) {
          Expect(random.bounds[k] == 18 && random.bounds[k + 1] == 3,
                 "random scheme draws outside positions 1..18 and schemes 1..3");
          slotCodes.emplace_back(tamrela::SpectrumPalette[static_cast<std::size_t>(
              random.draws[k + 1])][static_cast<std::size_t>(random.draws[k])]);
        }
      } else {
        Expect(random.bounds.empty(), "a fixed scheme draws");
        for (std::string_view code :
             tamrela::SpectrumPalette[static_cast<std::size_t>(request.scheme - 1)]) {
          slotCodes.emplace_back(code);
        }
      }
      CheckSpectrum(elements, slotCodes);
      return;
    }
    case Mode::TwoColor:
      Expect(random.bounds.empty(), "two colours draw");
      CheckPiece(elements, boundaries, next, 0, n, stops[0], stops[1], limits[0]);
      break;
    case Mode::ThreeColor: {
      Expect(random.bounds.empty(), "three colours draw");
      const std::size_t first = n - n / 2;
      CheckPiece(elements, boundaries, next, 0, first, stops[0], stops[1], limits[0]);
      CheckPiece(elements, boundaries, next, first, n - first, stops[1], stops[2], limits[1]);
      break;
    }
    case Mode::FourColor: {
      Expect(random.bounds == std::vector<int>(n % 3, 2), "four colours draw once per leftover");
      std::size_t first = n / 3;
      std::size_t second = n / 3;
      for (const int draw : random.draws) ++(draw == 0 ? first : second);
      CheckPiece(elements, boundaries, next, 0, first, stops[0], stops[1], limits[0]);
      CheckPiece(elements, boundaries, next, first, second, stops[1], stops[2], limits[1]);
      CheckPiece(elements, boundaries, next, first + second, n / 3, stops[2], stops[3], limits[2]);
      break;
    }
  }
  Expect(next == elements.size(), "elements past the last piece");
}

// Runs one request on `text`; returns the markup when the engine accepted it, after checking
// that any refusal was the right one.
std::optional<std::string> Run(const Settings& settings, const std::string& text,
                               std::optional<RecordingRandom>& random) {
  tamrela::MarkupRequest request = settings.request;
  request.text = text;
  random.emplace(settings.seed, settings.script);
  const std::optional<std::size_t> invalidAt = FirstInvalidByte(text);
  try {
    std::string markup = tamrela::MakeMarkup(request, *random);
    Expect(!invalidAt, "invalid UTF-8 accepted");
    return markup;
  } catch (const tamrela::InvalidText& e) {
    Expect(invalidAt.has_value(), "valid UTF-8 refused");
    Expect(e.byteOffset() == *invalidAt, "invalid UTF-8 reported at the wrong byte");
  } catch (const tamrela::TextTooShort& e) {
    Expect(!invalidAt, "invalid UTF-8 reported as too short");
    Expect(e.minimum() == tamrela::MinimumLength(request.mode), "wrong minimum length");
    Expect(ReferenceBoundaries(text).size() - 1 < static_cast<std::size_t>(e.minimum()),
           "text long enough refused as too short");
  } catch (const std::exception& e) {
    Fail(std::string("unexpected exception: ") + e.what());
  }
  return std::nullopt;
}

tamrela::FontStyle StyleFrom(FuzzedDataProvider& data) {
  tamrela::FontStyle style;
  style.size = data.ConsumeIntegralInRange(1, 7);
  style.italic = data.ConsumeBool();
  style.bold = data.ConsumeBool();
  const std::string face = data.ConsumeRandomLengthString(24);
  style.face.clear();
  for (const char c : face) {
    const auto byte = static_cast<unsigned char>(c);
    if (c != '"' && c != '<' && c != '>' && byte >= 0x20 && byte != 0x7F) style.face += c;
  }
  return style;
}

// One setting pushed out of its range: the engine must refuse the request with
// std::invalid_argument, whatever the text.
void CheckBadSetting(tamrela::MarkupRequest request, FuzzedDataProvider& data) {
  const bool gradient = request.mode != Mode::Spectrum;
  switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0:
      request.style.size = data.ConsumeBool() ? data.ConsumeIntegralInRange(-1000, 0)
                                              : data.ConsumeIntegralInRange(8, 1'000'000);
      break;
    case 1:
      request.style.face.insert(
          data.ConsumeIntegralInRange<std::size_t>(0, request.style.face.size()), 1,
          "\"<>\t\n\x7F"[data.ConsumeIntegralInRange(0, 5)]);
      break;
    case 2:
      if (gradient) {
        request.limits[data.ConsumeIntegralInRange<std::size_t>(0, request.limits.size() - 1)] =
            data.ConsumeBool()
                ? data.ConsumeIntegralInRange(-5, 0)
                : tamrela::MaxLimit(request.mode) + data.ConsumeIntegralInRange(1, 5);
      } else {
        request.scheme = data.ConsumeBool() ? -1 : 5;
      }
      break;
    case 3:
      if (data.ConsumeBool() || request.stops.empty()) {
        request.stops.push_back(0);
      } else {
        request.stops.pop_back();
      }
      break;
    default:
      if (data.ConsumeBool() || request.limits.empty()) {
        request.limits.push_back(1);
      } else {
        request.limits.pop_back();
      }
      break;
  }
  // A text every mode accepts, so that only the setting can be at fault.
  request.text = "abcdefghij";
  RecordingRandom random(1, {});
  try {
    tamrela::MakeMarkup(request, random);
  } catch (const tamrela::InvalidText&) {
    Fail("a bad setting reported as invalid text");
  } catch (const std::invalid_argument&) {
    return;
  } catch (const std::exception& e) {
    Fail(std::string("bad setting gave the wrong exception: ") + e.what());
  }
  Fail("a bad setting was accepted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  Settings settings;
  tamrela::MarkupRequest& request = settings.request;
  request.mode = static_cast<Mode>(data.ConsumeIntegralInRange(0, 3));
  request.scheme = data.ConsumeIntegralInRange(0, 4);
  const bool systemColors = data.ConsumeBool();
  for (int k = 0; k < tamrela::StopCount(request.mode); ++k) {
    ColorValue stop = static_cast<ColorValue>(data.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF);
    // A few stops repeat the one before, so that equal neighbours come up often.
    if (k > 0 && data.ConsumeIntegralInRange(0, 3) == 0) stop = request.stops.back();
    if (systemColors && data.ConsumeBool()) {
      stop = static_cast<ColorValue>(0x80000000u | (stop & 0xFF));
    }
    request.stops.push_back(stop);
  }
  for (int k = 0; k < tamrela::LimitCount(request.mode); ++k) {
    request.limits.push_back(data.ConsumeIntegralInRange(1, tamrela::MaxLimit(request.mode)));
  }
  if (systemColors) request.resolveSystemColor = ResolveSystemColor;
  request.style = StyleFrom(data);
  if (data.ConsumeBool()) {
    settings.seed = data.ConsumeIntegral<std::uint64_t>();
  } else {
    settings.script = data.ConsumeBytes<std::uint8_t>(data.ConsumeIntegralInRange(0, 40));
  }
  if (data.ConsumeIntegralInRange(0, 15) == 0) CheckBadSetting(request, data);

  const bool pieces = data.ConsumeBool();
  // Mostly the text as it is; now and then repeated up to 4096 times, past the engine's checkpoint
  // and run lengths; with 255, to the longest text, past the segmentation window. Long texts are
  // slow, and the fuzzer soon learns the 255, so runs over long texts make up much of its time.
  const auto repeat = data.ConsumeIntegral<std::uint8_t>();
  const std::string bytesOfText = data.ConsumeRemainingBytesAsString();
  std::string text = pieces ? TextFromPieces(bytesOfText) : bytesOfText;
  if (repeat >= 224 && !text.empty()) {
    const std::size_t most = repeat == 255 ? kLongestText : std::size_t{2} << (repeat - 224) % 12;
    const std::size_t times = std::clamp<std::size_t>(kLongestText / text.size(), 1, most);
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t k = 0; k < times; ++k) repeated += text;
    text = std::move(repeated);
  }

  std::optional<RecordingRandom> random;
  const std::optional<std::string> markup = Run(settings, text, random);
  if (!markup) return 0;
  if (text.find("</font>") == std::string::npos) {
    CheckMarkup(settings, text, *markup, *random);
    return 0;
  }
  Body(*markup, request.style);
  std::string mapped = text;
  std::replace(mapped.begin(), mapped.end(), '<', '[');
  const std::optional<std::string> mappedMarkup = Run(settings, mapped, random);
  Expect(mappedMarkup.has_value(), "text with '<' replaced refused");
  Expect(mappedMarkup->size() == markup->size(), "replacing '<' changed the markup's shape");
  CheckMarkup(settings, mapped, *mappedMarkup, *random);
  return 0;
}
