// The user's presets file as the real program meets it: what is at its path (a FIFO, a device, a
// folder, a file it may not read, one too large), entries that no mode can use, a byte-order mark,
// and the list written to a full disk.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "run_command.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::ShellQuote;
using tamrela::testing::TempDir;
using testing::RunCommand;
using testing::RunResult;

// The built-in presets as --list-presets writes them to a file.
const std::string kBuiltInList =
    "rainbow     #FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF\n"
    "sunset      #2E1A47, #A4266F, #FF6F3C, #FFC857  (dark by design: reads on a light page)\n"
    "sunrise     #FF5E62, #FF9966, #FFE29F\n"
    "ocean       #03045E, #0077B6, #00B4D8, #90E0EF  (dark by design: reads on a light page)\n"
    "forest      #1B4332, #2D6A4F, #52B788, #B7E4C7  (dark by design: reads on a light page)\n"
    "fire        #E0301E, #FF2400, #FF8C00, #FFD700\n"
    "ice         #FFFFFF, #CAF0F8, #48CAE4, #0096C7\n"
    "pastel      #FFB3BA, #FFDFBA, #FFFFBA, #BAFFC9, #BAE1FF\n"
    "neon        #FF00FF, #00FFFF, #39FF14\n"
    "candy       #FF69B4, #FFB6C1, #87CEFA\n"
    "aurora      #00C9A7, #2C73D2, #845EC2\n"
    "monochrome  #000000, #FFFFFF  (black to white: one end vanishes on any page)\n"
    "pride       #E40303 0% 16.66%, #FF8C00 16.66% 33.33%, #FFED00 33.33% 50%, #008026 50% 66.66%, "
    "#004DFF 66.66% 83.33%, #750787 83.33% 100%  (flag: the rainbow pride flag's six bands)\n"
    "trans       #5BCEFA 0% 20%, #F5A9B8 20% 40%, #FFFFFF 40% 60%, #F5A9B8 60% 80%, #5BCEFA 80% "
    "100%  (flag: the transgender flag; its white band vanishes on a light page)\n"
    "bisexual    #D60270 0% 40%, #9B4F96 40% 60%, #0038A8 60% 100%  (flag: the bisexual flag's "
    "2:1:2 bands)\n"
    "pansexual   #FF218C 0% 33.33%, #FFD800 33.33% 66.66%, #21B1FF 66.66% 100%  (flag: the "
    "pansexual flag)\n"
    "nonbinary   #FFF433 0% 25%, #FFFFFF 25% 50%, #9B59D0 50% 75%, #2D2D2D 75% 100%  (flag: the "
    "non-binary flag; its white band vanishes on a light page, its black on a dark)\n"
    "lesbian     #D52D00 0% 20%, #FF9A56 20% 40%, #FFFFFF 40% 60%, #D362A4 60% 80%, #A30262 80% "
    "100%  (flag: the lesbian flag's five bands; its white band vanishes on a light page)\n"
    "asexual     #000000 0% 25%, #A3A3A3 25% 50%, #FFFFFF 50% 75%, #800080 75% 100%  (flag: the "
    "asexual flag; its white band vanishes on a light page, its black on a dark)\n"
    "ukraine     #0057B7 0% 50%, #FFD700 50% 100%  (flag of Ukraine)\n"
    "germany     #000000 0% 33.33%, #DD0000 33.33% 66.66%, #FFCE00 66.66% 100%  (flag of Germany; "
    "its black band vanishes on a dark page)\n"
    "france      #000091 0% 33.33%, #FFFFFF 33.33% 66.66%, #E1000F 66.66% 100%  (flag of France; "
    "its blue band is dark on a dark page, its white vanishes on a light one)\n"
    "italy       #008C45 0% 33.33%, #F4F5F0 33.33% 66.66%, #CD212A 66.66% 100%  (flag of Italy; "
    "its white band vanishes on a light page)\n";

const std::string kPresetNames =
    "rainbow, sunset, sunrise, ocean, forest, fire, ice, pastel, neon, candy, aurora, monochrome, "
    "pride, trans, bisexual, pansexual, nonbinary, lesbian, asexual, ukraine, germany, france, "
    "italy";

// What is put at the presets path.
enum class AtPath { Nothing, Text, Fifo, DevZero, Folder, Unreadable };

