#include "cli/presets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>
#include <unordered_map>

#include "cli/markup_tool.h"
#include "cli/message_text.h"
#include "cli/option_names.h"
#include "cli/stop_list.h"
#include "cli/usage.h"
#include "markup/color/color_names.h"
#include "markup/coloring/random_source.h"
#include "markup/markup.h"
#include "markup/writing/formats.h"

namespace tamrela::cli {
namespace {

struct BuiltIn {
  std::string_view name;
  std::string_view stops;
  std::string_view note = {};  // what --list-presets says of it, for those dark by design
};

constexpr std::string_view kDarkByDesign = "dark by design: reads on a light page";

// Gradients people ask for by name, and flags as bands. None is named as a CSS colour is, so that
// --stops can tell the two apart. The bright gradients read at 3:1 or more on a dark page
// (#1E1E1E) at every character, between their stops too: rainbow's hues are lit alike, its blue and
// violet light enough for a dark page, and fire starts at a red that still reads there.
constexpr BuiltIn kBuiltIns[] = {
    {"rainbow", "#FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF"},
    {"sunset", "#2E1A47, #A4266F, #FF6F3C, #FFC857", kDarkByDesign},
    {"sunrise", "#FF5E62, #FF9966, #FFE29F"},
    {"ocean", "#03045E, #0077B6, #00B4D8, #90E0EF", kDarkByDesign},
    {"forest", "#1B4332, #2D6A4F, #52B788, #B7E4C7", kDarkByDesign},
    {"fire", "#E0301E, #FF2400, #FF8C00, #FFD700"},
    {"ice", "#FFFFFF, #CAF0F8, #48CAE4, #0096C7"},
    {"pastel", "#FFB3BA, #FFDFBA, #FFFFBA, #BAFFC9, #BAE1FF"},
    {"neon", "#FF00FF, #00FFFF, #39FF14"},
    {"candy", "#FF69B4, #FFB6C1, #87CEFA"},
    {"aurora", "#00C9A7, #2C73D2, #845EC2"},
    {"monochrome", "#000000, #FFFFFF", "black to white: one end vanishes on any page"},
    // Flags as bands, each stripe a colour held between two places, top to bottom or hoist to
    // fly, in the colours their makers or states publish; they are kept as published, however
    // they read on a page. A place a third or a sixth of the way is cut to the hundredth below
    // it, so that an edge lands on the character the exact fraction gives it.
    //
    // The six-band rainbow flag as flown since 1979: the sRGB values of its common rendering
    // (Wikipedia's "Rainbow flag (LGBTQ)").
    {"pride",
     "#E40303 0% 16.66%, #FF8C00 16.66% 33.33%, #FFED00 33.33% 50%, #008026 50% 66.66%, "
     "#004DFF 66.66% 83.33%, #750787 83.33% 100%",
     "flag: the rainbow pride flag's six bands"},
    // Monica Helms's transgender flag (1999), five equal bands: the values of its common
    // rendering, #5BCEFA, #F5A9B8 and white.
    {"trans", "#5BCEFA 0% 20%, #F5A9B8 20% 40%, #FFFFFF 40% 60%, #F5A9B8 60% 80%, #5BCEFA 80% 100%",
     "flag: the transgender flag; its white band vanishes on a light page"},
    // Michael Page's bisexual flag (1998), bands of 40%, 20% and 40%: PMS 226, 258 and 286, whose
    // web values he gave as #D60270, #9B4F96 and #0038A8.
    {"bisexual", "#D60270 0% 40%, #9B4F96 40% 60%, #0038A8 60% 100%",
     "flag: the bisexual flag's 2:1:2 bands"},
    // The pansexual flag (2010), three equal bands: #FF218C, #FFD800, #21B1FF as it is commonly
    // drawn (Wikipedia's "Pansexual flag").
    {"pansexual", "#FF218C 0% 33.33%, #FFD800 33.33% 66.66%, #21B1FF 66.66% 100%",
     "flag: the pansexual flag"},
    // Kye Rowan's non-binary flag (2014), four equal bands, in its maker's first colours:
    // #FFF433, white, #9B59D0, #2D2D2D.
    {"nonbinary", "#FFF433 0% 25%, #FFFFFF 25% 50%, #9B59D0 50% 75%, #2D2D2D 75% 100%",
     "flag: the non-binary flag; its white band vanishes on a light page, its black on a dark"},
    // Emily Gwen's lesbian flag (2018) in its five-band form, the one most flown: #D52D00,
    // #FF9A56, white, #D362A4, #A30262 (Wikipedia's "Lesbian flags").
    {"lesbian",
     "#D52D00 0% 20%, #FF9A56 20% 40%, #FFFFFF 40% 60%, #D362A4 60% 80%, #A30262 80% 100%",
     "flag: the lesbian flag's five bands; its white band vanishes on a light page"},
    // The asexual flag (AVEN, 2010), four equal bands: black, #A3A3A3, white, #800080.
    {"asexual", "#000000 0% 25%, #A3A3A3 25% 50%, #FFFFFF 50% 75%, #800080 75% 100%",
     "flag: the asexual flag; its white band vanishes on a light page, its black on a dark"},
    // Ukraine's flag, blue over yellow: Ukraine's standard DSTU 4512:2006, Pantone 2935 C and
    // 012 C, whose sRGB values are #0057B7 and #FFD700.
    {"ukraine", "#0057B7 0% 50%, #FFD700 50% 100%", "flag of Ukraine"},
    // Germany's flag, black, red and gold: the federal government's corporate design, RGB 0 0 0,
    // 221 0 0 and 255 206 0.
    {"germany", "#000000 0% 33.33%, #DD0000 33.33% 66.66%, #FFCE00 66.66% 100%",
     "flag of Germany; its black band vanishes on a dark page"},
    // France's flag, blue, white and red from the hoist: the French state's design system, its
    // "bleu France" #000091 and "rouge Marianne" #E1000F.
    {"france", "#000091 0% 33.33%, #FFFFFF 33.33% 66.66%, #E1000F 66.66% 100%",
     "flag of France; its blue band is dark on a dark page, its white vanishes on a light one"},
    // Italy's flag, green, white and red from the hoist: the government's textile colours of
    // 2006, Pantone 17-6153 Fern Green, 11-0601 Bright White and 18-1662 Flame Scarlet, whose sRGB
    // values are #008C45, #F4F5F0 and #CD212A.
    {"italy", "#008C45 0% 33.33%, #F4F5F0 33.33% 66.66%, #CD212A 66.66% 100%",
     "flag of Italy; its white band vanishes on a light page"},
};

// What editors put at the start of a UTF-8 file to mark it so.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// What is wrong with a name that holds a character a name cannot. A character outside ASCII is
// named with its code point, as one that shows as nothing (a zero-width space, a byte-order mark)
// would leave the message's quotes empty of the fault.
std::string NameProblem(const std::string& name) {
  std::string held;
  ForEachCodePoint(name, [&held](std::int32_t c, std::string_view bytes) {
    if (held.empty() && c > 0x7F) held = "it holds " + CharacterWithCode(bytes, c) + "; ";
  });
  return Quoted(name) + " is not a preset name: " + held + "write letters, digits, - and _ only";
}

// What is wrong with a preset's stops, or nothing: they are checked as --stops checks them, a
// colour at a time and then by the engine, in the gradient mode, which takes the most stops and
// alone places them; stops it refuses no mode can take.
std::string StopsProblem(const std::string& name, std::string stops) {
  if (std::string problem = StopListCheck()(stops); !problem.empty()) return problem;
  ToolOptions options;
  options.mode = Mode::Gradient;
  ReadStopList(stops, options.stops, options.stopPositions);
  try {
    CheckSettings(BuildRequest(options));
  } catch (const InvalidSetting& e) {
    return "the preset " + Quoted(name) + " cannot be used: " + e.reason();
  }
  return {};
}

// What is wrong with one line's name and stops, or nothing.
std::string PresetProblem(const std::string& name, const std::string& stops) {
  if (name.empty()) return "a preset needs a name before its '='";
  if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) return NameProblem(name);
  if (ParseColor(name)) return Quoted(name) + " names a colour, and cannot name a preset";
  if (Trimmed(stops).empty()) return "the preset " + Quoted(name) + " has no stops";
  return StopsProblem(name, stops);
}

void TellLine(std::ostream& err, const std::string& fileName, std::size_t number,
              const std::string& problem) {
  err << kProgramName << ": " << Printable(fileName) << ":" << number << ": " << Printable(problem)
      << "\n";
}

// Tells why none of a file's presets are read; the built-in ones still are.
void TellFileSkipped(std::ostream& err, const std::string& fileName, const std::string& why) {
  err << kProgramName << ": " << Printable(fileName) << ": " << why
      << "; only the built-in presets are used\n";
}

// What a file that is no regular file is, for a message.
std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of another kind";
}

