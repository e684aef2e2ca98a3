// Feeds the reader of presets files with the fuzz input as a file's text, its first byte choosing
// the terminal colours the list is shown in.
//
// Every preset read must be one --stops takes: its name of name characters and no colour's, its
// stops passed by the --stops option itself and by the engine's check of the gradient mode. Each
// line gives a preset or a message, never both; the messages name the file and a line of it in
// order and hold nothing a terminal would act on. The presets written back out as a file read
// back the same, without a word. Merged with the built-in ones, each name is there once, a user's
// preset in place of a built-in one of its name, the last of a name counting. The list has a line
// for each, its names coloured exactly as the tool colours a text of that name in the ansi format.

#include <fuzzer/FuzzedDataProvider.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/markup_tool.h"
#include "cli/presets.h"
#include "markup/color/color_names.h"

namespace {

using tamrela::cli::ColorDepth;
using tamrela::cli::Preset;

constexpr std::string_view kFileName = "fuzz-presets";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "presets_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The tool's options bound to its command line once: setting them up costs far more than a
// parse.
struct BoundTool {
  CLI::App app;
  tamrela::cli::ToolOptions options;
  BoundTool() { tamrela::cli::SetupOptions(app, options); }

  // Whether the command line `args` parses, the options reset first.
  bool Parses(std::vector<const char*> args) {
    args.insert(args.begin(), "tamrela-markup");
    options = tamrela::cli::ToolOptions{};
    std::ostringstream out;
    std::ostringstream err;
    return !tamrela::cli::ParseArguments(app, static_cast<int>(args.size()), args.data(), out, err);
  }
};

BoundTool& Tool() {
  static BoundTool tool;
  return tool;
}

// The stops as --stops takes them on the command line: parsed, then checked with the gradient
// mode's settings.
bool StopsOptionTakes(const std::string& stops) {
  if (!Tool().Parses({"--stops", stops.c_str(), "text"})) return false;
  try {
    tamrela::cli::CheckOptions(Tool().options);
  } catch (const std::invalid_argument&) {
    return false;
  }
  return true;
}

// The name coloured as the tool colours it as a text: the line it writes, or the name when it
// refuses the line.
std::string ToolColoring(const Preset& preset, ColorDepth depth) {
  if (!Tool().Parses({"--stops", preset.stops.c_str(), "--format", "ansi"})) {
    Fail("a preset's stops refused");
  }
  tamrela::cli::ToolOptions options = Tool().options;
  options.colors = depth;
  options.text = preset.name;
  std::istringstream none;
  std::ostringstream out;
  std::ostringstream err;
  if (tamrela::cli::RunTool(options, none, out, err) != tamrela::cli::kExitSuccess) {
    return preset.name;
  }
  return out.str().substr(0, out.str().size() - 1);
}

void CheckPreset(const Preset& preset) {
  Expect(!preset.name.empty(), "a preset without a name");
  for (const char c : preset.name) {
    Expect((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_',
           "a preset's name holds a character names cannot");
  }
  Expect(!tamrela::ParseColor(preset.name), "a preset named as a colour");
  Expect(StopsOptionTakes(preset.stops), "--stops refuses the stops of '" + preset.name + "'");
}

void CheckMessages(const std::string& messages, std::size_t lines) {
  std::size_t last = 0;
  const std::string start = "tamrela-markup: " + std::string(kFileName) + ":";
  for (const std::string& message : LinesOf(messages)) {
    Expect(message.starts_with(start), "a message without the file's name: " + message);
    const std::size_t number = std::strtoul(message.c_str() + start.size(), nullptr, 10);
    Expect(number > last && number <= lines, "a message names no line in order: " + message);
    last = number;
    for (const char c : message) {
      const auto byte = static_cast<unsigned char>(c);
      Expect(byte >= 0x20 && byte != 0x7F, "a message holds a control character");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A value of --stops that is one word is looked up as a preset: never in a file of the user's.
  ::setenv("XDG_CONFIG_HOME", "/nonexistent-presets-fuzzer-config", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  constexpr ColorDepth kDepths[] = {ColorDepth::TrueColor, ColorDepth::Palette256,
                                    ColorDepth::Palette16, ColorDepth::Palette8};
  const std::uint8_t pick = provider.ConsumeIntegral<std::uint8_t>();
  const std::optional<ColorDepth> depth =
      pick % 5 == 4 ? std::nullopt : std::optional<ColorDepth>(kDepths[pick % 5]);
  const std::string text = provider.ConsumeRemainingBytesAsString();

  std::ostringstream err;
  const std::vector<Preset> own = tamrela::cli::ReadPresets(text, std::string(kFileName), err);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                            (text.empty() || text.back() == '\n' ? 0 : 1);
  CheckMessages(err.str(), lines);
  Expect(own.size() + LinesOf(err.str()).size() <= lines, "a line gave both a preset and a word");
  for (const Preset& preset : own) CheckPreset(preset);

  std::string written;
  for (const Preset& preset : own) written += preset.name + " = " + preset.stops + "\n";
  std::ostringstream again;
  const std::vector<Preset> reread = tamrela::cli::ReadPresets(written, "again", again);
  Expect(again.str().empty(), "presets written back are refused: " + again.str());
  Expect(reread.size() == own.size(), "presets written back read back otherwise");
  for (std::size_t k = 0; k < own.size(); ++k) {
    Expect(reread[k].name == own[k].name && reread[k].stops == own[k].stops,
           "a preset written back reads back otherwise");
  }

  std::map<std::string, std::string> lastOfName;
  for (const Preset& preset : own) lastOfName[preset.name] = preset.stops;
  const std::vector<Preset> builtIn = tamrela::cli::BuiltInPresets();
  const std::vector<Preset> merged = tamrela::cli::MergePresets(builtIn, own);
  std::set<std::string> names;
  for (const Preset& preset : merged) {
    Expect(names.insert(preset.name).second, "two presets named " + preset.name);
  }
  for (const Preset& preset : builtIn) {
    Expect(names.contains(preset.name), "the built-in preset " + preset.name + " is lost");
  }
  Expect(merged.size() == builtIn.size() + lastOfName.size() -
                              static_cast<std::size_t>(std::count_if(
                                  builtIn.begin(), builtIn.end(),
                                  [&](const Preset& p) { return lastOfName.contains(p.name); })),
         "the merged presets are not one of each name");
  for (const auto& [name, stops] : lastOfName) {
    Expect(tamrela::cli::FindPreset(merged, name) == stops, "the last preset of a name is lost");
  }

  const std::vector<std::string> listed = LinesOf(tamrela::cli::PresetList(merged, depth));
  Expect(listed.size() == merged.size(), "the list has not a line for each preset");
  // The tool's own run for each name is slow beside the reading; a few names show any difference.
  for (std::size_t k = 0; depth && k < std::min<std::size_t>(merged.size(), 16); ++k) {
    const std::size_t at = merged.size() - 1 - k;
    Expect(listed[at].starts_with(ToolColoring(merged[at], *depth) + "  "),
           "the list colours '" + merged[at].name + "' otherwise than the tool");
  }
  return 0;
}
