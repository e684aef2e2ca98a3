#pragma once

// What tamrela-markup tells its user about the command line: the help, wrapped to the terminal,
// and the messages for a command line it cannot take.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Error;
class FormatterBase;
}  // namespace CLI

namespace tamrela::cli {

inline constexpr std::string_view kProgramName = "tamrela-markup";

// The width the help is wrapped to: COLUMNS when it holds a number, else the terminal's width
// when standard output is one, else 80; never less than 40.
std::size_t HelpWidth();

// `text` broken at spaces into lines of at most `width` columns where its words allow, each line
// starting with `indent` spaces, each ending in a line feed.
std::string Wrap(std::string_view text, std::size_t width, std::size_t indent);

// Makes the tool's help: what it does, its options one per row with their defaults, the modes
// with the shortest text each takes, the formats, and examples, wrapped to HelpWidth().
std::shared_ptr<CLI::FormatterBase> MakeHelpFormatter();

// The name among `names` nearest to `word` by edit distance, or an empty string when none is
// close enough to be what was meant.
std::string NearestName(std::string_view word, const std::vector<std::string>& names);

// What is wrong with a command line the parser refused, in plain words.
std::string ParseErrorMessage(const CLI::App& app, const CLI::Error& error);

// What is wrong with words the parser left over: an unknown option, with the nearest known one,
// or a text in more words than one. Empty when nothing is left over.
std::string LeftoverMessage(const CLI::App& app);

// "3 characters", "1 colour": a count and its noun.
std::string CountOf(std::size_t count, std::string_view what);

// Writes "tamrela-markup: MESSAGE", made printable, and on a line of its own where the help is.
void ReportUsageError(std::ostream& err, std::string_view message);

}  // namespace tamrela::cli