// Where the program's standard output goes.
enum class Output { File, FullDisk };

struct PresetsCase {
  std::string what;
  AtPath at;
  std::string text;  // the file's, for AtPath::Text and AtPath::Unreadable
  std::vector<std::string> args;
  int status;
  std::string err;  // "@" stands for the presets file's path
  std::string out;
  Output output = Output::File;
};

std::string ReplacedPath(std::string text, const std::string& path) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
    text.replace(at, 1, path);
    at += path.size();
  }
  return text;
}

// Runs the program with its presets file under `dir`. A timeout ends a run that waits for ever,
// as one on a FIFO did; a limit on memory ends one that reads without end. A file root may read
// whatever its mode is read by an unprivileged user.
RunResult RunWithPresets(const TempDir& dir, const PresetsCase& c) {
  std::string command =
      "env -u COLUMNS -u HOME XDG_CONFIG_HOME=" + ShellQuote((dir.path() / "config").string()) +
      " timeout 20 ";
  if (c.at == AtPath::Unreadable && ::geteuid() == 0) {
    command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  command += ShellQuote(TAMRELA_MARKUP_BINARY);
  for (const std::string& arg : c.args) command += " " + ShellQuote(arg);
  command += " </dev/null 2>" + dir.Quoted("err") +
             (c.output == Output::FullDisk ? " >/dev/full" : " >" + dir.Quoted("out"));
  // AddressSanitizer reserves far more address space than the limit leaves.
  if (!tamrela::testing::kAddressSanitizer) command = "ulimit -v 1048576; " + command;
  RunResult result;
  result.status = tamrela::testing::RunShell(command);
  result.out = dir.Read("out");
  result.err = dir.Read("err");
  return result;
}

void MakePresetsPath(const TempDir& dir, const PresetsCase& c) {
  const std::filesystem::path folder = dir.path() / "config" / "tamrela";
  const std::filesystem::path file = folder / "presets";
  std::filesystem::create_directories(folder);
  switch (c.at) {
    case AtPath::Nothing:
      break;
    case AtPath::Text:
    case AtPath::Unreadable:
      std::ofstream(file, std::ios::binary) << c.text;
      break;
    case AtPath::Fifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case AtPath::DevZero:
      std::filesystem::create_symlink("/dev/zero", file);
      break;
    case AtPath::Folder:
      std::filesystem::create_directory(file);
      break;
  }
  if (c.at == AtPath::Unreadable) {
    // The user the program runs as may reach the file, and not read it.
    for (const std::filesystem::path& each : {dir.path(), dir.path() / "config", folder}) {
      ::chmod(each.c_str(), 0755);
    }
    ::chmod(file.c_str(), 0);
  }
}

// A file of 1 MiB and a little more: a preset, comment lines of 64 bytes, then a preset that
// starts within the first MiB (at byte 1048530) and ends past it, on line 16385.
std::string LargerThanAMebibyte() {
  std::string text = "early = red, blue\n";
  const std::string comment = "#" + std::string(62, 'x') + "\n";
  for (int k = 0; k < 16383; ++k) text += comment;
  text += "late = red";
  for (int k = 0; k < 20; ++k) text += ", blue";
  return text + "\n";
}

TEST(PresetsFileTest, WhatIsAtThePathIsReadOnlyWhenItIsARegularFileOfBoundedSize) {
  const std::string rainbow =
      RunCommand({"--stops", "#FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF", "x"}).out;
  const std::string redBlue = RunCommand({"--stops", "red, blue", "x"}).out;
  ASSERT_FALSE(rainbow.empty());
  const std::string notAPreset =
      "tamrela-markup: --preset: 'mine' is not a preset; presets: " + kPresetNames +
      "\nTry 'tamrela-markup --help'.\n";
  const std::string builtInOnly = "; only the built-in presets are used\n";
  const std::string fifo = "tamrela-markup: @: is a FIFO, not a regular file" + builtInOnly;
  std::string manyStops = "many = red";
  for (int k = 1; k < 5000; ++k) manyStops += ", blue";
  const std::string unusable =
      "one = red\n" + manyStops + "\nfar = red 150%, blue\nkept = gold, tan\n";
  const std::string unusableTold =
      "tamrela-markup: @:1: the preset 'one' cannot be used: mode gradient takes 2..32 colours, "
      "got 1\n"
      "tamrela-markup: @:2: the preset 'many' cannot be used: mode gradient takes 2..32 colours, "
      "got 5000\n"
      "tamrela-markup: @:3: the preset 'far' cannot be used: position 150% is out of range "
      "0%..100%\n";
  const PresetsCase cases[] = {
      {"no file: the usual case, nothing to tell",
       AtPath::Nothing,
       "",
       {"--list-presets"},
       0,
       "",
       kBuiltInList},
      {"a FIFO, --stops", AtPath::Fifo, "", {"--stops", "rainbow", "x"}, 0, fifo, rainbow},
      {"a FIFO, --preset", AtPath::Fifo, "", {"--preset", "rainbow", "x"}, 0, fifo, rainbow},
      {"a FIFO, --list-presets", AtPath::Fifo, "", {"--list-presets"}, 0, fifo, kBuiltInList},
      {"a link to /dev/zero",
       AtPath::DevZero,
       "",
       {"--preset", "mine", "x"},
       2,
       "tamrela-markup: @: is a device, not a regular file" + builtInOnly + notAPreset,
       ""},
      {"a folder",
       AtPath::Folder,
       "",
       {"--list-presets"},
       0,
       "tamrela-markup: @: is a folder, not a regular file" + builtInOnly,
       kBuiltInList},
      {"a file that cannot be read",
       AtPath::Unreadable,
       "mine = red, blue\n",
       {"--list-presets"},
       0,
       "tamrela-markup: @: cannot open: Permission denied" + builtInOnly,
       kBuiltInList},
      {"entries no mode can use, listed",
       AtPath::Text,
       unusable,
       {"--list-presets"},
       0,
       unusableTold,
       kBuiltInList + "kept        gold, tan\n"},
      {"an entry no mode can use, asked for",
       AtPath::Text,
       unusable,
       {"--preset", "one", "x"},
       2,
       unusableTold + "tamrela-markup: --preset: 'one' is not a preset; presets: " + kPresetNames +
           ", kept\nTry 'tamrela-markup --help'.\n",
       ""},
      {"a file read once for the run, whatever asks for it",
       AtPath::Text,
       "bad line\nmine = red, blue\n",
       {"--list-presets", "--stops", "mine"},
       0,
       "tamrela-markup: @:1: write a preset as name = stops\n",
       kBuiltInList + "mine        red, blue\n"},
      {"a byte-order mark",
       AtPath::Text,
       "\xEF\xBB\xBFmine = red, blue\n",
       {"--preset", "mine", "x"},
       0,
       "",
       redBlue},
      {"a name that shows as nothing in the message",
       AtPath::Text,
       "\xE2\x80\x8B = red, blue\n",
       {"--list-presets"},
       0,
       "tamrela-markup: @:1: '\xE2\x80\x8B' is not a preset name: it holds '\xE2\x80\x8B' "
       "(U+200B); write letters, digits, - and _ only\n",
       kBuiltInList},
      {"a file larger than 1 MiB",
       AtPath::Text,
       LargerThanAMebibyte(),
       {"--list-presets"},
       0,
       "tamrela-markup: @:16385: the file is larger than 1 MiB; this line and those after it are "
       "skipped\n",
       kBuiltInList + "early       red, blue\n"},
      {"the list to a full disk",
       AtPath::Nothing,
       "",
       {"--list-presets"},
       1,
       "tamrela-markup: cannot write standard output: No space left on device\n",
       "",
       Output::FullDisk},
      {"the help to a full disk",
       AtPath::Nothing,
       "",
       {"--help"},
       1,
       "tamrela-markup: cannot write standard output: No space left on device\n",
       "",
       Output::FullDisk},
      {"the version to a full disk",
       AtPath::Nothing,
       "",
       {"--version"},
       1,
       "tamrela-markup: cannot write standard output: No space left on device\n",
       "",
       Output::FullDisk},
  };
  for (const PresetsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("tamrela-presets-file");
    MakePresetsPath(dir, c);
    const RunResult result = RunWithPresets(dir, c);
    const std::string file = (dir.path() / "config" / "tamrela" / "presets").string();
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, ReplacedPath(c.err, file));
    EXPECT_EQ(result.out, c.out);
  }
}

}  // namespace
}  // namespace tamrela::cli
