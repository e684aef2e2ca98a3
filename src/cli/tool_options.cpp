#include "cli/tool_options.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <CLI/CLI.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/exit_status.h"
#include "cli/message_text.h"
#include "cli/option_names.h"
#include "cli/option_values.h"
#include "cli/presets.h"
#include "cli/stop_list.h"
#include "cli/usage.h"
#include "markup/color/color_names.h"
#include "markup/color/oklab.h"
#include "markup/coloring/palette_slots.h"
#include "markup/text/utf8.h"
#include "markup/writing/formats.h"

namespace tamrela::cli {
namespace {

// The layouts that place characters where they show, as the help names them: "columns and
// diagonal".
std::string LayoutsPlacedWhereShown() {
  std::vector<std::string_view> names;
  for (const LayoutTraits& row : kLayoutTable) {
    if (row.placing == Placing::WhereShown) names.push_back(row.name);
  }
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 == names.size() ? " and " : ", ";
    text += names[k];
  }
  return text;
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

// The stops a mode colours with when --stops is not given: the engine's defaults.
std::vector<Rgb> DefaultStopsOf(Mode mode) {
  const ModeTraits& traits = TraitsOf(mode);
  return {traits.defaultStops.begin(), traits.defaultStops.begin() + traits.stopCount};
}

std::string DefaultStopList(const ModeTraits& traits) {
  std::vector<std::string> stops;
  for (const Rgb stop : DefaultStopsOf(traits.mode)) stops.push_back(RgbToHtmlCode(stop));
  return Joined(stops) + " in mode " + std::string(traits.name);
}

// The largest limit of any mode, 20; the engine holds each limit to its mode's own range.
int AnyModesMostLimit() {
  int most = 1;
  for (const ModeTraits& traits : kModeTable) most = std::max(most, traits.maxLimit);
  return most;
}

// Whether the parts of the style not given are the window's: in the window's own format only.
bool TakesWindowStyle(const ToolOptions& options) {
  return !options.runTemplate && InfoOf(options.format).window;
}

// The terminal colours of each depth that --colors names, auto aside, which the run settles.
constexpr std::pair<ColorDepth, TerminalColors> kDepthColors[] = {
    {ColorDepth::TrueColor, TerminalColors::TrueColor},
    {ColorDepth::Palette256, TerminalColors::Palette256},
    {ColorDepth::Palette16, TerminalColors::Palette16},
    {ColorDepth::Palette8, TerminalColors::Palette8}};
static_assert(std::size(kDepthColors) + 1 == static_cast<std::size_t>(ColorDepth::Count) &&
                  std::size(kDepthColors) == static_cast<std::size_t>(TerminalColors::Count),
              "every depth but auto names a terminal depth of its own");

// The option that sets each of the engine's settings.
std::string OptionFor(Setting setting) {
  static constexpr std::pair<Setting, std::string_view> kOptions[] = {
      {Setting::Mode, "--mode"},           {Setting::Scheme, "--scheme"},
      {Setting::Stops, "--stops"},         {Setting::Limits, "--limits"},
      {Setting::Size, "--size"},           {Setting::Face, "--face"},
      {Setting::Blend, "--blend"},         {Setting::Hue, "--hue"},
      {Setting::Lightness, "--lightness"}, {Setting::Contrast, "--min-contrast"}};
  for (const auto& [each, option] : kOptions) {
    if (each == setting) return std::string(option);
  }
  return "an option";
}

// The option that sets each part of the output format.
std::string OptionFor(OutputSetting setting) {
  switch (setting) {
    case OutputSetting::Format:
      return "--format";
    case OutputSetting::Escape:
      return "--escape";
    case OutputSetting::Colors:
      return "--colors";
    case OutputSetting::Face:
      return "--face";
  }
  return "an option";
}

// --stops, and --preset in its place. Both read the user's presets only when a name needs them.
void AddStopOptions(CLI::App& app, ToolOptions& options) {
  auto book = std::make_shared<PresetBook>();
  options.presetBook = book;
  auto* stops =
      AddStopsOption(app, "--stops", options.stops, options.stopPositions, PresetOrList(book),
                     "Colour stops, one per colour of the mode, 2..32 for mode gradient, between "
                     "commas: RRGGBB, #RRGGBB, RGB, #RGB, a CSS colour name such as red, or rgb(), "
                     "rgba(), hsl() or hsla() as CSS writes them; in mode gradient each may be "
                     "followed by its position, as in 'red, gold 30%, blue', or by two for a "
                     "band of solid colour, as in 'red 0% 50%, blue 50% 100%'; or a preset's name "
                     "(default " +
                         EachGradientMode(DefaultStopList, "; ", "; ") + ")")
          ->type_name("COLOURS");
  AddStopsOption(app, "--preset", options.stops, options.stopPositions, PresetName(book),
                 "The stops of a named gradient or flag, built in or of your own, as "
                 "--list-presets shows them")
      ->type_name("NAME")
      ->excludes(stops);
  app.add_flag("--list-presets")->description("Print the presets' names and stops, and exit");
}

// Every colour at one lightness, and every colour brought to a contrast against its page.
void AddLightnessOptions(CLI::App& app, ToolOptions& options) {
  const auto lightness = [&options](const std::string& checked) {
    options.lightnessOfStops = checked == "auto";
    if (!options.lightnessOfStops) options.lightness = std::stod(checked);
  };
  app.add_option_function<std::string>(
         "--lightness", lightness,
         "Write every colour at OKLCh lightness L, 0 black..1 white, its hue kept and its chroma "
         "as far as sRGB allows, so that --blend oklch --hue longer turns a bright rainbow at "
         "0.8; auto is the stops' average lightness (default each colour its own)")
      ->transform(RealNumber(0, 1, "auto"))
      ->type_name("L");
  AddColorOption(app, "--background", options.background,
                 "The colour of the page the markup is shown on, as a stop of --stops is "
                 "written, for --min-contrast")
      ->type_name("COLOUR");
  app.add_option("--min-contrast", options.minContrast,
                 "Bring every colour written to at least this WCAG 2 contrast against "
                 "--background, 1..21 (4.5 for text, 3 for large text), by moving its OKLCh "
                 "lightness the least that reaches it, hue kept; a colour that reads is left as "
                 "it is")
      ->transform(RealNumber(kLeastContrast, kMostContrast))
      ->type_name("RATIO");
}

// A number as short as it reads back: 5, 0.5, 86400.
std::string NumberText(double number) {
  std::array<char, 32> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc{} ? std::string(digits.data(), end) : std::to_string(number);
}

// --animate's time: a number of seconds more than 0.
CLI::Validator AnimateSeconds() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        double seconds = 0;
        const char* end = input.data() + input.size();
        const auto [stop, error] = std::from_chars(input.data(), end, seconds);
        if (error != std::errc{} || stop != end || !std::isfinite(seconds)) {
          return Quoted(input) + " is not a number of seconds";
        }
        if (seconds <= 0) return "the time must be more than 0 seconds, not " + input;
        if (seconds > kMostAnimateSeconds) {
          return input + " seconds is more than the most, " + NumberText(kMostAnimateSeconds);
        }
        return {};
      },
      "");
}

