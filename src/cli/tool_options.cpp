#include "cli/tool_options.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "cli/markup_tool.h"  // the exit statuses
#include "cli/message_text.h"
#include "cli/option_values.h"
#include "cli/stop_list.h"
#include "cli/usage.h"
#include "markup/color_names.h"
#include "markup/formats.h"
#include "markup/palette_mode.h"

namespace tamrela::cli {
namespace {

// Takes one of `names` in any letter case, and only those: CLI11's own transformers would also
// take the numbers the names stand for. The name becomes that number, which CLI11 then reads
// into the option's enumeration.
template <typename Value>
CLI::Validator OneOf(std::string aName, std::string listName,
                     std::vector<std::pair<std::string_view, Value>> names) {
  return CLI::Validator(
      [aName = std::move(aName), listName = std::move(listName),
       names = std::move(names)](std::string& input) -> std::string {
        std::string lower = input;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string list;
        for (const auto& [name, value] : names) {
          if (name == lower) {
            input = std::to_string(static_cast<int>(value));
            return {};
          }
          list += (list.empty() ? "" : ", ") + std::string(name);
        }
        return Quoted(input) + " is not " + aName + "; " + listName + ": " + list;
      },
      "");
}

std::vector<std::pair<std::string_view, Mode>> ModeNames() {
  std::vector<std::pair<std::string_view, Mode>> names;
  for (const ModeTraits& traits : kModeTable) names.emplace_back(traits.name, traits.mode);
  return names;
}

// What each gradient mode's limits or stops are, in the help: "1..20 in mode 2, 1..10 in mode 3
// or 1..6 in mode 4".
std::string EachGradientMode(std::string (*describe)(const ModeTraits&), std::string_view between,
                             std::string_view beforeLast) {
  std::string text;
  for (std::size_t k = 1; k < kModeTable.size(); ++k) {
    if (k > 1) text += k + 1 == kModeTable.size() ? beforeLast : between;
    text += describe(kModeTable[k]);
  }
  return text;
}

std::string LimitRange(const ModeTraits& traits) {
  return "1.." + std::to_string(traits.maxLimit) + " in mode " + std::string(traits.name);
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

// The stops a mode colours with when --stops is not given.
std::vector<ColorValue> DefaultStopsOf(Mode mode) {
  if (mode == Mode::Gradient) return {kGradientStops.begin(), kGradientStops.end()};
  return DefaultStops(mode);
}

std::string DefaultStopList(const ModeTraits& traits) {
  std::vector<std::string> stops;
  for (const ColorValue stop : DefaultStopsOf(traits.mode)) stops.push_back(ColorToHtmlCode(stop));
  return Joined(stops) + " in mode " + std::string(traits.name);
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
  if (ParseColor(item)) return {};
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
  std::string lower(item);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string nearest = NearestName(lower, names);
  if (!nearest.empty()) message += "; did you mean " + nearest + "?";
  return message;
}

// Turns a colour as people write it (RRGGBB, #RRGGBB, RGB, #RGB or a CSS name, spaces around it
// allowed) into the colour value it names (red in the low byte). CLI11 then reads the value back
// as the option's integer.
CLI::Validator ColorCode() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        std::string problem = ColorProblem(input);
        if (!problem.empty()) return problem;
        const Rgb rgb = *ParseColor(input);
        input = std::to_string(RgbColor(rgb.red, rgb.green, rgb.blue));
        return {};
      },
      "");
}

// A whole number in decimal digits, rewritten plainly for CLI11 to read. A refusal names the
// option's own `range`, which the engine checks where the number's type does not.
template <typename Number>
CLI::Validator DecimalNumber(std::string range) {
  return CLI::Validator(
      [range = std::move(range)](std::string& input) -> std::string {
        const std::optional<Number> value = ReadDecimal<Number>(input);
        if (!value) return Quoted(input) + " is not a whole number " + range + " in decimal digits";
        input = std::to_string(*value);
        return {};
      },
      "");
}

// Every value a `Number` holds: "0..18446744073709551615".
template <typename Number>
std::string EveryValue() {
  return "0.." + std::to_string(std::numeric_limits<Number>::max());
}

// The limits any mode takes, "1..20"; the engine holds each limit to its mode's own range.
std::string AnyModesLimits() {
  int most = 1;
  for (const ModeTraits& traits : kModeTable) most = std::max(most, traits.maxLimit);
  return "1.." + std::to_string(most);
}

