/*
 * Reads a colour from text: a hex code, a CSS colour name, or an rgb() or hsl() function.
 * ReadColor trims the text and picks the reader by its shape. A function is split into Arguments,
 * its alpha is checked, and each value then goes through ReadDimension, which parses the number
 * and leaves the unit for its caller to judge. Text that is refused gives a result without a
 * colour, and a refused function also gives a message saying why. The name table is constant, so
 * the readers share no changing state.
 */
#include "markup/color/color_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace tamrela {
namespace {

// Names are lower case and in byte order, since FindName lowers its input and searches by halves.
// Both spellings of a grey have a row of their own. A count larger than the number of rows would
// leave nameless rows at the end, which the sort check below refuses.
constexpr std::array<NamedColor, 148> kCssNamedColors = {{
    {"aliceblue", {0xF0, 0xF8, 0xFF}},
    {"antiquewhite", {0xFA, 0xEB, 0xD7}},
    {"aqua", {0x00, 0xFF, 0xFF}},
    {"aquamarine", {0x7F, 0xFF, 0xD4}},
    {"azure", {0xF0, 0xFF, 0xFF}},
    {"beige", {0xF5, 0xF5, 0xDC}},
    {"bisque", {0xFF, 0xE4, 0xC4}},
    {"black", {0x00, 0x00, 0x00}},
    {"blanchedalmond", {0xFF, 0xEB, 0xCD}},
    {"blue", {0x00, 0x00, 0xFF}},
    {"blueviolet", {0x8A, 0x2B, 0xE2}},
    {"brown", {0xA5, 0x2A, 0x2A}},
    {"burlywood", {0xDE, 0xB8, 0x87}},
    {"cadetblue", {0x5F, 0x9E, 0xA0}},
    {"chartreuse", {0x7F, 0xFF, 0x00}},
    {"chocolate", {0xD2, 0x69, 0x1E}},
    {"coral", {0xFF, 0x7F, 0x50}},
    {"cornflowerblue", {0x64, 0x95, 0xED}},
    {"cornsilk", {0xFF, 0xF8, 0xDC}},
    {"crimson", {0xDC, 0x14, 0x3C}},
    {"cyan", {0x00, 0xFF, 0xFF}},
    {"darkblue", {0x00, 0x00, 0x8B}},
    {"darkcyan", {0x00, 0x8B, 0x8B}},
    {"darkgoldenrod", {0xB8, 0x86, 0x0B}},
    {"darkgray", {0xA9, 0xA9, 0xA9}},
    {"darkgreen", {0x00, 0x64, 0x00}},
    {"darkgrey", {0xA9, 0xA9, 0xA9}},
    {"darkkhaki", {0xBD, 0xB7, 0x6B}},
    {"darkmagenta", {0x8B, 0x00, 0x8B}},
    {"darkolivegreen", {0x55, 0x6B, 0x2F}},
    {"darkorange", {0xFF, 0x8C, 0x00}},
    {"darkorchid", {0x99, 0x32, 0xCC}},
    {"darkred", {0x8B, 0x00, 0x00}},
    {"darksalmon", {0xE9, 0x96, 0x7A}},
    {"darkseagreen", {0x8F, 0xBC, 0x8F}},
    {"darkslateblue", {0x48, 0x3D, 0x8B}},
    {"darkslategray", {0x2F, 0x4F, 0x4F}},
    {"darkslategrey", {0x2F, 0x4F, 0x4F}},
    {"darkturquoise", {0x00, 0xCE, 0xD1}},
    {"darkviolet", {0x94, 0x00, 0xD3}},
    {"deeppink", {0xFF, 0x14, 0x93}},
    {"deepskyblue", {0x00, 0xBF, 0xFF}},
    {"dimgray", {0x69, 0x69, 0x69}},
    {"dimgrey", {0x69, 0x69, 0x69}},
    {"dodgerblue", {0x1E, 0x90, 0xFF}},
    {"firebrick", {0xB2, 0x22, 0x22}},
    {"floralwhite", {0xFF, 0xFA, 0xF0}},
    {"forestgreen", {0x22, 0x8B, 0x22}},
    {"fuchsia", {0xFF, 0x00, 0xFF}},
    {"gainsboro", {0xDC, 0xDC, 0xDC}},
    {"ghostwhite", {0xF8, 0xF8, 0xFF}},
    {"gold", {0xFF, 0xD7, 0x00}},
    {"goldenrod", {0xDA, 0xA5, 0x20}},
    {"gray", {0x80, 0x80, 0x80}},
    {"green", {0x00, 0x80, 0x00}},
    {"greenyellow", {0xAD, 0xFF, 0x2F}},
    {"grey", {0x80, 0x80, 0x80}},
    {"honeydew", {0xF0, 0xFF, 0xF0}},
    {"hotpink", {0xFF, 0x69, 0xB4}},
    {"indianred", {0xCD, 0x5C, 0x5C}},
    {"indigo", {0x4B, 0x00, 0x82}},
    {"ivory", {0xFF, 0xFF, 0xF0}},
    {"khaki", {0xF0, 0xE6, 0x8C}},
    {"lavender", {0xE6, 0xE6, 0xFA}},
    {"lavenderblush", {0xFF, 0xF0, 0xF5}},
    {"lawngreen", {0x7C, 0xFC, 0x00}},
    {"lemonchiffon", {0xFF, 0xFA, 0xCD}},
    {"lightblue", {0xAD, 0xD8, 0xE6}},
    {"lightcoral", {0xF0, 0x80, 0x80}},
    {"lightcyan", {0xE0, 0xFF, 0xFF}},
    {"lightgoldenrodyellow", {0xFA, 0xFA, 0xD2}},
    {"lightgray", {0xD3, 0xD3, 0xD3}},
    {"lightgreen", {0x90, 0xEE, 0x90}},
    {"lightgrey", {0xD3, 0xD3, 0xD3}},
    {"lightpink", {0xFF, 0xB6, 0xC1}},
    {"lightsalmon", {0xFF, 0xA0, 0x7A}},
    {"lightseagreen", {0x20, 0xB2, 0xAA}},
    {"lightskyblue", {0x87, 0xCE, 0xFA}},
    {"lightslategray", {0x77, 0x88, 0x99}},
    {"lightslategrey", {0x77, 0x88, 0x99}},
    {"lightsteelblue", {0xB0, 0xC4, 0xDE}},
    {"lightyellow", {0xFF, 0xFF, 0xE0}},
    {"lime", {0x00, 0xFF, 0x00}},
    {"limegreen", {0x32, 0xCD, 0x32}},
    {"linen", {0xFA, 0xF0, 0xE6}},
    {"magenta", {0xFF, 0x00, 0xFF}},
    {"maroon", {0x80, 0x00, 0x00}},
    {"mediumaquamarine", {0x66, 0xCD, 0xAA}},
    {"mediumblue", {0x00, 0x00, 0xCD}},
    {"mediumorchid", {0xBA, 0x55, 0xD3}},
    {"mediumpurple", {0x93, 0x70, 0xDB}},
    {"mediumseagreen", {0x3C, 0xB3, 0x71}},
    {"mediumslateblue", {0x7B, 0x68, 0xEE}},
    {"mediumspringgreen", {0x00, 0xFA, 0x9A}},
    {"mediumturquoise", {0x48, 0xD1, 0xCC}},
    {"mediumvioletred", {0xC7, 0x15, 0x85}},
    {"midnightblue", {0x19, 0x19, 0x70}},
    {"mintcream", {0xF5, 0xFF, 0xFA}},
    {"mistyrose", {0xFF, 0xE4, 0xE1}},
    {"moccasin", {0xFF, 0xE4, 0xB5}},
    {"navajowhite", {0xFF, 0xDE, 0xAD}},
    {"navy", {0x00, 0x00, 0x80}},
    {"oldlace", {0xFD, 0xF5, 0xE6}},
    {"olive", {0x80, 0x80, 0x00}},
    {"olivedrab", {0x6B, 0x8E, 0x23}},
    {"orange", {0xFF, 0xA5, 0x00}},
    {"orangered", {0xFF, 0x45, 0x00}},
    {"orchid", {0xDA, 0x70, 0xD6}},
    {"palegoldenrod", {0xEE, 0xE8, 0xAA}},
    {"palegreen", {0x98, 0xFB, 0x98}},
    {"paleturquoise", {0xAF, 0xEE, 0xEE}},
    {"palevioletred", {0xDB, 0x70, 0x93}},
    {"papayawhip", {0xFF, 0xEF, 0xD5}},
    {"peachpuff", {0xFF, 0xDA, 0xB9}},
    {"peru", {0xCD, 0x85, 0x3F}},
    {"pink", {0xFF, 0xC0, 0xCB}},
    {"plum", {0xDD, 0xA0, 0xDD}},
    {"powderblue", {0xB0, 0xE0, 0xE6}},
    {"purple", {0x80, 0x00, 0x80}},
    {"rebeccapurple", {0x66, 0x33, 0x99}},
    {"red", {0xFF, 0x00, 0x00}},
    {"rosybrown", {0xBC, 0x8F, 0x8F}},
    {"royalblue", {0x41, 0x69, 0xE1}},
    {"saddlebrown", {0x8B, 0x45, 0x13}},
    {"salmon", {0xFA, 0x80, 0x72}},
    {"sandybrown", {0xF4, 0xA4, 0x60}},
    {"seagreen", {0x2E, 0x8B, 0x57}},
    {"seashell", {0xFF, 0xF5, 0xEE}},
    {"sienna", {0xA0, 0x52, 0x2D}},
    {"silver", {0xC0, 0xC0, 0xC0}},
    {"skyblue", {0x87, 0xCE, 0xEB}},
    {"slateblue", {0x6A, 0x5A, 0xCD}},
    {"slategray", {0x70, 0x80, 0x90}},
    {"slategrey", {0x70, 0x80, 0x90}},
    {"snow", {0xFF, 0xFA, 0xFA}},
    {"springgreen", {0x00, 0xFF, 0x7F}},
    {"steelblue", {0x46, 0x82, 0xB4}},
    {"tan", {0xD2, 0xB4, 0x8C}},
    {"teal", {0x00, 0x80, 0x80}},
    {"thistle", {0xD8, 0xBF, 0xD8}},
    {"tomato", {0xFF, 0x63, 0x47}},
    {"turquoise", {0x40, 0xE0, 0xD0}},
    {"violet", {0xEE, 0x82, 0xEE}},
    {"wheat", {0xF5, 0xDE, 0xB3}},
    {"white", {0xFF, 0xFF, 0xFF}},
    {"whitesmoke", {0xF5, 0xF5, 0xF5}},
    {"yellow", {0xFF, 0xFF, 0x00}},
    {"yellowgreen", {0x9A, 0xCD, 0x32}},
}};

// Two equal names side by side would pass this check, and the lookup would then return the first
// of them.
static_assert(std::ranges::is_sorted(kCssNamedColors, {}, &NamedColor::name),
              "the names are looked up by binary search");

// The digit's value, 0..15 in either case, or -1 for any other character: 'c' gives 2 + 10 = 12.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits RRGGBB or three RGB, each of the three standing for itself twice.
std::optional<Rgb> ParseHexCode(std::string_view code) {
  // Only these two lengths are codes, so the four- and eight-digit forms that carry an alpha are
  // refused.
  if (code.size() != 6 && code.size() != 3) return std::nullopt;
  std::array<int, 6> digits{};
  for (std::size_t k = 0; k < code.size(); ++k) {
    const int digit = HexDigit(code[k]);
    if (digit < 0) return std::nullopt;
    if (code.size() == 6) {
      digits[k] = digit;
    } else {
      // The short form fills two places for each digit: "F80" becomes F, F, 8, 8, 0, 0, the same
      // as "FF8800".
      digits[2 * k] = digits[2 * k + 1] = digit;
    }
  }
  const auto channel = [&](std::size_t k) {
    // Channel k is made of digits 2k and 2k + 1: in "FF8800" channel 1 is 8 * 16 + 8 = 136. Two
    // digits reach at most 255, so the cast loses nothing.
    return static_cast<std::uint8_t>(digits[2 * k] * 16 + digits[2 * k + 1]);
  };
  return Rgb{channel(0), channel(1), channel(2)};
}

// Lowers A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, stay as
// they are.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

std::optional<Rgb> FindName(std::string_view name) {
  // Longer text cannot match, so it is turned away before it is copied. Adding a longer name to
  // the table means raising this bound, or that name would never be found.
  constexpr std::size_t kLongestName = 20;  // lightgoldenrodyellow
  if (name.size() > kLongestName) return std::nullopt;
  const std::string lower = Lower(name);
  const auto found =
      std::ranges::lower_bound(kCssNamedColors, std::string_view(lower), {}, &NamedColor::name);
  // lower_bound gives the first name not below the one sought, so a miss still lands on a row:
  // "blu" lands on "blue". The test for the end comes first because text beyond the last name,
  // such as "zzz", has no row to compare.
  if (found == kCssNamedColors.end() || found->name != lower) return std::nullopt;
  return found->rgb;
}

// A number as CSS writes it, with its unit ("%", "deg", or none), or nothing.
struct Dimension {
  // Infinite when the number written is too large for a double.
  double value = 0;
  // Whatever follows the number, not checked here: "50px" reads as 50 with the unit "px", and each
  // caller refuses the units it does not take.
  std::string unit;  // lower case
};

// The power of ten of the first significant digit of `number`, written as ReadDimension takes it
// (digits, a fraction, an exponent; no sign): 2 for 123, -1 for 0.5, 309 for 1e309. Only its
// sign matters, to tell a number too large for a double from one too small; an exponent too
// long to count is held at a bound far beyond any double's.
long long DecimalExponent(std::string_view number) {
  // Holding the exponent at this bound at every step keeps the multiplication by ten well inside a
  // long long, however many digits are written.
  constexpr long long kBound = 1'000'000'000;
  long long exponent = 0;
  // find_first_of gives npos, the largest size_t, when there is no exponent, and min turns that
  // into the end of the text. The point is found the same way below.
  const std::size_t e = std::min(number.find_first_of("eE"), number.size());
  if (e < number.size()) {
    std::size_t at = e + 1;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    for (; at < number.size(); ++at) {
      exponent = std::min(exponent * 10 + (number[at] - '0'), kBound);
    }
    if (negative) exponent = -exponent;
  }
  const std::string_view digits = number.substr(0, e);
  const std::size_t point = std::min(digits.find('.'), digits.size());
  const std::size_t first = digits.find_first_not_of("0.");
  // There is no significant digit to place, so the lowest exponent stands in and the number counts
  // as small.
  if (first == std::string_view::npos) return -kBound;  // zero
  const auto places = static_cast<long long>(point) - static_cast<long long>(first);
  // Before the point, the place of the digit itself is taken off: 123 has point 3 and first 0,
  // giving 3 - 0 - 1 = 2. After it, the point's own position makes up for that: 0.05 has point 1
  // and first 3, giving -2.
  return exponent + (first < point ? places - 1 : places);
}

// The scan finds where the number ends before from_chars converts it, because from_chars follows
// other rules: it would also take "inf", "nan" and "5.". Here a sign is optional, ".5" is a
// number, and "5." is refused.
std::optional<Dimension> ReadDimension(std::string_view token) {
  if (token.empty()) return std::nullopt;
  std::size_t end = 0;
  if (end < token.size() && (token[end] == '+' || token[end] == '-')) ++end;
  // Where the digits start, after any sign; if the scan has not moved past this, there is no whole
  // part and a fraction must follow.
  const std::size_t digits = end;
  while (end < token.size() && std::isdigit(static_cast<unsigned char>(token[end]))) ++end;
  const bool whole = end > digits;
  if (end < token.size() && token[end] == '.') {
    const std::size_t fraction = ++end;
    while (end < token.size() && std::isdigit(static_cast<unsigned char>(token[end]))) ++end;
    // A point needs at least one digit after it.
    if (end == fraction) return std::nullopt;
  } else if (!whole) {
    return std::nullopt;
  }
  // An "e" starts an exponent only when a digit follows, directly or after a sign. Otherwise it
  // belongs to the unit: "1e3" is 1000, while "2em" is 2 with the unit "em".
  if (end + 1 < token.size() && (token[end] == 'e' || token[end] == 'E') &&
      (std::isdigit(static_cast<unsigned char>(token[end + 1])) ||
       (end + 2 < token.size() && (token[end + 1] == '+' || token[end + 1] == '-') &&
        std::isdigit(static_cast<unsigned char>(token[end + 2]))))) {
    // Passes the "e" and the sign or digit after it, both already checked; the loop takes the
    // remaining digits.
    end += 2;
    while (end < token.size() && std::isdigit(static_cast<unsigned char>(token[end]))) ++end;
  }
  // from_chars takes no leading '+'.
  const std::size_t from = token.front() == '+' ? 1 : 0;
  Dimension dimension;
  const auto [stop, error] =
      std::from_chars(token.data() + from, token.data() + end, dimension.value);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when it is out of range, which would read 1e309 as 0. A
    // number too large is infinite, so that every range check refuses it; one too small to hold
    // is the zero it is closest to.
    const bool large = DecimalExponent(token.substr(from, end - from)) > 0;
    dimension.value = large ? std::numeric_limits<double>::infinity() : 0.0;
    if (token.front() == '-') dimension.value = -dimension.value;
  } else if (error != std::errc{} || stop != token.data() + end) {
    // from_chars has to stop exactly where the scan did, or the two disagree about what the number
    // is.
    return std::nullopt;
  }
  dimension.unit = Lower(token.substr(end));
  return dimension;
}

