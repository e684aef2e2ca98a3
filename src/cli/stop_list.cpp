#include "cli/stop_list.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/message_text.h"
#include "cli/option_values.h"
#include "cli/usage.h"
#include "markup/color/color_names.h"

namespace tamrela::cli {
namespace {

// Between the colour and its position, in the rewritten item.
constexpr char kPositionMark = '@';

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A percentage written in plain decimal digits, with a fraction or not: 30, 12.5.
std::optional<double> ReadPercentage(std::string_view digits) {
  if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) return {};
  double value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
  if (error != std::errc{} || stop != end) return {};
  return value;
}

// The first letter of `item` from another script than the Latin, quoted with its code point, or
// nothing: a Cyrillic or Greek letter that looks like a Latin one, as in "rеd", is otherwise
// hard to see in a message.
std::string ForeignLetter(std::string_view item) {
  std::string found;
  ForEachCodePoint(item, [&found](std::int32_t c, std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    if (found.empty() && c > 0 && u_isalpha(c) && uscript_getScript(c, &status) != USCRIPT_LATIN) {
      found = CharacterWithCode(bytes, c);
    }
  });
  return found;
}

// What is wrong with one colour of a list, or nothing when it is a colour.
std::string ColorProblem(std::string_view item) {
  const ColorReading reading = ReadColor(item);
  if (reading.rgb) return {};
  if (!reading.problem.empty()) {
    const std::size_t first = item.find_first_not_of(" \t");
    const std::string_view color = item.substr(first, item.find_last_not_of(" \t") + 1 - first);
    return Quoted(color) + " is not a colour: " + reading.problem;
  }
  if (item.find_first_not_of(" \t") == std::string_view::npos) {
    return "a colour is missing between two commas; put a list with spaces in quotes";
  }
  if (const std::string letter = ForeignLetter(item); !letter.empty()) {
    return Quoted(item) + " is not a colour: it holds " + letter + ", which is not a Latin letter";
  }
  std::string message = Quoted(item) +
                        " is not a colour: write RRGGBB, #RRGGBB, RGB, #RGB or a CSS colour name "
                        "such as red";
  std::vector<std::string> names;
  for (const NamedColor& color : CssNamedColors()) names.emplace_back(color.name);
  const std::string nearest = NearestName(LowerCase(item), names);
  if (!nearest.empty()) message += "; did you mean " + nearest + "?";
  return message;
}

// Turns a colour as people write it (RRGGBB, #RRGGBB, RGB, #RGB, a CSS name or a CSS colour
// function, spaces around it allowed) into the six digits RRGGBB of the colour it names, read
// back by ReadStopList. CLI11 hands a checked value on as text; the six digits read back as
// the same colour however often they are checked again.
CLI::Validator ColorCode() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        std::string problem = ColorProblem(input);
        if (!problem.empty()) return problem;
        input = RgbToHtmlCode(*ParseColor(input));
        return {};
      },
      "");
}

// The words ending in % at the end of an item, the last first, each as where it starts and ends;
// `colorEnd` is left where the colour before them ends.
std::vector<std::pair<std::size_t, std::size_t>> TrailingPositions(const std::string& item,
                                                                   std::size_t& colorEnd) {
  std::vector<std::pair<std::size_t, std::size_t>> words;
  std::size_t end = item.size();
  while (end > 0 && IsBlank(item[end - 1])) --end;
  while (end > 0 && item[end - 1] == '%') {
    std::size_t start = end - 1;
    while (start > 0 && !IsBlank(item[start - 1])) --start;
    words.emplace_back(start, end);
    end = start;
    while (end > 0 && IsBlank(item[end - 1])) --end;
  }
  colorEnd = end;
  return words;
}

// One item of a stop list checked: `color` checks and rewrites the colour, and a position after
// it, a percentage such as 30% or 12.5%, is split off and kept beside the colour. Two positions
// after a colour, as CSS writes a band ("red 0% 50%"), make two stops of the colour, one at each.
CLI::Validator StopWithPosition(CLI::Validator color) {
  return CLI::Validator(
      [color](std::string& input) -> std::string {
        std::size_t colorEnd = 0;
        const auto words = TrailingPositions(input, colorEnd);
        if (words.empty()) return color(input);
        const std::size_t first = input.find_first_not_of(" \t");
        const std::string item = input.substr(first, words.front().second - first);
        if (colorEnd <= first) {
          const auto [start, end] = words.back();
          if (words.size() > 1 &&
              ReadPercentage(std::string_view(input).substr(start, end - start - 1))) {
            return Quoted(item) + " has no colour before its positions";
          }
          return Quoted(item) + " is not a colour: put a space between a colour and its position";
        }
        if (words.size() > 2) {
          return Quoted(item) + " has " + std::to_string(words.size()) +
                 " positions: a colour takes one, or two for a band held between them";
        }
        std::vector<std::string> positions;
        for (auto word = words.rbegin(); word != words.rend(); ++word) {
          const std::string position = input.substr(word->first, word->second - word->first);
          if (!ReadPercentage(std::string_view(position).substr(0, position.size() - 1))) {
            return Quoted(position) + " is not a position: write a percentage such as 30%";
          }
          positions.push_back(position.substr(0, position.size() - 1));
        }
        std::string colorPart = input.substr(0, colorEnd);
        if (std::string problem = color(colorPart); !problem.empty()) return problem;
        input.clear();
        for (const std::string& position : positions) {
          input += (input.empty() ? "" : ",") + colorPart + kPositionMark + position;
        }
        return {};
      },
      "");
}

}  // namespace

CLI::Validator StopListCheck() {
  return ListOf(StopWithPosition(ColorCode()));
}

void ReadStopList(const std::string& checked, std::vector<Rgb>& stops,
                  std::vector<std::optional<double>>& positions) {
  stops.clear();
  positions.clear();
  for (const std::string& item : SplitList(checked)) {
    const std::size_t mark = item.find(kPositionMark);
    stops.push_back(ParseColor(std::string_view(item).substr(0, mark)).value_or(Rgb{}));
    positions.push_back(mark == std::string::npos
                            ? std::nullopt
                            : ReadPercentage(std::string_view(item).substr(mark + 1)));
  }
}

CLI::Option* AddColorOption(CLI::App& app, const std::string& name, std::optional<Rgb>& into,
                            const std::string& help) {
  const auto read = [&into](const std::string& checked) { into = ParseColor(checked); };
  return app.add_option_function<std::string>(name, read, help)->transform(ColorCode());
}

CLI::Option* AddStopsOption(CLI::App& app, const std::string& name, std::vector<Rgb>& stops,
                            std::vector<std::optional<double>>& positions, CLI::Validator named,
                            const std::string& help) {
  const auto read = [&stops, &positions](const std::string& checked) {
    ReadStopList(checked, stops, positions);
  };
  const CLI::Validator check = StopListCheck();
  return app.add_option_function<std::string>(name, read, help)
      ->transform(CLI::Validator(
          [named, check](std::string& input) -> std::string {
            if (std::string problem = named(input); !problem.empty()) return problem;
            return check(input);
          },
          ""));
}

}  // namespace tamrela::cli
