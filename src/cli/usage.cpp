#include "cli/usage.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ostream>
#include <ranges>

#include "cli/message_text.h"
#include "cli/option_names.h"
#include "cli/tool_options.h"
#include "markup/coloring/modes.h"
#include "markup/writing/formats.h"

namespace tamrela::cli {
namespace {

constexpr std::size_t kNarrowest = 40;
constexpr std::size_t kDescriptionColumn = 25;

// The words of `text` in lines of at most `width` columns; a longer word gets a line of its own.
std::vector<std::string> WrapLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// "  NAME  description": the name in the first column, the description wrapped in the second,
// starting on the next line when the name fills the first column.
std::string Row(std::string_view name, std::string_view description, std::size_t column,
                std::size_t width) {
  std::string row = "  " + std::string(name);
  const std::vector<std::string> lines = WrapLines(description, width - column);
  if (lines.empty()) return row + '\n';
  std::size_t k = 0;
  if (row.size() + 1 < column) {
    row += std::string(column - row.size(), ' ') + lines[0] + '\n';
    k = 1;
  } else {
    row += '\n';
  }
  for (; k < lines.size(); ++k) row += std::string(column, ' ') + lines[k] + '\n';
  return row;
}

// "-h, --help" or "--mode MODE".
std::string OptionNames(const CLI::Option& option) {
  std::string names;
  for (const std::string& name : option.get_snames()) {
    names += (names.empty() ? "-" : ", -") + name;
  }
  for (const std::string& name : option.get_lnames()) {
    names += (names.empty() ? "--" : ", --") + name;
  }
  const std::string type = option.get_type_name();
  if (option.get_type_size() != 0 && !type.empty()) names += " " + type;
  return names;
}

std::string OptionDescription(const CLI::Option& option) {
  std::string description = option.get_description();
  const std::string fallback = option.get_default_str();
  if (!fallback.empty() && description.find("default") == std::string::npos) {
    description += " (default " + fallback + ")";
  }
  return description;
}

// "spectrum, 2, 3 and 4": the window's modes.
std::string WindowModeNames() {
  std::vector<std::string> names;
  for (const ModeTraits& traits : kModeTable) {
    if (traits.window) names.emplace_back(traits.name);
  }
  return SpokenAll(names);
}

// "font": the window's format.
std::string WindowFormatNames() {
  std::vector<std::string> names;
  for (const FormatInfo& info : kFormats) {
    if (info.window) names.emplace_back(info.name);
  }
  return SpokenAll(names);
}

std::string ModeRows(std::size_t width) {
  const Mode start = ToolOptions{}.mode;
  std::string rows;
  for (const ModeTraits& traits : kModeTable) {
    std::string what =
        traits.stopCount == 0
            ? "19 colour slots from a built-in palette"
            : "a gradient through " + CountOf(static_cast<std::size_t>(traits.stopCount), "colour");
    if (traits.fewestStops != traits.mostStops) {
      what = "a gradient through the " + std::to_string(traits.fewestStops) + ".." +
             std::to_string(traits.mostStops) +
             " colours of --stops, each character its own colour, any text";
    } else {
      what += traits.minimumLength <= 1
                  ? ", any text"
                  : ", " + CountOf(static_cast<std::size_t>(traits.minimumLength), "character") +
                        " or more";
    }
    if (traits.mode == start) what += " (the default)";
    if (traits.mode == MarkupRequest{}.mode) what += "; the window starts on this one";
    rows += Row(traits.name, what, 12, width);
  }
  return rows + Wrap("Modes " + WindowModeNames() +
                         " are the window's, kept byte for byte: in the " + WindowFormatNames() +
                         " format, which keeps the window's style, their markup is the window's.",
                     width, 2);
}

std::string FormatRows(std::size_t width) {
  std::string rows;
  for (const FormatInfo& info : kFormats) {
    rows += Row(
        info.name,
        std::string(info.example) + (info.format == ToolOptions{}.format ? "  (the default)" : ""),
        15, width);
  }
  rows += Row("--template", "'{{{hex}}}{text}' gives {FF0000}Hi", 15, width);
  return rows;
}

class HelpFormatter : public CLI::FormatterBase {
 public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
    const std::size_t width = HelpWidth();
    std::string help = Wrap(app->get_description(), width, 0);
    help += "\nUsage: " + std::string(kProgramName) + " [OPTIONS] [TEXT]\n\n";
    help += Wrap(
        "Without TEXT each line of standard input, or of the --input files, is coloured on its "
        "own, one line of markup for each. Put a text with spaces in quotes.",
        width, 0);
    help += "\nOptions:\n";
    for (const CLI::Option* option : app->get_options()) {
      if (option->get_positional()) continue;
      help += Row(OptionNames(*option), OptionDescription(*option), kDescriptionColumn, width);
    }
    help += "\nModes (--mode), with the shortest text each colours:\n" + ModeRows(width);
    help += "\nFormats (--format), each shown on one red \"Hi\":\n" + FormatRows(width);
    help += "\nExamples:\n";
    for (const char* example :
         {"tamrela-markup Hello",
          "tamrela-markup --mode 4 --stops 'red, #0f0, yellow, blue' 'Hi there!'",
          "tamrela-markup --format ansi --mode spectrum < poem.txt",
          "tamrela-markup --format ansi --mode spectrum --input poem.txt"}) {
      help += Wrap(example, width, 2);
    }
    return help;
  }
};

// Edit distance with adjacent swaps counted as one edit.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::vector<std::string> OptionNameList(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

// The option that CLI11's message `what` starts with, as in "--mode: ...", or null.
const CLI::Option* OptionNamedIn(const CLI::App& app, std::string_view what) {
  for (const CLI::Option* option : app.get_options()) {
    if (what.starts_with(option->get_name() + ":")) return option;
  }
  return nullptr;
}

// "--mode is given twice", a switch named by both its forms: "--bold/--no-bold is given 3 times".
std::string GivenTooOften(const CLI::Option& option) {
  std::string names;
  for (const std::string& name : option.get_lnames()) {
    names += (names.empty() ? "--" : "/--") + name;
  }
  const std::size_t count = option.count();
  return names + " is given " + (count == 2 ? std::string("twice") : CountOf(count, "time"));
}

}  // namespace