// Rounds a channel in 0..255 to the nearest whole number, halves up, as CSS does. The slack keeps
// a value that is a half in exact arithmetic from falling just short of it in binary.
std::uint8_t RoundChannel(double value) {
  // The clamp comes before the cast, so the result fits a byte: 127.5 becomes 128, and 255 becomes
  // floor(255.5), still 255.
  return static_cast<std::uint8_t>(std::floor(std::clamp(value, 0.0, 255.0) + 0.5 + 1e-9));
}

// Puts a token in single quotes for a message; the two extra characters reserved are the quotes.
std::string Shown(std::string_view token) {
  std::string shown;
  shown.reserve(token.size() + 2);
  shown.append(1, '\'').append(token).append(1, '\'');
  return shown;
}

// The parts of a colour function, and whether they were between commas.
struct Arguments {
  // These are views into the text being read, as alpha is, so they must not outlive it.
  std::vector<std::string_view> channels;
  std::optional<std::string_view> alpha;
  // The comma form is stricter: ReadRgbFunction then wants channels of one kind, and ReadFraction
  // wants a percent sign.
  bool commas = false;
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Blank text has to return here, since substr throws std::out_of_range for a start of npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// CSS's two forms: "a, b, c[, alpha]" and "a b c[ / alpha]".
std::optional<Arguments> SplitArguments(std::string_view inside) {
  Arguments arguments;
  // A single comma anywhere selects the comma form, and from then on blanks or a slash inside a
  // part are refused, so the two forms cannot be mixed.
  if (inside.find(',') != std::string_view::npos) {
    arguments.commas = true;
    // The loop also runs when start equals the size, so that a trailing comma yields an empty part
    // and is refused: "1,2," reaches start 4 with size 4. After a last part that is not empty,
    // start is one past the size and the loop ends.
    for (std::size_t start = 0; start <= inside.size();) {
      const std::size_t comma = std::min(inside.find(',', start), inside.size());
      const std::string_view part = Trimmed(inside.substr(start, comma - start));
      if (part.empty() || part.find_first_of(" \t/") != std::string_view::npos) return {};
      arguments.channels.push_back(part);
      start = comma + 1;
    }
    // Only a fourth part is an alpha. Any other count is left as it is, for ReadColorFunction to
    // refuse.
    if (arguments.channels.size() == 4) {
      arguments.alpha = arguments.channels.back();
      arguments.channels.pop_back();
    }
    return arguments;
  }
  const std::size_t slash = inside.find('/');
  if (slash != std::string_view::npos) {
    arguments.alpha = Trimmed(inside.substr(slash + 1));
    // A second slash ends up inside the alpha and is refused here, as are two values after the
    // slash.
    if (arguments.alpha->empty() ||
        arguments.alpha->find_first_of(" \t/") != std::string_view::npos) {
      return {};
    }
    // Cuts off the slash and the alpha, so that the loop below sees nothing but channels.
    inside = inside.substr(0, slash);
  }
  for (std::size_t start = 0; start < inside.size();) {
    const std::size_t from = inside.find_first_not_of(" \t", start);
    // Only blanks are left, as before a slash in "255 0 0 / 1".
    if (from == std::string_view::npos) break;
    const std::size_t to = std::min(inside.find_first_of(" \t", from), inside.size());
    arguments.channels.push_back(inside.substr(from, to - from));
    start = to;
  }
  return arguments;
}

// Why `alpha` is refused, or nothing: only a whole colour, 1 or 100%, can be written.
std::string AlphaProblem(std::string_view alpha) {
  const std::optional<Dimension> value = ReadDimension(alpha);
  if (!value || (!value->unit.empty() && value->unit != "%")) {
    return Shown(alpha) + " is not an alpha: write a number or a percentage";
  }
  // The comparison is exact, and "1", "1.0" and "100%" all parse to exactly these values. The unit
  // decides the scale, so "1%" and a plain "100" are both refused.
  if (value->value == (value->unit.empty() ? 1.0 : 100.0)) return {};
  return "alpha " + std::string(alpha) +
         " would make it see-through, and markup has no transparency: leave the alpha out or "
         "make it 1 or 100%";
}

// A channel of rgb(): a number 0..255 or a percentage 0%..100%.
std::string ReadRgbChannel(std::string_view token, std::uint8_t& channel) {
  const std::optional<Dimension> value = ReadDimension(token);
  if (!value || (!value->unit.empty() && value->unit != "%")) {
    return Shown(token) + " is not a channel: write a number 0..255 or a percentage 0%..100%";
  }
  const bool percent = value->unit == "%";
  // An infinite value fails here too, so a number too large for a double is reported as out of
  // range.
  if (value->value < 0 || value->value > (percent ? 100 : 255)) {
    return std::string(token) + " is out of range " + (percent ? "0%..100%" : "0..255") +
           " for a channel";
  }
  // Multiplying before dividing keeps simple percentages exact: 50% is 12750 / 100 = 127.5, which
  // rounds to 128. The channel is written only on success.
  channel = RoundChannel(percent ? value->value * 255 / 100 : value->value);
  return {};
}

// Needs exactly three channels, which ReadColorFunction makes sure of before calling.
ColorReading ReadRgbFunction(const Arguments& arguments) {
  Rgb rgb;
  // Pointers to the fields of rgb let one loop fill them in order; the first channel with a
  // problem ends the reading.
  std::uint8_t* channels[] = {&rgb.red, &rgb.green, &rgb.blue};
  for (std::size_t k = 0; k < 3; ++k) {
    std::string problem = ReadRgbChannel(arguments.channels[k], *channels[k]);
    if (!problem.empty()) return {{}, std::move(problem)};
  }
  // By now each channel has parsed with either no unit or "%", so its last character tells the two
  // kinds apart. The space form may mix them, as in "rgb(100% 0 0)".
  if (arguments.commas) {
    const auto percent = [](std::string_view token) { return token.ends_with('%'); };
    if (percent(arguments.channels[0]) != percent(arguments.channels[1]) ||
        percent(arguments.channels[0]) != percent(arguments.channels[2])) {
      return {{}, "write all three channels as numbers or all as percentages between commas"};
    }
  }
  return {rgb, {}};
}

// Keeps an angle too large to hold apart from text that is no angle at all, for which ReadHue
// returns nothing, so that each gets its own message.
struct HueReading {
  double degrees = 0;     // 0..360
  bool infinite = false;  // a number too large for a double
};

// The hue in degrees, 0..360: a number is in degrees, or it carries deg, grad, rad or turn.
std::optional<HueReading> ReadHue(std::string_view token) {
  const std::optional<Dimension> value = ReadDimension(token);
  if (!value) return std::nullopt;
  constexpr double kPi = 3.14159265358979323846;
  // Any finite angle is a hue, as in CSS. It is taken modulo a whole turn in its own unit before
  // it becomes degrees, so that a large one (1e308turn) cannot overflow on the way.
  double turn = 0;
  if (value->unit.empty() || value->unit == "deg") {
    turn = 360;
  } else if (value->unit == "grad") {
    turn = 400;
  } else if (value->unit == "rad") {
    turn = 2 * kPi;
  } else if (value->unit == "turn") {
    turn = 1;
  } else {
    return std::nullopt;
  }
  // Tested after the unit, so an unknown unit is refused as such even on a huge number. fmod of an
  // infinity would give NaN.
  if (!std::isfinite(value->value)) return HueReading{.infinite = true};
  // 1.25turn leaves 0.25 of a turn, so 90 degrees, and -90deg stays negative until 360 is added,
  // giving 270.
  double degrees = std::fmod(std::fmod(value->value, turn) * 360 / turn, 360.0);
  if (degrees < 0) degrees += 360;
  // Adding 360 to a tiny negative angle such as -1e-20 rounds to exactly 360, which is put back to
  // 0 to keep the result below a full turn.
  return HueReading{.degrees = degrees < 360 ? degrees : 0};
}

// Saturation or lightness, 0..1: a percentage, or in the space form a number standing for one.
std::string ReadFraction(std::string_view token, std::string_view what, bool commas,
                         double& fraction) {
  const std::optional<Dimension> value = ReadDimension(token);
  // Between commas the percent sign is required; between spaces a bare 50 also means 50%. Any
  // other unit is refused in both forms.
  if (!value || (value->unit != "%" && (commas || !value->unit.empty()))) {
    return Shown(token) + " is not a " + std::string(what) + ": write a percentage such as 50%";
  }
  if (value->value < 0 || value->value > 100) {
    return std::string(token) + " is out of range 0%..100% for the " + std::string(what);
  }
  fraction = value->value / 100;
  return {};
}

// hsl() as CSS Color 4 turns it into sRGB.
ColorReading ReadHslFunction(const Arguments& arguments) {
  const std::optional<HueReading> hue = ReadHue(arguments.channels[0]);
  if (!hue) {
    return {{},
            Shown(arguments.channels[0]) +
                " is not a hue: write an angle in degrees, or with deg, grad, rad or turn"};
  }
  if (hue->infinite) {
    return {{}, std::string(arguments.channels[0]) + " is too large an angle for a hue"};
  }
  double saturation = 0;
  double lightness = 0;
  std::string problem =
      ReadFraction(arguments.channels[1], "saturation", arguments.commas, saturation);
  // Lightness is read only if saturation was accepted, so the message names the first value that
  // is wrong.
  if (problem.empty()) {
    problem = ReadFraction(arguments.channels[2], "lightness", arguments.commas, lightness);
  }
  if (!problem.empty()) return {{}, std::move(problem)};
  // The farthest a channel can lie from the lightness, above or below. It shrinks to 0 at black
  // and white, where hue and saturation make no difference.
  const double chroma = saturation * std::min(lightness, 1 - lightness);
  const auto channel = [&](double n) {
    // For hsl(120, 100%, 50%), chroma is 0.5. Red has k = 4 and a factor of 1, giving 0.5 - 0.5 =
    // 0; green has k = 12 mod 12 = 0 and a factor of -1, giving 1, so 255; blue has k = 8 and ends
    // at 0.
    const double k = std::fmod(n + hue->degrees / 30, 12.0);
    return RoundChannel(255 * (lightness - chroma * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}))));
  };
  return {Rgb{channel(0), channel(8), channel(4)}, {}};
}

