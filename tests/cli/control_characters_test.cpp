// Control characters in the text, through the real program: every format with no place for them
// shows them as the ansi format does, as control pictures (C1 controls as U+FFFD), with --escape
// or without, while tab and the line ends keep their meaning. Font markup, the window's, passes
// them on as it passes all text; tellraw-json escapes them as JSON does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "run_program.h"

namespace tamrela::cli {
namespace {

using testing::ExpectRun;
using testing::RunProgram;

// NUL, ESC, DEL, tab, a C1 control (NEL) and SOH, in one colour so that the markup is one run.
const std::string kLine = std::string("a\0b\x1B[31mc\x7F", 10) +
                          "d\te\xC2\x85"
                          "f\x01";
const std::string kControls = kLine + "\n";
const std::string kShown = "a\u2400b\u241B[31mc\u2421d\te\uFFFDf\u2401";

TEST(ControlCharactersTest, FormatsWithoutAPlaceForThemShowPictures) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {{"--format", "html"}, kControls, "<span style=\"color:#FF0000\">" + kShown + "</span>\n"},
      {{"--format", "html", "--escape"},
       kControls,
       "<span style=\"color:#FF0000\">" + kShown + "</span>\n"},
      {{"--format", "bbcode"}, kControls, "[color=#FF0000]" + kShown + "[/color]\n"},
      {{"--format", "bbcode", "--escape"}, kControls, "[color=#FF0000]" + kShown + "[/color]\n"},
      {{"--format", "minimessage"}, kControls, "<#FF0000>" + kShown + "<reset>\n"},
      {{"--format", "minimessage-gradient"}, kControls, "<#FF0000>" + kShown + "<reset>\n"},
      {{"--format", "legacy"}, kControls, "&#FF0000" + kShown + "&r\n"},
      {{"--format", "legacy", "--escape"}, kControls, "&#FF0000" + kShown + "&r\n"},
      {{"--format", "ampersand-hex"}, kControls, "&x&F&F&0&0&0&0" + kShown + "&r\n"},
      {{"--format", "section-hex"},
       kControls,
       "\u00A7x\u00A7F\u00A7F\u00A70\u00A70\u00A70\u00A70" + kShown + "\u00A7r\n"},
      {{"--template", "<b title=\"{text}\">{text}</b>", "--template-escape", "html"},
       kControls,
       "<b title=\"" + kShown + "\">" + kShown + "</b>\n"},
      // The terminal's own text, as it was.
      {{"--format", "ansi"}, kControls, "\x1B[38;2;255;0;0m" + kShown + "\x1B[0m\n"},
      // Across lines, tab and the line ends stay what they are: a CR LF is the line's end.
      {{"--format", "html", "--across-lines"},
       std::string("a\0\tb\r\nc\x1B\n", 9),
       "<span style=\"color:#FF0000\">a\u2400\tb</span>\r\n<span "
       "style=\"color:#FF0000\">c\u241B</span>\n"},
      {{"--format", "bbcode", "--across-lines", "--layout", "columns"},
       "a\x01\tb\nc\x7F\n",
       "[color=#FF0000]a\u2401\tb[/color]\n[color=#FF0000]c\u2421[/color]\n"},
      // The window's markup, and --escape's entities in it, pass every other character on.
      {{"--format", "font"},
       kControls,
       "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>" + kLine +
           "</font></font></B>\n"},
      {{"--format", "font", "--escape"},
       kControls,
       "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>" + kLine +
           "</font></font></B>\n"},
      // JSON has an escape of its own for C0 controls, and DEL and C1 controls are text in it.
      {{"--format", "tellraw-json"},
       kControls,
       "[{\"color\":\"#FF0000\",\"text\":\"a\\u0000b\\u001B[31mc\x7F"
       "d\\te\xC2\x85"
       "f\\u0001\"}]\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--stops", "red, red"});
    SCOPED_TRACE(::testing::PrintToString(args));
    ExpectRun(RunProgram(args, c.input), kExitSuccess, "", c.out);
  }
}

}  // namespace
}  // namespace tamrela::cli