std::size_t HelpWidth() {
  std::size_t width = 0;
  if (const char* columns = std::getenv("COLUMNS")) {
    const std::string_view text = columns;
    std::from_chars(text.data(), text.data() + text.size(), width);
  }
  winsize size{};
  if (width == 0 && isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    width = size.ws_col;
  }
  if (width == 0) width = 80;
  return std::max(width, kNarrowest);
}

std::string Wrap(std::string_view text, std::size_t width, std::size_t indent) {
  std::string wrapped;
  for (const std::string& line : WrapLines(text, width - std::min(indent, width))) {
    wrapped += std::string(indent, ' ') + line + '\n';
  }
  return wrapped;
}

std::shared_ptr<CLI::FormatterBase> MakeHelpFormatter() {
  return std::make_shared<HelpFormatter>();
}

std::string NearestName(std::string_view word, const std::vector<std::string>& names) {
  std::string nearest;
  // One edit in three letters, dashes aside, and at least one.
  const std::size_t letters = word.size() - std::min(word.size(), word.find_first_not_of('-'));
  std::size_t best = std::max<std::size_t>(1, letters / 3) + 1;
  for (const std::string& name : names) {
    // A word that starts a longer name, such as --sep for --separator, means it.
    const bool starts = word.size() >= 4 && name.starts_with(word);
    // The distance is at least the difference in length: a long word is no name's, and costs
    // nothing to tell so.
    const std::size_t apart =
        std::max(word.size(), name.size()) - std::min(word.size(), name.size());
    if (!starts && apart >= best) continue;
    const std::size_t distance = starts ? 1 : Distance(word, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

std::string ParseErrorMessage(const CLI::App& app, const CLI::Error& error) {
  const std::string what = error.what();
  const CLI::Option* option = OptionNamedIn(app, what);
  if (error.get_name() == "ArgumentMismatch" && option != nullptr) {
    if (option->count() > 1) return GivenTooOften(*option);
    // An option short of its value ends the arguments, where a # comment may have been cut off.
    std::string message = option->get_name() + " needs a value";
    if (option->get_name() == "--stops") message += "; quote colours that start with #";
    return message;
  }
  if (error.get_name() == "ExcludesError") {
    const std::size_t between = what.find(" excludes ");
    if (between != std::string::npos) {
      return what.substr(0, between) + " and " + what.substr(between + 10) +
             " cannot be given together";
    }
  }
  return what;
}

std::string LeftoverMessage(const CLI::App& app) {
  std::vector<std::string> left = app.remaining();
  // CLI11 keeps the "--" that ends the options among the words it leaves; the words after it are
  // texts, such as "-hello", whatever they start with.
  const auto texts = std::find(left.begin(), left.end(), "--");
  for (auto each = left.begin(); each != texts; ++each) {
    const std::string& word = *each;
    if (word.size() < 2 || word.front() != '-') continue;
    const std::string name = word.substr(0, word.find('='));
    std::string message = "unknown option " + Quoted(name);
    const std::string nearest = NearestName(name, OptionNameList(app));
    if (!nearest.empty()) message += "; did you mean " + nearest + "?";
    return message;
  }
  if (texts != left.end()) left.erase(texts);
  if (left.empty()) return {};
  std::vector<std::string> words = app.get_option("TEXT")->results();
  words.insert(words.end(), left.begin(), left.end());
  std::string list;
  for (std::size_t k = 0; k < words.size() && k < 3; ++k) list += " " + Quoted(words[k]);
  if (words.size() > 3) list += " ...";
  return "TEXT is one argument, not " + std::to_string(words.size()) + ":" + list +
         "; put a text with spaces in quotes";
}

void ReportUsageError(std::ostream& err, std::string_view message) {
  // CLI11's messages may hold the arguments as they were typed.
  err << kProgramName << ": " << Printable(message) << "\nTry '" << kProgramName << " --help'.\n";
}

std::string CountOf(std::size_t count, std::string_view what) {
  return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

}  // namespace tamrela::cli