// A comma-separated list whose items each pass `item`, which may rewrite them. An empty item is
// refused: CLI11's own splitting would drop it, taking "4," for "4" and "," for no list at all.
CLI::Validator ListOf(CLI::Validator item) {
  return CLI::Validator(
      [item](std::string& input) -> std::string {
        std::string rewritten;
        for (std::size_t start = 0;;) {
          const std::size_t comma = input.find(',', start);
          std::string piece = input.substr(start, comma - start);
          if (piece.empty()) return Quoted(input) + " has an empty item";
          if (std::string problem = item(piece); !problem.empty()) return problem;
          rewritten += piece;
          if (comma == std::string::npos) break;
          rewritten += ',';
          start = comma + 1;
        }
        input = std::move(rewritten);
        return {};
      },
      "");
}

// An option taking a list of numbers, each checked and rewritten by `item`.
template <typename Number>
CLI::Option* AddListOption(CLI::App& app, const std::string& name, std::vector<Number>& into,
                           CLI::Validator item, const std::string& help) {
  return app
      .add_option_function<std::string>(
          name,
          [&into](const std::string& list) {
            into.clear();
            for (std::size_t start = 0; start <= list.size();) {
              const std::size_t comma = std::min(list.find(',', start), list.size());
              Number value{};
              CLI::detail::lexical_cast(list.substr(start, comma - start), value);
              into.push_back(value);
              start = comma + 1;
            }
          },
          help)
      ->transform(ListOf(std::move(item)));
}

// Whether the parts of the style not given are the window's: in the font format only.
bool TakesWindowStyle(const ToolOptions& options) {
  return !options.runTemplate && options.format == Format::Font;
}

// The option that sets each of the engine's settings.
std::string OptionFor(Setting setting) {
  static constexpr std::pair<Setting, std::string_view> kOptions[] = {
      {Setting::Mode, "--mode"},     {Setting::Scheme, "--scheme"}, {Setting::Stops, "--stops"},
      {Setting::Limits, "--limits"}, {Setting::Size, "--size"},     {Setting::Face, "--face"}};
  for (const auto& [each, option] : kOptions) {
    if (each == setting) return std::string(option);
  }
  return "an option";
}

void AddModeOptions(CLI::App& app, ToolOptions& options) {
  app.add_option("--mode", options.mode, "Colouring mode, from the list below")
      ->transform(OneOf("a mode", "modes", ModeNames()))
      ->type_name("MODE")
      ->default_str(std::string(ModeName(options.mode)));
  app.add_option("--scheme", options.scheme,
                 "Palette of the spectrum mode: 0 random, 1 dark, 2 normal, 3 light, 4 pale "
                 "(default " +
                     std::to_string(MarkupRequest{}.scheme) + ")")
      ->type_name("N")
      ->transform(DecimalNumber<int>(std::to_string(kRandomScheme) + ".." +
                                     std::to_string(kSpectrumSchemes)));
  AddStopsOption(app, options.stops, options.stopPositions, ListOf(StopWithPosition(ColorCode())),
                 "Colour stops, one per colour of the mode, 2..32 for mode gradient, between "
                 "commas: RRGGBB, #RRGGBB, RGB, #RGB or a CSS colour name such as red; in mode "
                 "gradient each may be followed by its position, as in 'red, gold 30%, blue' "
                 "(default " +
                     EachGradientMode(DefaultStopList, "; ", "; ") + ")")
      ->type_name("COLOURS");
  AddListOption(app, "--limits", options.limits, DecimalNumber<int>(AnyModesLimits()),
                "Most colours of each transition: " + EachGradientMode(LimitRange, ", ", " or ") +
                    "; mode gradient takes one per transition or one for all (default the "
                    "largest; none in mode gradient, every character its own colour)")
      ->type_name("N[,N...]");
  app.add_option("--blend", options.blend,
                 "How a gradient mixes its stops: rgb, each channel in whole steps, or oklab, "
                 "evenly bright through the OKLab colour space (default rgb)")
      ->transform(OneOf("a blend", "blends",
                        std::vector<std::pair<std::string_view, Blend>>{{"rgb", Blend::Rgb},
                                                                        {"oklab", Blend::OkLab}}))
      ->type_name("BLEND");
}

std::vector<std::pair<std::string_view, Format>> FormatNames() {
  std::vector<std::pair<std::string_view, Format>> names;
  for (const FormatInfo& info : kFormats) names.emplace_back(info.name, info.format);
  return names;
}

void AddFormatOptions(CLI::App& app, ToolOptions& options) {
  auto* format = app.add_option("--format", options.format, "Markup to write, from the list below")
                     ->transform(OneOf("a format", "formats", FormatNames()))
                     ->type_name("FORMAT")
                     ->default_str(std::string(kFormats.front().name));
  auto* pattern =
      app.add_option("--template", options.runTemplate,
                     "Write each coloured run as STR, with {hex} (RRGGBB), {r}, {g}, {b} and "
                     "{text} replaced; {{ and }} stand for braces; no style is written")
          ->type_name("STR")
          ->excludes(format);
  app.add_option("--template-escape", options.templateEscape,
                 "How a template writes {text}: none (as it is), json (for a JSON string) or "
                 "html (for HTML text and attributes) (default none)")
      ->transform(OneOf(
          "an escape", "escapes",
          std::vector<std::pair<std::string_view, TextEscape>>{
              {"none", TextEscape::None}, {"json", TextEscape::Json}, {"html", TextEscape::Html}}))
      ->type_name("HOW")
      ->needs(pattern);
  app.add_option("--separator", options.separator,
                 "Write STR between the runs of a template, not after the last (default nothing)")
      ->type_name("STR")
      ->needs(pattern);
}