void AddModeOptions(CLI::App& app, ToolOptions& options) {
  app.add_option("--mode", options.mode, "Colouring mode, from the list below")
      ->transform(OneOf(kModeNames))
      ->type_name("MODE")
      ->default_str(std::string(ModeName(options.mode)));
  app.add_option("--scheme", options.scheme,
                 "Palette of the spectrum mode: 0 random, 1 dark, 2 normal, 3 light, 4 pale "
                 "(default " +
                     std::to_string(MarkupRequest{}.scheme) + ")")
      ->type_name("N")
      ->transform(Decimal<int>(kRandomScheme, kSpectrumSchemes));
  AddStopOptions(app, options);
  AddNumberListOption(
      app, "--limits", options.limits, 1, AnyModesMostLimit(),
      "Most colours of each transition: " + EachGradientMode(LimitRange, ", ", " or ") +
          "; mode gradient takes one per transition or one for all (default the "
          "largest; none in mode gradient, every character its own colour)")
      ->type_name("N[,N...]");
  app.add_option("--blend", options.blend,
                 "How a gradient mixes its stops: " + HelpList(kBlendNames, true) + " (default " +
                     std::string(NameOf(kBlendNames, options.blend)) + ")")
      ->transform(OneOf(kBlendNames))
      ->type_name("BLEND");
  app.add_option("--hue", options.hue,
                 "Which way " + HueBlendNames() +
                     " turn round the hue circle: " + HelpList(kHueNames, true) + " (default " +
                     std::string(NameOf(kHueNames, options.hue)) + ")")
      ->transform(OneOf(kHueNames))
      ->type_name("WAY");
  AddLightnessOptions(app, options);
  app.add_flag("--skip-spaces", options.skipSpaces,
               "White space takes no step of the colours and no colour of its own: it joins "
               "the run before it, as web gradient generators offer")
      ->check(SwitchValue());
  app.add_option("--frames", options.frames,
                 "Write each line N times (1.." + std::to_string(kMostFrames) +
                     "), one a line, the gradient closed into a loop (its last stop blending "
                     "back into the first) and moved on by the same number of characters each "
                     "frame, the frame after the last being the first; the gradient mode only")
      ->type_name("N")
      ->transform(Decimal<std::size_t>(1, kMostFrames));
  app.add_option("--frame-style", options.frameStyle,
                 "Which way --frames moves the gradient: " + HelpList(kFrameStyleNames) +
                     " (default " + std::string(NameOf(kFrameStyleNames, options.frameStyle)) + ")")
      ->transform(OneOf(kFrameStyleNames))
      ->type_name("STYLE");
  auto* animate =
      app.add_option(
             "--animate", options.animateSeconds,
             "On a terminal, redraw the text in place for SECONDS (more than 0, at most " +
                 NumberText(kMostAnimateSeconds) + "; default " +
                 NumberText(kDefaultAnimateSeconds) +
                 ") or until interrupted, the gradient moving round its loop, then leave "
                 "it written once as it is without --animate; into a pipe or a file it "
                 "is written once; the ansi format (the default with it) and the gradient mode "
                 "only")
          ->type_name("[SECONDS]")
          ->expected(0, 1)
          ->transform(AnimateSeconds());
  app.add_option("--speed", options.animateSpeed,
                 "How fast --animate moves the colours, in characters a second (" +
                     NumberText(kLeastAnimateSpeed) + ".." + NumberText(kMostAnimateSpeed) +
                     ", default " + NumberText(kDefaultAnimateSpeed) + ")")
      ->type_name("CHARS")
      ->transform(RealNumber(kLeastAnimateSpeed, kMostAnimateSpeed))
      ->needs(animate);
  app.add_option("--frames-as", options.framesAs,
                 "How --frames writes a line's frames: " + HelpList(kFrameOutputNames) +
                     " (default " + std::string(NameOf(kFrameOutputNames, options.framesAs)) +
                     "); an animation needs --frames")
      ->transform(OneOf(kFrameOutputNames))
      ->type_name("OUTPUT");
  app.add_option("--frame-interval", options.frameInterval,
                 "The milliseconds each frame of an animation shows, its change-interval (1.." +
                     std::to_string(kMostFrameInterval) + ", default " +
                     std::to_string(kDefaultFrameInterval) + ")")
      ->type_name("MS")
      ->transform(Decimal<std::size_t>(1, kMostFrameInterval));
  app.add_option("--animation-name", options.animationName,
                 "The name of the first line's animation (default " +
                     std::string(kDefaultAnimationName) + ", at most " +
                     std::to_string(kMostAnimationNameCharacters) +
                     " characters), each later line's NAME-N, N the line's number counted "
                     "through every --input in turn; quoted in the YAML where it must be")
      ->type_name("NAME");
}

