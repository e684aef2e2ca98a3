#include "cli/markup_tool.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <istream>
#include <limits>
#include <map>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace tamrela::cli {
namespace {

constexpr const char* kProgramName = "tamrela-markup";
constexpr int kDefaultScheme = 2;
constexpr int kLastScheme = 4;

const std::map<std::string, Mode>& ModesByName() {
  static const std::map<std::string, Mode> modes{{"spectrum", Mode::Spectrum},
                                                 {"2", Mode::TwoColor},
                                                 {"3", Mode::ThreeColor},
                                                 {"4", Mode::FourColor}};
  return modes;
}

std::string ModeName(Mode mode) {
  for (const auto& [name, value] : ModesByName()) {
    if (value == mode) return name;
  }
  return std::to_string(static_cast<int>(mode));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns a colour code RRGGBB, with or without "#", into the colour value it names (red in the
// low byte). CLI11 then reads the value back as the option's integer.
CLI::Validator ColorCode() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        std::string_view code = input;
        if (!code.empty() && code.front() == '#') code.remove_prefix(1);
        int channels[3] = {};
        bool valid = code.size() == 6;
        for (std::size_t i = 0; valid && i < code.size(); i += 2) {
          const int high = HexDigit(code[i]);
          const int low = HexDigit(code[i + 1]);
          valid = high >= 0 && low >= 0;
          channels[i / 2] = high * 16 + low;
        }
        if (!valid) return "'" + input + "' is not a colour code RRGGBB";
        input = std::to_string(RgbColor(static_cast<std::uint8_t>(channels[0]),
                                        static_cast<std::uint8_t>(channels[1]),
                                        static_cast<std::uint8_t>(channels[2])));
        return {};
      },
      "");
}

// Refuses a face the engine would refuse, with the engine's own reason.
CLI::Validator FaceName() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        FontStyle style;
        style.face = input;
        try {
          CheckFontStyle(style);
        } catch (const std::invalid_argument& e) {
          return e.what();
        }
        return {};
      },
      "");
}

// Reads a seed in decimal only: CLI11 alone would take "010" as octal and let "-1" or a
// number past 64 bits wrap around.
CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        std::uint64_t seed = 0;
        const char* end = input.data() + input.size();
        const auto [stop, error] = std::from_chars(input.data(), end, seed);
        if (input.empty() || error != std::errc{} || stop != end) {
          return "'" + input + "' is not a whole number 0.." +
                 std::to_string(std::numeric_limits<std::uint64_t>::max());
        }
        input = std::to_string(seed);
        return {};
      },
      "");
}

std::string CountOf(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

enum class LineOutcome { Done, Refused, BadSettings };

// Writes the markup for request.text and a line end. A text the engine refuses gets an empty
// line instead, so that output lines stay beside their input lines, and a message on `err`.
LineOutcome TransformText(const MarkupRequest& request, const std::string& where,
                          RandomSource& random, std::ostream& out, std::ostream& err) {
  if (request.text.empty()) {
    out << '\n';
    return LineOutcome::Done;
  }
  try {
    out << MakeMarkup(request, random) << '\n';
    return LineOutcome::Done;
  } catch (const TextTooShort& e) {
    err << kProgramName << ": " << where << "text has "
        << CountOf(CountCharacters(request.text), "character") << ", mode "
        << ModeName(request.mode) << " needs at least " << e.minimum() << '\n';
  } catch (const InvalidText& e) {
    err << kProgramName << ": " << where << "text is not valid UTF-8 at byte offset "
        << e.byteOffset() << '\n';
  } catch (const std::bad_alloc&) {
    // The markup of a huge line may not fit beside the line itself; the lines after it may.
    err << kProgramName << ": " << where << "text is too long to colour in the memory left\n";
  } catch (const std::invalid_argument& e) {
    // BuildRequest checks every setting, so this is a setting it let through.
    err << kProgramName << ": " << e.what() << '\n';
    return LineOutcome::BadSettings;
  }
  out << '\n';
  return LineOutcome::Refused;
}

}  // namespace