std::string Reason(int error) {
  return std::strerror(error);
}

// A descriptor closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// The name coloured with the preset's own gradient in the terminal's colours, or plain when its
// stops or its length cannot be coloured so.
std::string ColoredName(const Preset& preset, ColorDepth depth) {
  ToolOptions options;
  options.format = Format::Ansi;
  options.colors = depth;
  std::string stops = preset.stops;
  if (!StopListCheck()(stops).empty()) return preset.name;
  ReadStopList(stops, options.stops, options.stopPositions);
  try {
    const CheckedSettings settings = CheckOptions(options);
    const OutputFormat format = CheckFormatOptions(options);
    // The gradient mode draws nothing at random; the generator is only asked for.
    SeededRandom random(0);
    return WriteMarkup(MakeColoredRuns(preset.name, settings, random), settings.style(), format);
  } catch (const std::invalid_argument&) {
    return preset.name;
  } catch (const TextTooShort&) {
    return preset.name;
  }
}

}  // namespace

std::vector<Preset> BuiltInPresets() {
  std::vector<Preset> presets;
  for (const BuiltIn& each : kBuiltIns)
    presets.push_back({std::string(each.name), std::string(each.stops), std::string(each.note)});
  return presets;
}

std::filesystem::path UserPresetsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The XDG base directories take only an absolute path; any other is to be ignored.
  if (config != nullptr && config[0] == '/') {
    return std::filesystem::path(config) / "tamrela" / "presets";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::filesystem::path(home) / ".config" / "tamrela" / "presets";
}