void AddFormatOptions(CLI::App& app, ToolOptions& options) {
  auto* format = app.add_option("--format", options.format, "Markup to write, from the list below")
                     ->transform(OneOf(kFormatNames))
                     ->type_name("FORMAT")
                     ->default_str(std::string(kFormats.front().name));
  auto* pattern =
      app.add_option("--template", options.runTemplate,
                     "Write each coloured run as STR, with {hex} (RRGGBB), {r}, {g}, {b} and "
                     "{text} replaced; {{ and }} stand for braces; no style is written")
          ->type_name("STR")
          ->excludes(format);
  app.add_option("--template-escape", options.templateEscape,
                 "How a template writes {text}: " + HelpList(kEscapeNames) + " (default " +
                     std::string(NameOf(kEscapeNames, TextEscape::None)) + ")")
      ->transform(OneOf(kEscapeNames))
      ->type_name("HOW")
      ->needs(pattern);
  app.add_option("--separator", options.separator,
                 "Write STR between the runs of a template, not after the last (default nothing)")
      ->type_name("STR")
      ->needs(pattern);
}

// What --escape does in each format, as their rows say: "font writes ...; bbcode and legacy,
// which cannot escape, refuse a line holding their tags or codes; html and ansi always escape".
std::string EscapeHelp() {
  std::vector<std::string> onRequest;
  std::vector<std::string> never;
  std::vector<std::string> always;
  for (const FormatInfo& info : kFormats) {
    switch (EscapingOf(info.format)) {
      case TextEscaping::OnRequest:
        onRequest.push_back(std::string(info.name) + " " + std::string(info.escapeNote));
        break;
      case TextEscaping::Never:
        never.emplace_back(info.name);
        break;
      case TextEscaping::Always:
        always.emplace_back(info.name);
        break;
    }
  }
  std::string help = "Keep the text from acting as markup: ";
  for (const std::string& each : onRequest) help += each + "; ";
  if (!never.empty()) {
    help += SpokenAll(never) + ", which cannot escape, refuse a line holding their tags or codes; ";
  }
  return help + SpokenAll(always) + " always escape";
}

