#pragma once

// Named gradients for --stops and --preset: a dozen gradients and eleven flags built in, and the
// user's own from a plain text file, $XDG_CONFIG_HOME/tamrela/presets (or
// ~/.config/tamrela/presets), one "name = stops" a line, # comments and blank lines allowed.

#include <CLI/CLI.hpp>

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_options.h"

namespace tamrela::cli {

struct Preset {
  std::string name;   // lower case
  std::string stops;  // as --stops takes them
  std::string note;   // what --list-presets says of it after its stops; empty for none
};

// The most of a presets file that is read: 1 MiB, some twenty thousand presets. The lines past
// it are skipped with a message.
inline constexpr std::size_t kMostPresetsFileBytes = std::size_t{1} << 20;

// The built-in presets, in the order --list-presets shows them.
std::vector<Preset> BuiltInPresets();

// The user's presets file, or an empty path when neither XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path UserPresetsFile();

// The presets of the text of a presets file, a byte-order mark at its start skipped. A line
// that is no "name = stops", whose name is a colour's, or whose stops --stops would refuse in
// every mode (a colour it cannot read, too few or too many stops, a position out of range), is
// left out and told on `err` with the file's name and the line's number; the other lines still
// count.
std::vector<Preset> ReadPresets(std::string_view text, const std::string& fileName,
                                std::ostream& err);

// The presets of the file at `file`, as ReadPresets reads them. A file that is not there gives
// none and no word; one that cannot be read, or is no regular file (a folder, a FIFO, a device),
// gives none and a message on `err`, and is never waited on. Of a file larger than
// kMostPresetsFileBytes only the whole lines within that size are read, and a message names the
// first line skipped.
std::vector<Preset> ReadPresetsFile(const std::filesystem::path& file, std::ostream& err);

// `presets`, then `own` in their order: a preset of `own` takes the place of the one of its
// name before it, the last of a name counting.
std::vector<Preset> MergePresets(std::vector<Preset> presets, std::vector<Preset> own);

// The built-in presets merged with the user's own from UserPresetsFile(). Problems with the file
// go to `err`.
std::vector<Preset> LoadPresets(std::ostream& err);

// The stops of the preset named `name`, in any letter case, or nothing.
std::optional<std::string> FindPreset(const std::vector<Preset>& presets, std::string_view name);

// Each preset's name, its stops and its note in brackets, if any, on a line of its own, as
// --list-presets writes them. With
// `depth` the name is coloured with its own gradient in the terminal's colours; without, it is
// plain.
std::string PresetList(const std::vector<Preset>& presets, std::optional<ColorDepth> depth);

// The presets, loaded when first asked for, so that a run that names none never reads the
// user's file, and one that names several reads it once. Problems in the file go to standard
// error.
class PresetBook {
 public:
  const std::vector<Preset>& presets();

 private:
  std::optional<std::vector<Preset>> presets_;
};

// For --stops: a value that is one word, and no colour, is the name of a preset; it is put in
// place by the preset's stops. Any other value is left to be checked as a list.
CLI::Validator PresetOrList(std::shared_ptr<PresetBook> book);

// For --preset: the name of a preset, put in place by its stops, or refused with the names.
CLI::Validator PresetName(std::shared_ptr<PresetBook> book);

// The colours --list-presets shows its samples in: none when standard output is no terminal or
// NO_COLOR is set, else the depth --colors auto would take.
std::optional<ColorDepth> SampleDepth();

}  // namespace tamrela::cli