std::vector<Preset> ReadPresets(std::string_view text, const std::string& fileName,
                                std::ostream& err) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Preset> presets;
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    ++number;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      TellLine(err, fileName, number, "write a preset as name = stops");
      continue;
    }
    Preset preset{LowerCase(Trimmed(line.substr(0, equals))),
                  std::string(Trimmed(line.substr(equals + 1))),
                  {}};
    if (const std::string problem = PresetProblem(preset.name, preset.stops); !problem.empty()) {
      TellLine(err, fileName, number, problem);
      continue;
    }
    presets.push_back(std::move(preset));
  }
  return presets;
}

std::vector<Preset> ReadPresetsFile(const std::filesystem::path& file, std::ostream& err) {
  const std::string name = file.string();
  // Opened without waiting: a FIFO with no writer would hold the open, and the run, for ever.
  const OpenFile in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.descriptor() < 0) {
    // No file is the usual case: the user has made no presets of their own.
    if (errno != ENOENT && errno != ENOTDIR)
      TellFileSkipped(err, name, "cannot open: " + Reason(errno));
    return {};
  }
  struct stat status {};
  if (::fstat(in.descriptor(), &status) != 0) {
    TellFileSkipped(err, name, "cannot read: " + Reason(errno));
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    TellFileSkipped(err, name,
                    "is " + std::string(KindOf(status.st_mode)) + ", not a regular file");
    return {};
  }
  // A regular file is read as any other; a read never waits long on one.
  ::fcntl(in.descriptor(), F_SETFL, ::fcntl(in.descriptor(), F_GETFL) & ~O_NONBLOCK);
  std::string text;
  // A byte past the most, to tell a file of exactly that size from a larger one.
  while (text.size() <= kMostPresetsFileBytes) {
    const std::size_t had = text.size();
    const std::size_t room =
        std::min<std::size_t>(std::size_t{64} << 10, kMostPresetsFileBytes + 1 - had);
    text.resize(had + room);
    const ssize_t got = ::read(in.descriptor(), text.data() + had, room);
    text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0) break;
    if (got < 0 && errno != EINTR) {
      TellFileSkipped(err, name, "cannot read: " + Reason(errno));
      return {};
    }
  }
  if (text.size() <= kMostPresetsFileBytes) return ReadPresets(text, name, err);
  // Only whole lines are read: a line cut at the limit could read as another preset.
  text.resize(kMostPresetsFileBytes);
  const std::size_t lastEnd = text.rfind('\n');
  text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
  std::vector<Preset> presets = ReadPresets(text, name, err);
  const auto skipped = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  TellLine(err, name, skipped,
           "the file is larger than 1 MiB; this line and those after it are skipped");
  return presets;
}