// How the markup of a format is held to the text and to its reader: escaping, terminal colours
// and a byte budget.
void AddWritingOptions(CLI::App& app, ToolOptions& options) {
  app.add_flag("--escape", options.escape,
               "Keep the text from acting as markup: font writes &, < and > as &amp;, &lt; and "
               "&gt;; bbcode and legacy, which cannot escape, refuse a line holding their tags "
               "or codes; html, ansi and minimessage always escape")
      ->check(SwitchValue());
  app.add_option("--colors", options.colors,
                 "Ansi format: the colours the terminal shows, truecolor (24-bit), 256 or 16, "
                 "each colour the palette's nearest in OKLab; auto is truecolor unless writing "
                 "to a terminal whose COLORTERM is neither truecolor nor 24bit, then 256 "
                 "(default auto)")
      ->transform(OneOf(
          "a colour depth", "depths",
          std::vector<std::pair<std::string_view, ColorDepth>>{{"auto", ColorDepth::Auto},
                                                               {"truecolor", ColorDepth::TrueColor},
                                                               {"256", ColorDepth::Palette256},
                                                               {"16", ColorDepth::Palette16}}))
      ->type_name("DEPTH");
  app.add_option("--max-bytes", options.maxBytes,
                 "Fit each line's markup in N bytes, lowering the limits of a gradient as far "
                 "as needed; a line that cannot fit is refused")
      ->type_name("N")
      ->transform(DecimalNumber<std::size_t>(EveryValue<std::size_t>()));
}

// The random seed, the text, and how standard input is read.
void AddInputOptions(CLI::App& app, ToolOptions& options) {
  app.add_option("--seed", options.seed,
                 "Seed of the random generator, so that random colours repeat "
                 "(default from the clock)")
      ->type_name("N")
      ->transform(DecimalNumber<std::uint64_t>(EveryValue<std::uint64_t>()));
  app.add_option("--max-line-bytes", options.maxLineBytes,
                 "Refuse a line of more than N bytes, line end aside, and skip the rest of it "
                 "without storing it (default " +
                     std::to_string(kDefaultMaxLineBytes) + ", 1 GiB)")
      ->type_name("N")
      ->transform(DecimalNumber<std::size_t>(EveryValue<std::size_t>()));
  auto* text = app.add_option("TEXT", options.text,
                              "Text to colour; without it each line of standard input is coloured");
  app.add_flag("--across-lines", options.acrossLines,
               "Colour all of standard input as one text, characters counted over the lines, "
               "each line's markup complete on its own; a regular file is read twice, other "
               "input is held in memory, at most --max-line-bytes of it")
      ->excludes(text)
      ->excludes("--max-bytes")
      ->check(SwitchValue());
}

// "--stops #f00,#00f" unquoted reaches the tool as "--stops" alone, the shell taking the rest of
// the line for a comment: only stops that end the command line can have lost colours so.
void NoteWhereTheStopsEnd(CLI::App& app, ToolOptions& options) {
  app.callback([&app, &options] {
    const std::vector<CLI::Option*>& order = app.parse_order();
    options.stopsEndTheLine = !order.empty() && order.back() == app.get_option("--stops");
  });
}

// A second --mode or --bold is refused rather than put in place of the first, which a script
// would never see. CLI11 takes the last of a flag unless told otherwise; help and version act
// at once.
void GiveEachOptionOnce(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    if (option != app.get_help_ptr() && option != app.get_version_ptr()) {
      option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
  }
}

// Writes the help or the version that `request` asks for. They must reach their reader: a script
// would take a cut one for whole. A reader that went away ends it quietly, as it does the markup.
int WriteHelpOrVersion(const CLI::App& app, const CLI::ParseError& request, std::ostream& out,
                       std::ostream& err) {
  // Made first, so that errno after the write is the write's own.
  std::ostringstream text;
  app.exit(request, text, err);
  errno = 0;
  out << text.str() << std::flush;
  const int error = errno;
  if (out) return kExitSuccess;
  if (error != EPIPE) {
    err << kProgramName << ": cannot write standard output"
        << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
  }
  return kExitLineFailed;
}

}  // namespace