void SetupOptions(CLI::App& app, ToolOptions& options) {
  app.name(kProgramName);
  app.description(
      "Colours TEXT, or each line of standard input, with HTML font elements and prints the "
      "markup, one line per input line.");
  app.set_version_flag("--version", std::string(kProgramName) + " " + TAMRELA_VERSION);
  app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
    return std::string(kProgramName) + ": " + CLI::FailureMessage::simple(failed, e);
  });

  app.add_option_function<std::string>(
         "--mode", [&options](const std::string& name) { options.mode = ModesByName().at(name); },
         "Colouring mode: the spectrum or a gradient through 2, 3 or 4 colour stops")
      ->transform(CLI::IsMember({"spectrum", "2", "3", "4"}, CLI::ignore_case))
      ->default_str(ModeName(options.mode));
  app.add_option(
         "--scheme", options.scheme,
         "Scheme of the spectrum mode: 0 random, 1 dark, 2 normal, 3 light, 4 pale (default 2)")
      ->check(CLI::Range(0, kLastScheme));
  app.add_option("--stops", options.stops,
                 "Colour stops, \"#\" optional, one per colour of the mode (default FF0000,0000FF; "
                 "FF0000,00FF00,0000FF; FF0000,00FF00,FFFF00,0000FF)")
      ->type_name("RRGGBB,RRGGBB[,...]")
      ->transform(ColorCode())
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--limits", options.limits,
                 "Most colours of each transition: 1..20, 1..10 or 1..6 "
                 "(default 20; 10,10; 6,6,6)")
      ->type_name("M1[,M2[,M3]]")
      ->check(CLI::Range(1, MaxLimit(Mode::TwoColor)).description(""))
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--size", options.style.size, "Font size 1..7")
      ->check(CLI::Range(1, 7))
      ->capture_default_str();
  app.add_option("--face", options.style.face, "Font face")
      ->type_name("NAME")
      ->check(FaceName())
      ->capture_default_str();
  app.add_flag("--italic,!--no-italic", options.style.italic, "Italic (default off)");
  app.add_flag("--bold,!--no-bold", options.style.bold, "Bold (default on)");
  app.add_option("--seed", options.seed,
                 "Seed of the random generator, so that random results repeat "
                 "(default from the clock)")
      ->type_name("N")
      ->transform(SeedNumber());
  app.add_option("TEXT", options.text,
                 "Text to colour; without it each line of standard input is coloured");
}

std::optional<int> ParseArguments(CLI::App& app, int argc, const char* const* argv,
                                  std::ostream& out, std::ostream& err) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e, out, err);
    return status == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess : kExitBadUsage;
  }
  return std::nullopt;
}

MarkupRequest BuildRequest(const ToolOptions& options) {
  MarkupRequest request;
  request.mode = options.mode;
  const std::string mode = ModeName(options.mode);
  if (options.mode == Mode::Spectrum) {
    if (!options.stops.empty()) {
      throw std::invalid_argument("--stops: mode spectrum takes no colour stops");
    }
    if (!options.limits.empty()) {
      throw std::invalid_argument("--limits: mode spectrum takes no limits");
    }
    request.scheme = options.scheme.value_or(kDefaultScheme);
    if (request.scheme < 0 || request.scheme > kLastScheme) {
      throw std::invalid_argument("--scheme: " + std::to_string(request.scheme) +
                                  " is not a scheme 0.." + std::to_string(kLastScheme));
    }
  } else {
    if (options.scheme) {
      throw std::invalid_argument("--scheme: mode " + mode + " has no schemes, only mode spectrum");
    }
    request.stops = options.stops.empty() ? DefaultStops(options.mode) : options.stops;
    const auto stopCount = static_cast<std::size_t>(StopCount(options.mode));
    if (request.stops.size() != stopCount) {
      throw std::invalid_argument("--stops: mode " + mode + " takes " +
                                  CountOf(stopCount, "colour") + ", got " +
                                  std::to_string(request.stops.size()));
    }
    request.limits = options.limits.empty() ? DefaultLimits(options.mode) : options.limits;
    const auto limitCount = static_cast<std::size_t>(LimitCount(options.mode));
    if (request.limits.size() != limitCount) {
      throw std::invalid_argument("--limits: mode " + mode + " takes " +
                                  CountOf(limitCount, "limit") + ", got " +
                                  std::to_string(request.limits.size()));
    }
    const int maxLimit = MaxLimit(options.mode);
    for (const int limit : request.limits) {
      if (limit < 1 || limit > maxLimit) {
        throw std::invalid_argument("--limits: " + std::to_string(limit) + " is out of range 1.." +
                                    std::to_string(maxLimit) + " for mode " + mode);
      }
    }
  }
  CheckFontStyle(options.style);
  request.style = options.style;
  return request;
}

int RunTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  MarkupRequest request;
  try {
    request = BuildRequest(options);
  } catch (const std::invalid_argument& e) {
    err << kProgramName << ": " << e.what() << '\n';
    return kExitBadUsage;
  }
  // One generator for the whole run, so that a seed repeats every line's draws.
  SeededRandom random(options.seed ? *options.seed : SeededRandom::ClockSeed());

  bool refused = false;
  if (options.text) {
    request.text = *options.text;
    const LineOutcome outcome = TransformText(request, "", random, out, err);
    if (outcome == LineOutcome::BadSettings) return kExitBadUsage;
    refused = outcome == LineOutcome::Refused;
  } else {
    std::size_t lineNumber = 0;
    // getline reuses the request's buffer and reads each line in one pass.
    while (std::getline(in, request.text)) {
      ++lineNumber;
      // The CR of a CR LF line end; a final line without a line end keeps a trailing CR.
      if (!in.eof() && !request.text.empty() && request.text.back() == '\r') {
        request.text.pop_back();
      }
      const LineOutcome outcome =
          TransformText(request, "line " + std::to_string(lineNumber) + ": ", random, out, err);
      if (outcome == LineOutcome::BadSettings) return kExitBadUsage;
      refused = refused || outcome == LineOutcome::Refused;
    }
    if (in.bad()) {
      err << kProgramName << ": cannot read standard input\n";
      return kExitLineFailed;
    }
  }
  out.flush();
  if (!out) {
    err << kProgramName << ": cannot write standard output\n";
    return kExitLineFailed;
  }
  return refused ? kExitLineFailed : kExitSuccess;
}

}  // namespace tamrela::cli