std::vector<Preset> MergePresets(std::vector<Preset> presets, std::vector<Preset> own) {
  // Where the last preset of each name stands in `own`: the one that counts.
  std::unordered_map<std::string, std::size_t> last;
  for (std::size_t k = 0; k < own.size(); ++k) last[own[k].name] = k;
  std::vector<Preset> merged;
  merged.reserve(presets.size() + last.size());
  for (Preset& preset : presets) {
    if (!last.contains(preset.name)) merged.push_back(std::move(preset));
  }
  for (std::size_t k = 0; k < own.size(); ++k) {
    if (last.at(own[k].name) == k) merged.push_back(std::move(own[k]));
  }
  return merged;
}

std::vector<Preset> LoadPresets(std::ostream& err) {
  const std::filesystem::path file = UserPresetsFile();
  if (file.empty()) return BuiltInPresets();
  return MergePresets(BuiltInPresets(), ReadPresetsFile(file, err));
}

std::optional<std::string> FindPreset(const std::vector<Preset>& presets, std::string_view name) {
  const std::string lower = LowerCase(Trimmed(name));
  for (const Preset& preset : presets) {
    if (preset.name == lower) return preset.stops;
  }
  return std::nullopt;
}

std::string PresetList(const std::vector<Preset>& presets, std::optional<ColorDepth> depth) {
  std::size_t widest = 0;
  for (const Preset& preset : presets) widest = std::max(widest, preset.name.size());
  std::string list;
  for (const Preset& preset : presets) {
    list += depth ? ColoredName(preset, *depth) : preset.name;
    list.append(widest + 2 - preset.name.size(), ' ');
    list += preset.stops;
    if (!preset.note.empty()) list += "  (" + preset.note + ")";
    list += '\n';
  }
  return list;
}

const std::vector<Preset>& PresetBook::presets() {
  if (!presets_) presets_ = LoadPresets(std::cerr);
  return *presets_;
}

CLI::Validator PresetOrList(std::shared_ptr<PresetBook> book) {
  return CLI::Validator(
      [book](std::string& input) -> std::string {
        if (input.find_first_of(",(") != std::string::npos || ParseColor(input)) return {};
        if (std::optional<std::string> stops = FindPreset(book->presets(), input)) {
          input = std::move(*stops);
        }
        return {};
      },
      "");
}

CLI::Validator PresetName(std::shared_ptr<PresetBook> book) {
  return CLI::Validator(
      [book](std::string& input) -> std::string {
        std::optional<std::string> stops = FindPreset(book->presets(), input);
        if (!stops) {
          std::string names;
          for (const Preset& preset : book->presets()) {
            names += (names.empty() ? "" : ", ") + preset.name;
          }
          return Quoted(input) + " is not a preset; presets: " + names;
        }
        input = std::move(*stops);
        return {};
      },
      "");
}

std::optional<ColorDepth> SampleDepth() {
  const char* noColor = std::getenv("NO_COLOR");
  // NO_COLOR counts when it is set to anything but the empty string.
  if (isatty(STDOUT_FILENO) != 1 || (noColor != nullptr && noColor[0] != '\0')) {
    return std::nullopt;
  }
  return AutoColorDepth(true, std::getenv("COLORTERM"));
}

}  // namespace tamrela::cli
