#pragma once

// Values that several of tamrela-markup's options take, read the one way for all of them: whole
// numbers in decimal digits, switch values, names from a table, and lists between commas.

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/message_text.h"
#include "cli/option_names.h"

namespace tamrela::cli {

// Reads a whole number written in plain decimal digits only (leading zeros allowed): CLI11 alone
// would read "010" as octal, take "0x10" as hexadecimal and let "-1" wrap around.
template <typename Number>
std::optional<Number> ReadDecimal(std::string_view text) {
  Number value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

// A whole number in decimal digits, rewritten plainly for CLI11 to read. A refusal names the
// option's own range, least..most, which the engine checks where the number's type does not.
template <typename Number>
CLI::Validator Decimal(Number least = 0, Number most = std::numeric_limits<Number>::max()) {
  const std::string range = std::to_string(least) + ".." + std::to_string(most);
  return CLI::Validator(
      [range](std::string& input) -> std::string {
        const std::optional<Number> value = ReadDecimal<Number>(input);
        if (!value) return Quoted(input) + " is not a whole number " + range + " in decimal digits";
        input = std::to_string(*value);
        return {};
      },
      "");
}

// A number in decimal digits with an optional fraction, as 4.5 or 3, least..most; `extra` is a
// word the option also takes in place of a number, left as it is (empty for none).
CLI::Validator RealNumber(double least, double most, std::string_view extra = {});

// Takes one of the names of `table` in any letter case, and only those: CLI11's own transformers
// would also take the numbers the names stand for. The name becomes that number, which CLI11
// then reads into the option's enumeration.
template <typename Value>
CLI::Validator OneOf(const NamedValues<Value>& table) {
  return CLI::Validator(
      [&table](std::string& input) -> std::string {
        const std::optional<Value> value = FindName(table, input);
        if (!value) return NotANameMessage(table, input);
        input = std::to_string(static_cast<int>(*value));
        return {};
      },
      "");
}

// The value of a switch given as --bold=VALUE: the words and numbers CLI11 reads as on or off.
CLI::Validator SwitchValue();

// The items of a list between commas, as they are written. A comma inside brackets, as in
// "rgb(255, 0, 0)", belongs to its item.
std::vector<std::string> SplitList(std::string_view list);

// A list between commas whose items each pass `item`, which may rewrite them. An empty item is
// refused: CLI11's own splitting would drop it, taking "4," for "4" and "," for no list at all.
CLI::Validator ListOf(CLI::Validator item);

// An option taking a list of whole numbers in decimal digits, least..most each.
CLI::Option* AddNumberListOption(CLI::App& app, const std::string& name, std::vector<int>& into,
                                 int least, int most, const std::string& help);

}  // namespace tamrela::cli
