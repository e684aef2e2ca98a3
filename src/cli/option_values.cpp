#include "cli/option_values.h"

#include <array>
#include <cstddef>

namespace tamrela::cli {
namespace {

// A number as short as it reads back: 1, 21, 4.5.
std::string Shortest(double number) {
  std::array<char, 32> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc{} ? std::string(digits.data(), end) : std::to_string(number);
}

}  // namespace

CLI::Validator RealNumber(double least, double most, std::string_view extra) {
  const std::string range = Shortest(least) + ".." + Shortest(most);
  const std::string word(extra);
  return CLI::Validator(
      [range, least, most, word](std::string& input) -> std::string {
        if (!word.empty() && LowerCase(input) == word) {
          input = word;
          return {};
        }
        double value = 0;
        const char* end = input.data() + input.size();
        const auto [stop, error] =
            std::from_chars(input.data(), end, value, std::chars_format::fixed);
        const bool digits = !input.empty() && input.front() >= '0' && input.front() <= '9';
        if (!digits || error != std::errc{} || stop != end || !(value >= least && value <= most)) {
          return Quoted(input) + " is not a number " + range + (word.empty() ? "" : " or " + word);
        }
        return {};
      },
      "");
}

CLI::Validator SwitchValue() {
  return CLI::Validator(
      [](const std::string& input) -> std::string {
        bool on = false;
        if (CLI::detail::lexical_cast(input, on)) return {};
        return Quoted(input) +
               " is not a switch value; switch values: true, false, yes, no, on, off, 1, 0";
      },
      "");
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> items(1);
  int depth = 0;
  for (const char c : list) {
    if (c == ',' && depth == 0) {
      items.emplace_back();
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    items.back() += c;
  }
  return items;
}

CLI::Validator ListOf(CLI::Validator item) {
  return CLI::Validator(
      [item](std::string& input) -> std::string {
        std::string rewritten;
        for (std::string& piece : SplitList(input)) {
          if (piece.empty()) return Quoted(input) + " has an empty item";
          if (std::string problem = item(piece); !problem.empty()) return problem;
          rewritten += (rewritten.empty() ? "" : ",") + piece;
        }
        input = std::move(rewritten);
        return {};
      },
      "");
}

CLI::Option* AddNumberListOption(CLI::App& app, const std::string& name, std::vector<int>& into,
                                 int least, int most, const std::string& help) {
  const auto read = [&into](const std::string& list) {
    into.clear();
    for (const std::string& item : SplitList(list)) into.push_back(std::stoi(item));
  };
  return app.add_option_function<std::string>(name, read, help)
      ->transform(ListOf(Decimal<int>(least, most)));
}

}  // namespace tamrela::cli
