#pragma once

// Values that several of tamrela-markup's options take, read the one way for all of them.

#include <CLI/CLI.hpp>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/message_text.h"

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

// The value of a switch given as --bold=VALUE: the words and numbers CLI11 reads as on or off.
inline CLI::Validator SwitchValue() {
  return CLI::Validator(
      [](const std::string& input) -> std::string {
        bool on = false;
        if (CLI::detail::lexical_cast(input, on)) return {};
        return Quoted(input) +
               " is not a switch value; switch values: true, false, yes, no, on, off, 1, 0";
      },
      "");
}

}  // namespace tamrela::cli