// `text` with its first letter in capitals, as a sentence starts.
std::string Capitalized(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  return text;
}

// What --colors does in the formats that take a choice, as their rows say: the terminal's
// depths, then the game's sixteen in the formats of its codes that write 24-bit colour besides.
std::string ColorsHelp(ColorDepth shown) {
  std::vector<std::string> game;
  for (const FormatInfo& info : kFormats) {
    if (info.sixteenColors != nullptr && TakesColors(info, TerminalColors::TrueColor)) {
      game.emplace_back(info.name);
    }
  }
  return Capitalized(TerminalFormatNames()) + " format: the colours the terminal shows, " +
         HelpList(kDepthNames) +
         ", each colour the palette's nearest in OKLab; auto is truecolor unless writing to a "
         "terminal whose COLORTERM is neither truecolor nor 24bit, then 256; in " +
         SpokenAll(game) +
         ", 16 writes the game's sixteen colour codes, &0-&f or \u00A7"
         "0-\u00A7f, each colour the nearest in OKLab, and truecolor or auto their hex codes "
         "(default " +
         std::string(NameOf(kDepthNames, shown)) + ")";
}

// How the markup of a format is held to the text and to its reader: escaping, colours and a
// byte budget.
void AddWritingOptions(CLI::App& app, ToolOptions& options) {
  app.add_flag("--escape", options.escape, EscapeHelp())->check(SwitchValue());
  app.add_option("--colors", options.colors, ColorsHelp(options.colors))
      ->transform(OneOf(kDepthNames))
      ->type_name("DEPTH");
  auto* maxBytes =
      app.add_option("--max-bytes", options.maxBytes,
                     "Fit each line's markup in N bytes, lowering the limits of a gradient as far "
                     "as needed; a line that cannot fit is refused; the same as --max-length N "
                     "--unit bytes")
          ->type_name("N")
          ->transform(Decimal<std::size_t>());
  app.add_option("--max-length", options.maxLength,
                 "Fit each line's markup in N of --unit, as --max-bytes fits it in bytes "
                 "(default the --for destination's limit)")
      ->type_name("N")
      ->transform(Decimal<std::size_t>(1))
      ->excludes(maxBytes);
  app.add_option("--unit", options.unit,
                 "What --max-length counts: " + HelpList(kUnitNames) +
                     " (default the --for destination's, or bytes)")
      ->transform(OneOf(kUnitNames))
      ->type_name("UNIT")
      ->excludes(maxBytes);
}

// --for and --list-destinations.
void AddDestinationOptions(CLI::App& app, ToolOptions& options) {
  app.add_option("--for", options.destination,
                 "Write for a destination, as --list-destinations shows them: its format, "
                 "colours and length limit, what goes around the markup and its escaping; "
                 "--format, --template, --colors, --max-length and --unit override its choices")
      ->transform(OneOf(kDestinationNames))
      ->type_name("NAME");
  app.add_flag("--list-destinations")
      ->description("Print each destination with its format, unit and limit, and exit");
}

// The random seed, the text, and how standard input is read.
void AddInputOptions(CLI::App& app, ToolOptions& options) {
  app.add_option("--seed", options.seed,
                 "Seed of the random generator, so that random colours repeat "
                 "(default from the clock)")
      ->type_name("N")
      ->transform(Decimal<std::uint64_t>());
  app.add_option("--max-line-bytes", options.maxLineBytes,
                 "Refuse a line of more than N bytes, line end aside, and skip the rest of it "
                 "without storing it (default " +
                     std::to_string(kDefaultMaxLineBytes) + ", 1 GiB)")
      ->type_name("N")
      ->transform(Decimal<std::size_t>());
  auto* text = app.add_option("TEXT", options.text,
                              "Text to colour; without it each line of standard input is coloured");
  // Each --input takes one file, however many are named; a word after it is the TEXT.
  app.add_option("-i,--input", options.inputs,
                 "Read the lines of FILE, as standard input's are read, in place of standard "
                 "input; given again, each file in turn; - is standard input")
      ->type_name("FILE")
      ->allow_extra_args(false)
      ->excludes(text);
  app.add_flag("--across-lines", options.acrossLines,
               "Colour all of standard input, or of the --input files in turn, as one text, "
               "characters counted over the lines, "
               "each line's markup complete on its own; a regular file is read twice, other "
               "input is held in memory, at most --max-line-bytes of it")
      ->excludes(text)
      ->excludes("--max-bytes")
      ->excludes("--skip-spaces")
      ->excludes("--max-length")
      ->excludes("--for")
      ->check(SwitchValue());
  app.add_option(
         "--layout", options.layout,
         "How --across-lines lays its colours over the block: " + HelpList(kLayoutNames, true) +
             "; in " + LayoutsPlacedWhereShown() + " blank lines take no colour (default " +
             std::string(NameOf(kLayoutNames, options.layout)) + ")")
      ->transform(OneOf(kLayoutNames))
      ->type_name("LAYOUT")
      ->needs("--across-lines");
}