void SetupOptions(CLI::App& app, ToolOptions& options) {
  app.name(std::string(kProgramName));
  // The first line names every format, and fits 80 columns.
  app.description(
      "Colours text as HTML font, HTML/CSS, BBCode, ANSI, MiniMessage or legacy markup. Each "
      "character, or group of characters, gets its colour from a gradient or a spectrum; a "
      "template of your own can write the runs instead.");
  app.formatter(MakeHelpFormatter());
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", std::string(kProgramName) + " " + TAMRELA_VERSION,
                       "Print the version and exit");
  // Words the parser does not take are reported by LeftoverMessage, which tells an unknown
  // option from a text in several words.
  app.allow_extras();
  AddModeOptions(app, options);
  AddStyleOptions(app, options.style, options.writeSize);
  AddFormatOptions(app, options);
  AddWritingOptions(app, options);
  AddInputOptions(app, options);
  GiveEachOptionOnce(app);
  NoteWhereTheStopsEnd(app, options);
}

std::optional<int> ParseArguments(CLI::App& app, int argc, const char* const* argv,
                                  std::ostream& out, std::ostream& err) {
  std::string problem;
  try {
    app.parse(argc, argv);
    problem = LeftoverMessage(app);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return WriteHelpOrVersion(app, e, out, err);
    }
    problem = ParseErrorMessage(app, e);
  }
  if (problem.empty()) return std::nullopt;
  ReportUsageError(err, problem);
  return kExitBadUsage;
}

FontStyle StyleOf(const ToolOptions& options) {
  return StyleOf(options.style, TakesWindowStyle(options));
}

std::vector<ColorValue> StopsOf(const ToolOptions& options) {
  return options.stops.empty() ? DefaultStopsOf(options.mode) : options.stops;
}

MarkupRequest BuildRequest(const ToolOptions& options) {
  MarkupRequest request;
  request.mode = options.mode;
  if (options.scheme) {
    if (options.mode != Mode::Spectrum) {
      throw std::invalid_argument("--scheme: mode " + std::string(ModeName(options.mode)) +
                                  " has no schemes, only mode spectrum");
    }
    request.scheme = *options.scheme;
  }
  request.stops = StopsOf(options);
  request.stopPositions = options.stopPositions;
  request.limits = options.limits.empty() ? DefaultLimits(options.mode) : options.limits;
  if (options.blend != Blend::Rgb && options.mode == Mode::Spectrum) {
    throw std::invalid_argument("--blend: mode spectrum mixes no colours, only the gradient modes");
  }
  request.blend = options.blend;
  request.style = StyleOf(options);
  return request;
}

CheckedSettings CheckOptions(const ToolOptions& options) {
  try {
    return CheckSettings(BuildRequest(options));
  } catch (const InvalidSetting& e) {
    std::string message = OptionFor(e.setting()) + ": " + e.reason();
    // Stops that end the line may have lost their last colours to a # comment.
    if (e.setting() == Setting::Stops && options.stopsEndTheLine && !options.stops.empty() &&
        options.stops.size() < static_cast<std::size_t>(StopCount(options.mode))) {
      message += "; quote colours that start with #";
    }
    throw std::invalid_argument(message);
  }
}

OutputFormat CheckFormatOptions(const ToolOptions& options) {
  OutputFormat format;
  format.format = options.format;
  if (options.runTemplate) {
    try {
      format.runTemplate.emplace(*options.runTemplate,
                                 options.templateEscape.value_or(TextEscape::None),
                                 options.separator.value_or(""));
    } catch (const InvalidTemplate& e) {
      const bool separator = e.part() == InvalidTemplate::Part::Separator;
      throw std::invalid_argument((separator ? "--separator: " : "--template: ") +
                                  Printable(e.what()));
    }
  }
  if (options.escape && format.runTemplate) {
    throw std::invalid_argument("--escape: a --template writes the text as it is");
  }
  format.escapeText = options.escape;
  // Outside the font format the size is written only when asked for.
  format.writeSize = options.writeSize && (options.style.size || TakesWindowStyle(options));
  if ((options.templateEscape || options.separator) && !format.runTemplate) {
    throw std::invalid_argument(
        std::string(options.separator ? "--separator" : "--template-escape") +
        ": only a --template writes runs of its own");
  }
  if (options.colors != ColorDepth::Auto && (format.runTemplate || format.format != Format::Ansi)) {
    throw std::invalid_argument("--colors: only the ansi format has terminal colours");
  }
  static constexpr std::pair<ColorDepth, TerminalColors> kDepths[] = {
      {ColorDepth::Palette256, TerminalColors::Palette256},
      {ColorDepth::Palette16, TerminalColors::Palette16}};
  for (const auto& [depth, colors] : kDepths) {
    if (options.colors == depth) format.terminalColors = colors;
  }
  try {
    CheckFormatStyle(format, StyleOf(options));
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("--face: ") + e.what());
  }
  return format;
}

}  // namespace tamrela::cli
