#pragma once

// What tamrela-markup's command line asks for: the options as they are bound to CLI11 and parsed,
// and as they are checked and turned into the engine's request, settings and output format.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/color_depth.h"
#include "cli/frame_outputs.h"
#include "cli/frame_styles.h"
#include "cli/style_options.h"
#include "markup/coloring/block_layout.h"
#include "markup/markup.h"
#include "markup/writing/destinations.h"
#include "markup/writing/formats.h"
#include "markup/writing/length_units.h"

namespace CLI {
class App;
}

namespace tamrela::cli {

struct HeldInput;

class PresetBook;

// The longest line the tool takes unless told otherwise: 1 GiB.
inline constexpr std::size_t kDefaultMaxLineBytes = std::size_t{1} << 30;

// The terminal colours of a depth other than auto.
TerminalColors TerminalColorsOf(ColorDepth depth);

// The most frames --frames writes of a line: each is a line of markup of its own.
inline constexpr std::size_t kMostFrames = 1000;

// How long --animate plays when not told, and the longest it is told to: in seconds.
inline constexpr double kDefaultAnimateSeconds = 5;
inline constexpr double kMostAnimateSeconds = 86400;
// How fast its colours move, in characters a second: the default, and the range --speed takes.
inline constexpr double kDefaultAnimateSpeed = 10;
inline constexpr double kLeastAnimateSpeed = 0.5;
inline constexpr double kMostAnimateSpeed = 60;
// --frames-as tab: each animation shows a frame this many milliseconds, unless told otherwise,
// at most kMostFrameInterval (an hour); it is called kDefaultAnimationName, its name at most
// kMostAnimationNameCharacters long, so that escaped and numbered it stays within the 1024
// characters YAML allows a key written without "? ".
inline constexpr std::size_t kDefaultFrameInterval = 100;
inline constexpr std::size_t kMostFrameInterval = 3'600'000;
inline constexpr std::string_view kDefaultAnimationName = "gradient";
inline constexpr std::size_t kMostAnimationNameCharacters = 100;

// What the command line asks for: the modern gradient, red to blue, unless told otherwise. The
// window's modes (spectrum, 2, 3 and 4) are its own, with its stops and limits.
struct ToolOptions {
  Mode mode{Mode::Gradient};
  std::optional<int> scheme{};  // spectrum only; scheme 2 when not given
  std::vector<Rgb> stops{};     // empty: the mode's default stops, as the engine's table has them
  std::vector<std::optional<double>> stopPositions{};  // beside stops, in percent; none not given
  std::vector<int> limits{};                           // empty: the mode's default limits
  Blend blend{Blend::Rgb};                             // how the gradient modes mix their stops
  HueInterpolation hue{HueInterpolation::Shorter};     // which way oklch and hsl turn
  bool skipSpaces{false};                              // white space joins the run before it
  // Each line written this many times, the gradient moving round a loop; none: once, unmoved.
  std::optional<std::size_t> frames{};
  FrameStyle frameStyle{FrameStyle::Normal};  // which way the frames move round
  // --animate: this many seconds of the gradient moving round on the terminal; none: not asked.
  std::optional<double> animateSeconds{};
  double animateSpeed{kDefaultAnimateSpeed};  // characters the colours move on a second
  // The frame of a loop every line is shown at, set by --animate for each frame it draws; none
  // colours the open gradient. Not an option of its own.
  std::optional<GradientLoop> loopFrame{};
  // The --input files' bytes, each read whole once by --animate, which draws every frame from
  // them: read in place of the files, which a FIFO or standard input could not give again. Not
  // an option of its own.
  const std::vector<HeldInput>* heldInputs = nullptr;
  FrameOutput framesAs{FrameOutput::Lines};    // how the frames of a line are written
  std::optional<std::size_t> frameInterval{};  // an animation's milliseconds a frame
  std::optional<std::string> animationName{};  // what the first line's animation is called
  StyleOptions style{};                        // as given; see StyleOf
  // Every colour written at this OKLCh lightness, 0..1; none keeps each colour's own.
  std::optional<double> lightness{};
  bool lightnessOfStops{false};         // --lightness auto: the stops' average lightness
  std::optional<Rgb> background{};      // the page the markup is shown on, for --min-contrast
  std::optional<double> minContrast{};  // the least WCAG contrast of every colour on the page
  bool writeSize{true};                 // false: --size none, no size in any format
  std::optional<std::uint64_t> seed{};  // none: seeded from the clock
  std::optional<std::string> text{};    // none: transform standard input line by line
  // --input: the files whose lines are read in turn, "-" standard input; none: standard input.
  std::vector<std::string> inputs{};
  Format format{Format::Font};
  std::optional<std::string> runTemplate{};    // a pattern of the user's own in place of a format
  std::optional<TextEscape> templateEscape{};  // how the template writes {text}; none as it is
  std::optional<std::string> separator{};      // between the template's runs
  bool escape{false};  // escape the text, or refuse it where the format cannot escape
  ColorDepth colors{ColorDepth::Auto};     // the formats that take a choice (TakesColors)
  std::optional<std::size_t> maxBytes{};   // the most bytes a line's markup may take
  std::optional<std::size_t> maxLength{};  // the most a line's markup may take, in unit
  std::optional<LengthUnit> unit{};        // what maxLength counts; none: the default
  // Where the markup goes: --for picks the row, whose format, colours, unit and limit stand in
  // for those not given; applied as the command line is parsed (ApplyDestination).
  std::optional<Destination> destination{};
  std::size_t maxLineBytes{kDefaultMaxLineBytes};  // longer input lines are refused unread
  bool acrossLines{false};                         // colour all of the input as one text
  BlockLayout layout{BlockLayout::ReadingOrder};   // how --across-lines lays its colours out
  // --stops came last: a colour after it that starts with # may have been cut as a comment.
  bool stopsEndTheLine{false};
  // --from: the input lines are markup, in this format, or with none in whichever each is in
  // (auto); not given, they are plain text.
  std::optional<std::optional<Format>> from{};
  bool keepColors{false};           // --keep-colors: write the input's own colours
  bool strip{false};                // --strip: write the input's text alone
  std::optional<int> printStops{};  // --print-stops N: the stops of the input's colours
  bool listPresets{false};          // --list-presets: write the presets in place of any markup
  bool listDestinations{false};     // --list-destinations: write the destinations in their place
  // The presets --stops and --preset looked up, loaded once for the run; none when not bound.
  std::shared_ptr<PresetBook> presetBook{};
};

// The length each line's markup is held to: what counts it, and how the refusal names it.
struct LengthBudget {
  std::size_t limit;
  LengthUnit unit;
  std::string source;  // "--max-bytes 256", "--max-length 300", "discord's 2000"
};

// The budget of `options`: --max-bytes in bytes, --max-length in --unit (bytes unless a
// destination says otherwise), or the destination's own limit; none when nothing limits the
// length. Throws std::invalid_argument naming the option at fault: --max-length 0, --unit
// without a length, a length asked of a destination whose markup is escaped.
std::optional<LengthBudget> LengthBudgetOf(const ToolOptions& options);

// The options with --for's row standing in for the format and colours not given.
void ApplyDestination(ToolOptions& options, bool formatGiven, bool colorsGiven);

// Binds the tool's options and its TEXT argument to `options`.
void SetupOptions(CLI::App& app, ToolOptions& options);

// Parses the arguments into the options bound to `app`. Returns the exit status when the tool
// should stop here (after --help, --version or a bad option), nothing when it should go on.
std::optional<int> ParseArguments(CLI::App& app, int argc, const char* const* argv,
                                  std::ostream& out, std::ostream& err);

// The style that `options` ask for, the parts not given filled in for the format (see
// StyleOptions).
FontStyle StyleOf(const ToolOptions& options);

// The stops `options` colour with: --stops, or else the mode's defaults (red to blue for the
// gradient mode, the window's for the others).
std::vector<Rgb> StopsOf(const ToolOptions& options);

// The page and the contrast --min-contrast asks every colour to keep there, none without it.
// Throws std::invalid_argument when no option names the page.
std::optional<ContrastFloor> ContrastFloorOf(const ToolOptions& options);

// The engine request for `options` with its text left empty, the mode's default stops and limits
// standing in for those not given; the engine checks it. Throws std::invalid_argument as
// ContrastFloorOf does.
MarkupRequest BuildRequest(const ToolOptions& options);

// The settings of `options` as the engine checked them. Throws std::invalid_argument whose message
// names the option at fault, as in "--limits: 7 is out of range 1..6 for mode 4".
CheckedSettings CheckOptions(const ToolOptions& options);

// How `options` ask the frames of a line to be written; none when each is a line of its own.
// Throws std::invalid_argument naming the option at fault: --frames-as tab without --frames, an
// interval out of range, an empty or overlong name, an animation's option without one.
std::optional<FrameWriting> CheckFrameOutput(const ToolOptions& options);

// How `options` ask the markup to be written. Throws std::invalid_argument whose message names
// the option at fault, as in "--escape: a --template writes the text as it is".
OutputFormat CheckFormatOptions(const ToolOptions& options);

}  // namespace tamrela::cli