// "auto", or the name of a format, in any letter case.
constexpr std::string_view kAnyFormat = "auto";

CLI::Validator FromName() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        if (LowerCase(input) == kAnyFormat || FindName(kFormatNames, input)) return {};
        return Quoted(input) + " is not a format; formats: " + std::string(kAnyFormat) + ", " +
               NameList(kFormatNames);
      },
      "");
}

// The stops --print-stops may print: as many as the gradient mode takes.
int FewestStops() {
  return TraitsOf(Mode::Gradient).fewestStops;
}
int MostStops() {
  return TraitsOf(Mode::Gradient).mostStops;
}

// --from and what is made of the markup it reads.
void AddReadingOptions(CLI::App& app, ToolOptions& options) {
  auto* from =
      app.add_option_function<std::string>(
             "--from",
             [&options](const std::string& name) {
               if (LowerCase(name) == kAnyFormat) {
                 options.from.emplace(std::nullopt);
               } else {
                 options.from.emplace(FindName(kFormatNames, name));
               }
             },
             "Read each input line as markup in FORMAT, from the list below, or in auto, "
             "whichever format each line is in; unknown or broken markup stays text. The text "
             "is coloured anew unless --keep-colors, --strip or --print-stops says otherwise")
          ->check(FromName())
          ->type_name("FORMAT|auto");
  auto* keep = app.add_flag("--keep-colors", options.keepColors,
                            "With --from: write the input's own colours and style in --format")
                   ->check(SwitchValue())
                   ->needs(from);
  auto* strip = app.add_flag("--strip", options.strip, "With --from: write the input's text alone")
                    ->check(SwitchValue())
                    ->needs(from)
                    ->excludes(keep);
  app.add_option("--print-stops", options.printStops,
                 "With --from: print at most N stops (2..32), as --stops takes them, whose "
                 "gradient gives each line's colours back within 0.02 in OKLab where N stops can")
      ->type_name("N")
      ->transform(Decimal<int>(FewestStops(), MostStops()))
      ->check(CLI::Validator(
          [](std::string& input) -> std::string {
            const int stops = std::stoi(input);
            if (stops >= FewestStops() && stops <= MostStops()) return {};
            return input + " is out of range " + std::to_string(FewestStops()) + ".." +
                   std::to_string(MostStops());
          },
          ""))
      ->needs(from)
      ->excludes(keep)
      ->excludes(strip);
}

// "--stops #f00,#00f" unquoted reaches the tool as "--stops" alone, the shell taking the rest of
// the line for a comment: only stops that end the command line can have lost colours so. And
// --list-presets, which the run takes in place of colouring.
void NoteWhereTheStopsEnd(CLI::App& app, ToolOptions& options) {
  app.callback([&app, &options] {
    options.listPresets = app.get_option("--list-presets")->count() > 0;
    options.listDestinations = app.get_option("--list-destinations")->count() > 0;
    const bool formatGiven =
        app.get_option("--format")->count() + app.get_option("--template")->count() > 0;
    ApplyDestination(options, formatGiven, app.get_option("--colors")->count() > 0);
    // --animate draws on a terminal: the terminal's format unless another is given.
    if (options.animateSeconds && !formatGiven && !options.destination) {
      for (const FormatInfo& row : kFormats) {
        if (row.terminalColors) options.format = row.format;
      }
    }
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
    // --input names one file each time it is given.
    if (option->check_lname("input")) option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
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

// Whether a word reads as a number, signed or not, as --animate's time would be written.
bool LooksLikeANumber(std::string_view word) {
  if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
  if (!word.empty() && word.front() == '.') word.remove_prefix(1);
  return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

// The arguments with a number after --animate joined to it as its time, and --animate with no
// number after it given the default time, so that "--animate Hello" animates the text Hello for the
// default time: CLI11 would take any word after it for the time. Nothing after "--" changes.
std::vector<std::string> WithAnimateTimeJoined(int argc, const char* const* argv) {
  std::vector<std::string> words(argv, argv + argc);
  std::vector<std::string> joined;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k] == "--") {
      joined.insert(joined.end(), words.begin() + static_cast<std::ptrdiff_t>(k), words.end());
      break;
    }
    if (k == 0 || words[k] != "--animate") {
      joined.push_back(words[k]);
      continue;
    }
    const bool timed = k + 1 < words.size() && LooksLikeANumber(words[k + 1]);
    joined.push_back("--animate=" + (timed ? words[k + 1] : NumberText(kDefaultAnimateSeconds)));
    if (timed) ++k;
  }
  return joined;
}

}  // namespace

