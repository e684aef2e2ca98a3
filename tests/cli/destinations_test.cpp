// Markup written for where it goes, through the real program, and read back as that place reads
// it: its length counted in the place's unit by a counter of the test's own, a bash prompt through
// bash's own prompt expansion, a zsh prompt through zsh's, a MOTD through a reader of
// server.properties escapes written here, a Discord block by its fence and its colour codes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "markup/text/utf8.h"
#include "markup/writing/destinations.h"
#include "markup/writing/formats.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kExitLineFailed = 1;
constexpr int kExitBadUsage = 2;
const std::string kTry = "Try 'tamrela-markup --help'.\n";

// The code points of valid UTF-8, decoded here rather than by the program's own code.
std::vector<std::uint32_t> CodePoints(std::string_view text) {
  std::vector<std::uint32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    points.push_back(point);
    at += length;
  }
  return points;
}

// The length of `text` as the place counts it: "bytes", "codepoints" or "utf16".
std::size_t LengthIn(std::string_view text, std::string_view unit) {
  if (unit == "bytes") return text.size();
  const std::vector<std::uint32_t> points = CodePoints(text);
  if (unit == "codepoints") return points.size();
  std::size_t units = 0;
  for (const std::uint32_t point : points) units += point > 0xFFFF ? 2 : 1;
  return units;
}

std::string Utf8(std::uint32_t point) {
  std::string out;
  AppendCodePoint(out, point);
  return out;
}

// A property's value as java.util.Properties.load reads it from "key=VALUE": leading white space
// dropped, \uXXXX as a UTF-16 unit (a surrogate pair joined), \t \n \r \f, and a backslash before
// any other character standing for that character. Nothing when the escapes are broken.
std::optional<std::string> ReadPropertiesValue(std::string_view value) {
  std::size_t at = value.find_first_not_of(" \t\f");
  if (at == std::string_view::npos) return std::string();
  std::string out;
  std::uint32_t high = 0;  // a high surrogate awaiting its low one; 0 for none
  for (; at < value.size(); ++at) {
    char c = value[at];
    if (c != '\\') {
      if (high != 0 || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      out += c;
      continue;
    }
    if (++at == value.size()) return std::nullopt;
    c = value[at];
    if (c == 'u') {
      if (at + 4 >= value.size()) return std::nullopt;
      const std::string digits(value.substr(at + 1, 4));
      if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
      }
      const auto unit = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
      at += 4;
      if (unit >= 0xD800 && unit < 0xDC00) {
        high = unit;
      } else if (unit >= 0xDC00 && unit < 0xE000) {
        if (high == 0) return std::nullopt;
        out += Utf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        high = 0;
      } else {
        out += Utf8(unit);
      }
      continue;
    }
    if (high != 0) return std::nullopt;
    switch (c) {
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'f':
        out += '\f';
        break;
      default:
        out += c;
    }
  }
  if (high != 0) return std::nullopt;
  return out;
}

// The output's one line, its line end taken off.
std::string OneLine(const std::string& out) {
  EXPECT_TRUE(out.ends_with('\n')) << out;
  return out.substr(0, out.size() - 1);
}

// The program's output for `args`, run through `shell` with the markup in $1: what a shell
// shows of a prompt.
std::string ThroughShell(const std::string& shell, const std::string& markup) {
  const tamrela::testing::TempDir dir("tamrela-prompt");
  std::ofstream(dir.path() / "prompt", std::ios::binary) << markup;
  const int status =
      tamrela::testing::RunShell(shell + " \"$(cat " + dir.Quoted("prompt") + ")\" >" +
                                 dir.Quoted("shown") + " 2>" + dir.Quoted("err"));
  EXPECT_EQ(status, 0) << dir.Read("err");
  return dir.Read("shown");
}

bool Installed(const std::string& program) {
  return tamrela::testing::RunShell("command -v " + program + " >/dev/null 2>&1") == 0;
}

