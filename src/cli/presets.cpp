#include "cli/presets.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>

#include "cli/markup_tool.h"
#include "cli/message_text.h"
#include "cli/option_names.h"
#include "cli/stop_list.h"
#include "cli/usage.h"
#include "markup/color_names.h"

namespace tamrela::cli {
namespace {

struct BuiltIn {
  std::string_view name;
  std::string_view stops;
};

// Gradients people ask for by name. None is named as a CSS colour is, so that --stops can tell
// the two apart.
constexpr BuiltIn kBuiltIns[] = {
    {"rainbow", "red, orange, yellow, green, blue, violet"},
    {"sunset", "#2E1A47, #A4266F, #FF6F3C, #FFC857"},
    {"sunrise", "#FF5E62, #FF9966, #FFE29F"},
    {"ocean", "#03045E, #0077B6, #00B4D8, #90E0EF"},
    {"forest", "#1B4332, #2D6A4F, #52B788, #B7E4C7"},
    {"fire", "#7F0000, #FF2400, #FF8C00, #FFD700"},
    {"ice", "#FFFFFF, #CAF0F8, #48CAE4, #0096C7"},
    {"pastel", "#FFB3BA, #FFDFBA, #FFFFBA, #BAFFC9, #BAE1FF"},
    {"neon", "#FF00FF, #00FFFF, #39FF14"},
    {"candy", "#FF69B4, #FFB6C1, #87CEFA"},
    {"aurora", "#00C9A7, #2C73D2, #845EC2"},
    {"monochrome", "#000000, #FFFFFF"},
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// What is wrong with one line's name and stops, or nothing.
std::string PresetProblem(const std::string& name, std::string stops) {
  if (name.empty()) return "a preset needs a name before its '='";
  for (const char c : name) {
    if (!IsNameCharacter(c)) {
      return Quoted(name) + " is not a preset name: write letters, digits, - and _ only";
    }
  }
  if (ParseColor(name)) return Quoted(name) + " names a colour, and cannot name a preset";
  if (Trimmed(stops).empty()) return "the preset " + Quoted(name) + " has no stops";
  return StopListCheck()(stops);
}

}  // namespace

std::vector<Preset> BuiltInPresets() {
  std::vector<Preset> presets;
  for (const BuiltIn& each : kBuiltIns)
    presets.push_back({std::string(each.name), std::string(each.stops)});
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

std::vector<Preset> ReadPresets(std::istream& in, const std::string& fileName, std::ostream& err) {
  std::vector<Preset> presets;
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::size_t equals = text.find('=');
    std::string problem = "write a preset as name = stops";
    Preset preset;
    if (equals != std::string_view::npos) {
      preset = {LowerCase(Trimmed(text.substr(0, equals))),
                std::string(Trimmed(text.substr(equals + 1)))};
      problem = PresetProblem(preset.name, preset.stops);
    }
    if (problem.empty()) {
      presets.push_back(std::move(preset));
    } else {
      err << kProgramName << ": " << Printable(fileName) << ":" << number << ": "
          << Printable(problem) << "\n";
    }
  }
  return presets;
}

std::vector<Preset> LoadPresets(std::ostream& err) {
  std::vector<Preset> presets = BuiltInPresets();
  const std::filesystem::path file = UserPresetsFile();
  std::ifstream in(file);
  if (file.empty() || !in) return presets;
  for (Preset& own : ReadPresets(in, file.string(), err)) {
    std::erase_if(presets, [&own](const Preset& each) { return each.name == own.name; });
    presets.push_back(std::move(own));
  }
  return presets;
}

std::optional<std::string> FindPreset(const std::vector<Preset>& presets, std::string_view name) {
  const std::string lower = LowerCase(Trimmed(name));
  for (const Preset& preset : presets) {
    if (preset.name == lower) return preset.stops;
  }
  return std::nullopt;
}

void ListPresets(const std::vector<Preset>& presets, std::optional<ColorDepth> depth,
                 std::ostream& out) {
  std::size_t widest = 0;
  for (const Preset& preset : presets) widest = std::max(widest, preset.name.size());
  for (const Preset& preset : presets) {
    std::string name = preset.name;
    if (depth) {
      ToolOptions options;
      options.text = preset.name;
      options.format = Format::Ansi;
      options.colors = *depth;
      std::string stops = preset.stops;
      StopListCheck()(stops);
      ReadStopList(stops, options.stops, options.stopPositions);
      std::istringstream none;
      std::ostringstream markup;
      std::ostringstream problems;
      // A name too short for its gradient's stops is shown plain.
      if (RunTool(options, none, markup, problems) == kExitSuccess) {
        name = markup.str().substr(0, markup.str().size() - 1);
      }
    }
    out << name << std::string(widest + 2 - preset.name.size(), ' ') << preset.stops << "\n";
  }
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