void SetupOptions(CLI::App& app, ToolOptions& options) {
  app.name(std::string(kProgramName));
  // The first line fits 80 columns; the formats are listed below it, from their table.
  app.description(
      "Colours text as markup in one of the formats below, or for a place (--for). Each "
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
  AddDestinationOptions(app, options);
  AddInputOptions(app, options);
  AddReadingOptions(app, options);
  GiveEachOptionOnce(app);
  NoteWhereTheStopsEnd(app, options);
}

std::optional<int> ParseArguments(CLI::App& app, int argc, const char* const* argv,
                                  std::ostream& out, std::ostream& err) {
  std::string problem;
  try {
    const std::vector<std::string> words = WithAnimateTimeJoined(argc, argv);
    std::vector<const char*> joined;
    for (const std::string& word : words) joined.push_back(word.c_str());
    app.parse(static_cast<int>(joined.size()), joined.data());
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

std::optional<LengthBudget> LengthBudgetOf(const ToolOptions& options) {
  const DestinationInfo* destination =
      options.destination ? &InfoOf(*options.destination) : nullptr;
  // A budget measures the markup before a destination's escaping, which lengthens it.
  if (destination != nullptr && destination->escape != nullptr &&
      (options.maxBytes || options.maxLength)) {
    throw std::invalid_argument(std::string(options.maxBytes ? "--max-bytes: " : "--max-length: ") +
                                std::string(destination->name) +
                                " escapes its markup after it is measured; it takes no length");
  }
  if (options.maxBytes) {
    return LengthBudget{*options.maxBytes, LengthUnit::Bytes,
                        "--max-bytes " + std::to_string(*options.maxBytes)};
  }
  if (options.maxLength) {
    if (*options.maxLength == 0) {
      throw std::invalid_argument("--max-length: the length must be a positive number, not 0");
    }
    const LengthUnit unit = options.unit.value_or(
        destination != nullptr && destination->limit != 0 ? destination->unit : LengthUnit::Bytes);
    return LengthBudget{*options.maxLength, unit,
                        "--max-length " + std::to_string(*options.maxLength)};
  }
  if (destination == nullptr || destination->limit == 0) {
    if (options.unit) {
      throw std::invalid_argument(
          "--unit: a unit needs a length to count, from --max-length or a --for destination "
          "with a limit");
    }
    return std::nullopt;
  }
  return LengthBudget{destination->limit, options.unit.value_or(destination->unit),
                      std::string(destination->name) + "'s " + std::to_string(destination->limit)};
}

void ApplyDestination(ToolOptions& options, bool formatGiven, bool colorsGiven) {
  if (!options.destination) return;
  const DestinationInfo& destination = InfoOf(*options.destination);
  if (formatGiven) return;  // the colours are the destination format's
  options.format = destination.format;
  if (!colorsGiven && destination.colors) {
    for (const auto& [depth, colors] : kDepthColors) {
      if (colors == *destination.colors) options.colors = depth;
    }
  }
}

TerminalColors TerminalColorsOf(ColorDepth depth) {
  for (const auto& [each, colors] : kDepthColors) {
    if (each == depth) return colors;
  }
  throw std::invalid_argument("--colors: auto is settled before the run");
}

FontStyle StyleOf(const ToolOptions& options) {
  return StyleOf(options.style, TakesWindowStyle(options));
}

std::vector<Rgb> StopsOf(const ToolOptions& options) {
  return options.stops.empty() ? DefaultStopsOf(options.mode) : options.stops;
}

// The page a destination's markup is read on: its backdrop, and a translucent one (the game's
// chat over the world) laid over a middle grey, the world behind it being anything.
Rgb PageOf(const Backdrop& backdrop) {
  const auto over = [&backdrop](std::uint8_t channel) {
    const int mixed =
        (channel * backdrop.opacityPercent + 0x80 * (100 - backdrop.opacityPercent) + 50) / 100;
    return static_cast<std::uint8_t>(mixed);
  };
  return {over(backdrop.color.red), over(backdrop.color.green), over(backdrop.color.blue)};
}

std::optional<ContrastFloor> ContrastFloorOf(const ToolOptions& options) {
  if (!options.minContrast) return std::nullopt;
  std::optional<Rgb> page = options.background;
  if (!page && options.destination) page = PageOf(InfoOf(*options.destination).background);
  if (!page) {
    throw std::invalid_argument(
        "--min-contrast: name the page's colour with --background COLOUR, or a place with --for");
  }
  return ContrastFloor{*page, *options.minContrast};
}

// Whether the stops hold a band: two neighbours of one colour, both placed, as a colour with two
// places gives them.
bool HoldsABand(const ToolOptions& options) {
  const auto& at = options.stopPositions;
  for (std::size_t k = 0; k + 1 < options.stops.size() && k + 1 < at.size(); ++k) {
    if (options.stops[k] == options.stops[k + 1] && at[k] && at[k + 1]) return true;
  }
  return false;
}

// The stops' average OKLCh lightness, for --lightness auto.
double AverageLightness(const std::vector<Rgb>& stops) {
  double sum = 0;
  for (const Rgb& stop : stops) sum += ToOkLab(stop).lightness;
  return stops.empty() ? 0 : sum / static_cast<double>(stops.size());
}

MarkupRequest BuildRequest(const ToolOptions& options) {
  MarkupRequest request;
  request.mode = options.mode;
  if (options.scheme) {
    request.scheme = *options.scheme;
    request.schemeGiven = true;
  }
  const std::vector<Rgb> stops = StopsOf(options);
  request.stops.assign(stops.begin(), stops.end());
  request.stopPositions = options.stopPositions;
  request.limits = options.limits.empty() ? DefaultLimits(options.mode) : options.limits;
  request.blend = options.blend;
  request.hue = options.hue;
  request.skipSpaces = options.skipSpaces;
  request.style = StyleOf(options);
  request.lightness = options.lightnessOfStops ? AverageLightness(stops) : options.lightness;
  request.contrast = ContrastFloorOf(options);
  return request;
}

namespace {

// --animate draws the ansi format's colours moving round the gradient's loop on a terminal.
void CheckAnimateOptions(const ToolOptions& options) {
  const auto refuse = [](const std::string& why) {
    throw std::invalid_argument("--animate: " + why);
  };
  if (!TraitsOf(options.mode).placesStops) {
    refuse("mode " + std::string(ModeName(options.mode)) +
           " cannot move round a loop; the gradient mode can");
  }
  // The formats whose colours a terminal draws: ansi.
  std::vector<std::string> drawn;
  for (const FormatInfo& row : kFormats) {
    if (row.terminalColors) drawn.emplace_back(row.name);
  }
  const std::string give = "; give --format " + Spoken(drawn);
  if (options.runTemplate) refuse("a terminal draws its own colours, not a --template" + give);
  if (!InfoOf(options.format).terminalColors) {
    refuse("a terminal draws its own colours, not the " + std::string(InfoOf(options.format).name) +
           " format's" + give);
  }
  if (options.frames) refuse("--frames writes the frames as lines; give one or the other");
  if (options.from) refuse("--from reads markup; the moving colours are the gradient's own");
  if (options.destination) refuse("--for is for markup that goes elsewhere, not to a terminal");
}

}  // namespace

CheckedSettings CheckOptions(const ToolOptions& options) {
  if (options.lightnessOfStops && TraitsOf(options.mode).stopCount == 0) {
    throw std::invalid_argument("--lightness: auto is the stops' lightness, and mode " +
                                std::string(ModeName(options.mode)) + " has no stops");
  }
  if (options.frames && (*options.frames == 0 || *options.frames > kMostFrames)) {
    throw std::invalid_argument("--frames: " + std::to_string(*options.frames) +
                                " is out of range 1.." + std::to_string(kMostFrames));
  }
  if (options.frames && (options.acrossLines || options.from)) {
    throw std::invalid_argument(std::string("--frames and ") +
                                (options.acrossLines ? "--across-lines" : "--from") +
                                " cannot be given together");
  }
  if (options.animateSeconds) CheckAnimateOptions(options);
  // A destination that joins lines into one value would join the frames of a line with each
  // other and with the next line's.
  if (options.frames && options.destination && !InfoOf(*options.destination).join.empty()) {
    throw std::invalid_argument("--frames and --for " +
                                std::string(InfoOf(*options.destination).name) +
                                " cannot be given together: it joins lines into one value");
  }
  if (options.frames && !TraitsOf(options.mode).placesStops) {
    throw std::invalid_argument("--frames: mode " + std::string(ModeName(options.mode)) +
                                " cannot move round a loop; the gradient mode can");
  }
  const MarkupRequest request = BuildRequest(options);
  try {
    return CheckSettings(request);
  } catch (const InvalidSetting& e) {
    std::string message = OptionFor(e.setting()) + ": " + e.reason();
    // Stops that end the line may have lost their last colours to a # comment.
    if (e.setting() == Setting::Stops && options.stopsEndTheLine && !options.stops.empty() &&
        options.stops.size() < static_cast<std::size_t>(TraitsOf(options.mode).fewestStops)) {
      message += "; quote colours that start with #";
    }
    if (e.setting() == Setting::Stops && HoldsABand(options) &&
        options.stops.size() > static_cast<std::size_t>(TraitsOf(options.mode).mostStops)) {
      message += "; a colour with two places counts as two";
    }
    throw std::invalid_argument(message);
  }
}

std::optional<FrameWriting> CheckFrameOutput(const ToolOptions& options) {
  const FrameOutputTraits& output = FrameOutputOf(options.framesAs);
  if (!Animates(options.framesAs)) {
    if (options.frameInterval || options.animationName) {
      std::vector<std::string> animating;
      for (const FrameOutputTraits& row : kFrameOutputs) {
        if (Animates(row.output)) animating.push_back("--frames-as " + std::string(row.name));
      }
      throw std::invalid_argument(
          std::string(options.frameInterval ? "--frame-interval" : "--animation-name") +
          " times or names an animation, which only " + Spoken(animating) + " writes");
    }
    return std::nullopt;
  }
  const std::string asName = "--frames-as " + std::string(output.name);
  if (!options.frames) {
    throw std::invalid_argument(asName + " needs --frames N, the frames of each animation");
  }
  const std::size_t interval = options.frameInterval.value_or(kDefaultFrameInterval);
  if (interval == 0 || interval > kMostFrameInterval) {
    throw std::invalid_argument("--frame-interval: " + std::to_string(interval) +
                                " is out of range 1.." + std::to_string(kMostFrameInterval) +
                                " milliseconds");
  }
  const std::string name = options.animationName.value_or(std::string(kDefaultAnimationName));
  if (name.empty()) throw std::invalid_argument("--animation-name: the name is empty");
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size(); ++characters) {
    const CodePointAt c = ReadCodePoint(name, at);
    if (c.value < 0) {
      throw std::invalid_argument("--animation-name: the name is not valid UTF-8 at byte offset " +
                                  std::to_string(at));
    }
    at = c.end;
  }
  if (characters > kMostAnimationNameCharacters) {
    throw std::invalid_argument("--animation-name: the name has " + std::to_string(characters) +
                                " characters, at most " +
                                std::to_string(kMostAnimationNameCharacters));
  }
  return FrameWriting{&output, name, interval};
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
  format.escapeText = options.escape;
  // Outside the window's format the size is written only when asked for.
  format.writeSize = options.writeSize && (options.style.size || TakesWindowStyle(options));
  if (options.colors != ColorDepth::Auto) format.terminalColors = TerminalColorsOf(options.colors);
  format.contrast = ContrastFloorOf(options);
  // A format without tags for a line through or under the text refuses them, as a template
  // does; bold and italic it takes and leaves out, as a template does.
  for (const StylePartInfo& part : kStyleParts) {
    if (options.runTemplate || part.inWindow || !options.style[part.part].value_or(false) ||
        ShowsStylePart(options.format, part.part)) {
      continue;
    }
    const std::string name(part.name);
    throw std::invalid_argument("--" + name + ": " + std::string(InfoOf(options.format).name) +
                                " writes no style, so it has no " + name);
  }
  try {
    CheckOutputFormat(format, StyleOf(options));
  } catch (const InvalidOutput& e) {
    // The engine's words for a template are the command line's, but for its option's name.
    const bool escape = e.setting() == OutputSetting::Escape;
    // A destination's format is one the user may not have named: the refusal says whose it is.
    std::string whose;
    if (options.destination && !options.runTemplate &&
        options.format == InfoOf(*options.destination).format) {
      whose = " (--for " + std::string(InfoOf(*options.destination).name) + " writes " +
              std::string(InfoOf(options.format).name) + ")";
    }
    throw std::invalid_argument(OptionFor(e.setting()) + ": " +
                                (escape ? "a --template writes the text as it is" : e.what()) +
                                whose);
  }
  return format;
}

}  // namespace tamrela::cli