// `text` with its SGR codes taken out, and the codes found, in order.
std::string WithoutCodes(const std::string& text, std::vector<std::string>* codes = nullptr) {
  static const std::regex sgr("\x1B\\[([0-9;]*)m");
  std::string plain;
  std::size_t at = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), sgr), end; it != end; ++it) {
    plain += text.substr(at, static_cast<std::size_t>(it->position()) - at);
    if (codes != nullptr) codes->push_back((*it)[1]);
    at = static_cast<std::size_t>(it->position() + it->length());
  }
  return plain + text.substr(at);
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

const std::string kChatMessage(40, 'a');
const std::string kSignature = "Подпись форума от Васи, который любит градиенты";

// A length in the place's unit holds more colours than the same number of bytes: each § is one
// UTF-16 unit and two bytes, a Cyrillic letter one character and two bytes. Every markup is
// within its limit counted as the place counts it, and holds the text.
TEST(DestinationsTest, ALengthInThePlacesUnitHoldsMoreColours) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string text;
    std::string unit;
    std::size_t limit;
    std::string colourCode;
    std::size_t fewestColours;  // more than bytes give
  };
  const Case cases[] = {
      {"chat in UTF-16 units",
       {"--format", "section-hex", "--max-length", "256", "--unit", "utf16"},
       kChatMessage,
       "utf16",
       256,
       "\u00A7x",
       15},
      {"chat as its destination",
       {"--for", "minecraft-chat", "--stops", "gold,red"},
       "[ADMIN] Vasya: hello everyone, how are you doing today?",
       "utf16",
       256,
       "<#",
       20},
      {"signature in characters",
       {"--format", "bbcode", "--max-length", "255", "--unit", "codepoints"},
       kSignature,
       "codepoints",
       255,
       "[color=",
       9},
      {"phpBB signature",
       {"--for", "phpbb-signature"},
       kSignature,
       "codepoints",
       255,
       "[color=",
       9},
      {"SMF signature", {"--for", "smf-signature"}, kSignature, "codepoints", 300, "[color=", 11},
      {"a destination's unit given in bytes",
       {"--for", "phpbb-signature", "--unit", "bytes"},
       kSignature,
       "bytes",
       255,
       "[color=",
       1},
      {"a destination's limit given",
       {"--for", "minecraft-chat", "--max-length", "100"},
       kChatMessage,
       "utf16",
       100,
       "<#",
       5},
      {"--max-length in bytes is --max-bytes",
       {"--format", "section-hex", "--max-length", "256"},
       kChatMessage,
       "bytes",
       256,
       "\u00A7x",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.push_back(c.text);
    const RunResult result = RunProgram(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string markup = OneLine(result.out);
    EXPECT_LE(LengthIn(markup, c.unit), c.limit);
    EXPECT_GE(Count(markup, c.colourCode), c.fewestColours) << markup;
  }
  // --max-bytes counts bytes as before, and --max-length N --unit bytes is the same.
  const RunResult bytes =
      RunProgram({"--format", "section-hex", "--max-bytes", "256", kChatMessage});
  EXPECT_EQ(Count(bytes.out, "\u00A7x"), 10u);
  EXPECT_EQ(RunProgram(
                {"--format", "section-hex", "--max-length", "256", "--unit", "bytes", kChatMessage})
                .out,
            bytes.out);
}

// A Discord message: a code block fenced as ```ansi, in the eight colours such blocks show, the
// whole message within the limit, the fence counted; --colors and --max-length override.
TEST(DestinationsTest, DiscordWritesAFencedBlockInEightColoursWithinItsLimit) {
  struct Case {
    std::vector<std::string> args;
    std::size_t limit;
    int lowest;  // the colour codes allowed
    int highest;
  };
  const std::string text = "Hello, Discord! " + std::string(300, 'x');
  const Case cases[] = {
      {{"--for", "discord"}, 2000, 30, 37},
      {{"--for", "discord-nitro"}, 4000, 30, 37},
      {{"--for", "discord", "--max-length", "400"}, 400, 30, 37},
      {{"--for", "DISCORD", "--colors", "16"}, 2000, 30, 97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--preset", "rainbow", text});
    const RunResult result = RunProgram(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string message = OneLine(result.out);
    EXPECT_LE(LengthIn(message, "utf16"), c.limit);
    ASSERT_THAT(message, StartsWith("```ansi\n"));
    ASSERT_TRUE(message.ends_with("\x1B[0m\n```")) << message;
    std::vector<std::string> codes;
    EXPECT_EQ(WithoutCodes(message.substr(8, message.size() - 12), &codes), text);
    int colours = 0;
    for (const std::string& code : codes) {
      if (code == "0" || code == "1") continue;
      const int number = std::stoi(code);
      EXPECT_TRUE(number >= c.lowest && number <= c.highest && (number <= 37 || number >= 90))
          << code;
      ++colours;
    }
    EXPECT_GT(colours, 3);
  }
}

// The shells show the prompt's text as it was typed, whatever it holds, and the colours as
// escapes that take no width (bash's \001 and \002 around each), ending in a reset.
const std::string kPromptTexts[] = {
    "vasya@box",
    "a$b `echo hi` $(echo no) ${HOME} \\w \\$ \\\\ \"q\" 'q' !x !! 100% %n %~",
    "Вася ✓ \U0001F600 \\",
};

TEST(DestinationsTest, BashPromptShowsTheTextAsTypedAndWrapsEveryEscape) {
  for (const std::string& text : kPromptTexts) {
    SCOPED_TRACE(text);
    const RunResult result = RunProgram({"--for", "bash-prompt", "--stops", "gold,red", text});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string prompt = OneLine(result.out);
    const std::string shown =
        // Line editing on, as in an interactive shell: bash drops \[ and \] without it.
        ThroughShell("bash --norc --noprofile -c 'set -o emacs; PS1=$1; printf %s \"${PS1@P}\"' _",
                     prompt);
    // Every escape sits between \001 and \002, and nothing else does.
    std::string outside;
    std::string escapes;
    bool inside = false;
    for (const char c : shown) {
      if (c == '\001' || c == '\002') {
        EXPECT_EQ(inside, c == '\002');
        inside = c == '\001';
      } else {
        (inside ? escapes : outside) += c;
      }
    }
    EXPECT_FALSE(inside);
    EXPECT_EQ(outside, text);
    EXPECT_EQ(WithoutCodes(escapes), "") << "only colour codes take no width";
    EXPECT_TRUE(escapes.ends_with("\x1B[0m"));
  }
}

TEST(DestinationsTest, ZshPromptShowsTheTextAsTypedAndWrapsEveryEscape) {
  if (!Installed("zsh")) GTEST_SKIP() << "zsh is not installed (scripts/install-deps.sh adds it)";
  for (const std::string& text : kPromptTexts) {
    SCOPED_TRACE(text);
    const RunResult result = RunProgram({"--for", "zsh-prompt", "--stops", "gold,red", text});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string prompt = OneLine(result.out);
    // print -P expands a prompt as PROMPT is expanded (-r keeps print's own backslash escapes
    // out, which a prompt has not); %{ %} leave nothing behind, so the width is the text's.
    const std::string shown = ThroughShell("zsh -fc 'print -rnP -- \"$1\"' _", prompt);
    EXPECT_EQ(WithoutCodes(shown), text);
    EXPECT_TRUE(shown.ends_with("\x1B[0m"));
    // Each escape is marked as taking no width: %{ right before it, %} right after.
    const std::regex unmarked("(^|[^{])\x1B|\x1B\\[[0-9;]*m(?!%\\})");
    EXPECT_FALSE(std::regex_search(prompt, unmarked)) << prompt;
  }
}

// A MOTD: one server.properties value, the game's sixteen colours as \u00A7 codes, two lines
// joined by \n; each character's colour the nearest of the sixteen (red, FF0000, is c FF5555;
// blue, 0000FF, is 9 5555FF; gold, FFD700, is e FFFF55).
TEST(DestinationsTest, MinecraftMotdIsOnePropertiesValueOfTwoLines) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string read;  // the value as the server reads it
  };
  const Case cases[] = {
      {"two lines",
       {"--stops", "red,blue"},
       "AB\nCD\n",
       "\u00A7cA\u00A79B\u00A7r\n\u00A7cC\u00A79D\u00A7r"},
      {"one line, no end", {"--stops", "gold,gold"}, "Hi", "\u00A7eHi\u00A7r"},
      {"characters the file escapes",
       {"--stops", "red,red"},
       "a=b: #1! \\ é \U0001F600\n",
       "\u00A7ca=b: #1! \\ é \U0001F600\u00A7r"},
      {"bold after every colour",
       {"--stops", "red,blue", "--bold"},
       "AB\n",
       "\u00A7c\u00A7lA\u00A79\u00A7lB\u00A7r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--for", "minecraft-motd"});
    const RunResult result = RunProgram(args, c.input);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string value = OneLine(result.out);
    EXPECT_EQ(value.find_first_of("\n\r"), std::string::npos);
    for (const char ch : value) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << value;
    EXPECT_EQ(ReadPropertiesValue(value), c.read) << value;
  }
}

