#include "cli/stop_list.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "cli/message_text.h"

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

}  // namespace

CLI::Validator StopWithPosition(CLI::Validator color) {
  return CLI::Validator(
      [color](std::string& input) -> std::string {
        std::size_t end = input.size();
        while (end > 0 && IsBlank(input[end - 1])) --end;
        if (end == 0 || input[end - 1] != '%') return color(input);
        std::size_t start = end - 1;
        while (start > 0 && !IsBlank(input[start - 1])) --start;
        const std::string position = input.substr(start, end - start);
        if (input.find_first_not_of(" \t") >= start) {
          const std::size_t first = std::min(input.find_first_not_of(" \t"), end);
          return Quoted(input.substr(first, end - first)) +
                 " is not a colour: put a space between a colour and its position";
        }
        if (!ReadPercentage(std::string_view(position).substr(0, position.size() - 1))) {
          return Quoted(position) + " is not a position: write a percentage such as 30%";
        }
        std::string colorPart = input.substr(0, start);
        if (std::string problem = color(colorPart); !problem.empty()) return problem;
        input = colorPart + kPositionMark + position.substr(0, position.size() - 1);
        return {};
      },
      "");
}

CLI::Option* AddStopsOption(CLI::App& app, std::vector<ColorValue>& stops,
                            std::vector<std::optional<double>>& positions, CLI::Validator list,
                            const std::string& help) {
  const auto read = [&stops, &positions](const std::string& items) {
    stops.clear();
    positions.clear();
    for (std::size_t start = 0; start <= items.size();) {
      const std::size_t comma = std::min(items.find(',', start), items.size());
      const std::string item = items.substr(start, comma - start);
      const std::size_t mark = item.find(kPositionMark);
      ColorValue color = 0;
      CLI::detail::lexical_cast(item.substr(0, mark), color);
      stops.push_back(color);
      positions.push_back(mark == std::string::npos
                              ? std::nullopt
                              : ReadPercentage(std::string_view(item).substr(mark + 1)));
      start = comma + 1;
    }
  };
  return app.add_option_function<std::string>("--stops", read, help)->transform(std::move(list));
}

}  // namespace tamrela::cli