// rgb(), rgba(), hsl() or hsla(), its name in any case; rgba and hsla are other names of rgb and
// hsl, as in CSS Color 4.
ColorReading ReadColorFunction(std::string_view text) {
  // ReadColor calls this only for text with a "(" in it, so open is a real position.
  const std::size_t open = text.find('(');
  const std::string name = Lower(Trimmed(text.substr(0, open)));
  const bool rgb = name == "rgb" || name == "rgba";
  if (!rgb && name != "hsl" && name != "hsla") {
    return {{},
            Shown(name + "()") +
                " is not a colour function: write rgb(), rgba(), hsl() or "
                "hsla()"};
  }
  // The text arrives trimmed, so the bracket must be its very last character. With both brackets
  // present, the length taken below cannot wrap round.
  if (!text.ends_with(')')) return {{}, "the colour function has no closing bracket"};
  const std::optional<Arguments> arguments =
      SplitArguments(text.substr(open + 1, text.size() - open - 2));
  // The count is checked here because both readers index three channels without looking.
  if (!arguments || arguments->channels.size() != 3) {
    return {{},
            name + "() takes three values and an alpha, as in " +
                (rgb ? "rgb(255, 0, 0) or rgb(255 0 0 / 100%)"
                     : "hsl(120, 100%, 50%) or hsl(120deg 100% 50% / 1)")};
  }
  // The alpha is judged before the channels, so its problem is the one reported when both are
  // wrong.
  if (arguments->alpha) {
    if (std::string problem = AlphaProblem(*arguments->alpha); !problem.empty()) {
      return {{}, std::move(problem)};
    }
  }
  return rgb ? ReadRgbFunction(*arguments) : ReadHslFunction(*arguments);
}

}  // namespace

// The span refers to the constant table, so it stays valid for the whole run, and its rows come in
// alphabetical order.
std::span<const NamedColor> CssNamedColors() {
  return kCssNamedColors;
}

// For callers that need only the colour; the reason for a refusal is dropped.
std::optional<Rgb> ParseColor(std::string_view text) {
  return ReadColor(text).rgb;
}

ColorReading ReadColor(std::string_view text) {
  text = Trimmed(text);
  // Blank text gives neither a colour nor a message.
  if (text.empty()) return {};
  // A leading "#" settles the matter: if the rest is no code, neither a name nor a function is
  // tried.
  if (text.starts_with('#')) return {ParseHexCode(text.substr(1)), {}};
  // A code may also come without "#". Trying it before the names hides none of them, as no name in
  // the table consists of three or six hexadecimal digits.
  if (const auto code = ParseHexCode(text)) return {code, {}};
  if (text.find('(') != std::string_view::npos) return ReadColorFunction(text);
  // An unknown name gives no colour and no message, so the caller has to word that refusal itself.
  return {FindName(text), {}};
}

}  // namespace tamrela