// Refused input names what is wrong and what is accepted; a refused line writes what a refused
// line writes today, an empty line, and the others are still written.
TEST(DestinationsTest, BadInputIsRefusedWithWhatIsAccepted) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;
    std::string out;
  };
  const Case cases[] = {
      {"unknown destination",
       {"--for", "twitter", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --for: 'twitter' is not a destination; destinations: minecraft-chat, "
       "minecraft-motd, discord, discord-nitro, phpbb-signature, smf-signature, bash-prompt, "
       "zsh-prompt\n" +
           kTry,
       ""},
      {"unknown unit",
       {"--max-length", "9", "--unit", "chars", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --unit: 'chars' is not a unit; units: bytes, codepoints, utf16\n" + kTry,
       ""},
      {"no length",
       {"--max-length", "0", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --max-length: the length must be a positive number, not 0\n" + kTry,
       ""},
      {"not a number",
       {"--max-length", "-3", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --max-length: '-3' is not a whole number 1..18446744073709551615 in "
       "decimal digits\n" +
           kTry,
       ""},
      {"a unit with nothing to count",
       {"--unit", "utf16", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --unit: a unit needs a length to count, from --max-length or a --for "
       "destination with a limit\n" +
           kTry,
       ""},
      {"bytes twice",
       {"--max-bytes", "9", "--max-length", "9", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --max-bytes and --max-length cannot be given together\n" + kTry,
       ""},
      {"a limit too small for any markup",
       {"--format", "section-hex", "--max-length", "5", "--unit", "utf16", "Hello"},
       "",
       kExitLineFailed,
       "tamrela-markup: markup needs at least 35 UTF-16 units, more than --max-length 5\n",
       "\n"},
      {"a limit smaller than the fence",
       {"--for", "discord", "--max-length", "10", "Hello"},
       "",
       kExitLineFailed,
       "tamrela-markup: markup needs at least 31 UTF-16 units, more than --max-length 10\n",
       "\n"},
      {"a destination's own limit",
       {"--for", "minecraft-chat", "--mode", "spectrum"},
       std::string(200, 'w') + "\nok\n",
       kExitLineFailed,
       "tamrela-markup: line 1: markup needs at least 378 UTF-16 units, more than "
       "minecraft-chat's 256\n",
       "\n<#00FFFF>o<#FF0000>k<reset>\n"},
      {"a MOTD of three lines",
       {"--for", "minecraft-motd", "--stops", "gold,gold"},
       "one\ntwo\nthree\n",
       kExitLineFailed,
       "tamrela-markup: line 3: minecraft-motd takes at most 2 lines\n",
       "\\u00A7eone\\u00A7r\\n\\u00A7etwo\\u00A7r\n\n"},
      {"a prompt of two lines",
       {"--for", "bash-prompt", "--colors", "8", "--stops", "red,red"},
       "a\nb\n",
       kExitLineFailed,
       "tamrela-markup: line 2: bash-prompt takes at most 1 line\n",
       "\\[\\e[31m\\]a\\[\\e[0m\\]\n\n"},
      {"a fence in the text",
       {"--for", "discord"},
       "ok\nsee ```here\n",
       kExitLineFailed,
       "tamrela-markup: line 2: text holds '```' at byte offset 4, which would end discord's "
       "block early\n",
       "```ansi\n\x1B[31mo\x1B[34mk\x1B[0m\n```\n\n"},
      {"a length for an escaped markup",
       {"--for", "zsh-prompt", "--max-length", "99", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --max-length: zsh-prompt escapes its markup after it is measured; it "
       "takes no length\n" +
           kTry,
       ""},
      {"bytes for an escaped markup",
       {"--for", "minecraft-motd", "--max-bytes", "99", "Hi"},
       "",
       kExitBadUsage,
       "tamrela-markup: --max-bytes: minecraft-motd escapes its markup after it is measured; it "
       "takes no length\n" +
           kTry,
       ""},
      {"across lines",
       {"--for", "discord", "--across-lines"},
       "Hi\n",
       kExitBadUsage,
       "tamrela-markup: --for and --across-lines cannot be given together\n" + kTry,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRun(RunProgram(c.args, c.input), c.status, c.err, c.out);
  }
}

// --list-destinations prints every row with its format, unit and limit.
TEST(DestinationsTest, ListDestinationsPrintsEveryRow) {
  const RunResult result = RunProgram({"--list-destinations"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = tamrela::testing::Lines(result.out);
  ASSERT_EQ(lines.size(), kDestinations.size());
  for (std::size_t k = 0; k < kDestinations.size(); ++k) {
    const DestinationInfo& row = kDestinations[k];
    SCOPED_TRACE(row.name);
    EXPECT_THAT(lines[k], StartsWith(std::string(row.name) + " "));
    EXPECT_THAT(lines[k], HasSubstr(" " + std::string(InfoOf(row.format).name) + " "));
    const std::string mostLines = row.mostLines == 1
                                      ? "at most 1 line"
                                      : "at most " + std::to_string(row.mostLines) + " lines";
    EXPECT_THAT(lines[k], HasSubstr(row.limit != 0 ? std::to_string(row.limit) + " " +
                                                         std::string(InfoOf(row.unit).plural)
                                    : row.mostLines != 0 ? mostLines
                                                         : std::string("no limit")));
    EXPECT_LE(CodePoints(lines[k]).size(), 80u) << "fits 80 columns";
  }
}

// The README's PS1 line, run in bash with the program first on the PATH, gives a prompt that
// shows the user and the host, then bash's own "$ " (or "# " for root).
TEST(DestinationsTest, TheReadmesPromptLineWorks) {
  const std::string readme = tamrela::testing::ReadFile(TAMRELA_README);
  std::smatch line;
  ASSERT_TRUE(std::regex_search(readme, line, std::regex("\nPS1=\"\\$\\(tamrela-markup [^\n]*")));
  const std::string program(TAMRELA_MARKUP_BINARY);
  const std::string directory = program.substr(0, program.rfind('/'));
  const tamrela::testing::TempDir dir("tamrela-readme-prompt");
  std::ofstream(dir.path() / "line") << line.str().substr(1) << "\n";
  const int status = tamrela::testing::RunShell(
      "PATH=" + tamrela::testing::ShellQuote(directory) +
      ":\"$PATH\" USER=vasya HOSTNAME=box bash --norc --noprofile -c 'set -o emacs; . " +
      dir.Quoted("line") + "; printf %s \"${PS1@P}\"' >" + dir.Quoted("shown"));
  ASSERT_EQ(status, 0);
  std::string shown;
  bool hidden = false;
  for (const char c : dir.Read("shown")) {
    if (c == '\001' || c == '\002') {
      hidden = c == '\001';
    } else if (!hidden) {
      shown += c;
    }
  }
  EXPECT_TRUE(shown == "vasya@box $ " || shown == "vasya@box # ") << shown;
}

// The manual and the README name each destination and its limit's source.
TEST(DestinationsTest, TheManualAndTheReadmeNameEveryDestination) {
  const std::string manual = tamrela::testing::ReadFile(TAMRELA_MANUAL_PAGE);
  const std::string readme = tamrela::testing::ReadFile(TAMRELA_README);
  for (const DestinationInfo& row : kDestinations) {
    std::string roff;
    for (const char c : row.name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_THAT(manual, HasSubstr("\n.B " + roff + "\n")) << row.name;
    EXPECT_THAT(readme, HasSubstr("| `" + std::string(row.name) + "` |")) << row.name;
  }
}

}  // namespace
}  // namespace tamrela::cli::testing
