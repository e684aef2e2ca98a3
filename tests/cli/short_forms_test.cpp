// Markup made to go somewhere, through the real program: a rank prefix whose colour and style end
// with it, MiniMessage's own gradient tags, a JSON style written once, and white space that takes
// no step of the colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace tamrela::cli::testing {
namespace {

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ShortFormsTest, AsSeen) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<std::string> admin = {"--bold", "--stops", "gold, red", "[ADMIN]"};
  const auto with = [&admin](std::vector<std::string> args) {
    args.insert(args.end(), admin.begin(), admin.end());
    return args;
  };
  const Case cases[] = {
      // A message pasted after the prefix takes none of its bold or colour.
      {with({"--format", "minimessage"}),
       "<b><#FFD700>[<#FFB300>A<#FF8F00>D<#FF6C00>M<#FF4800>I<#FF2400>N<#FF0000>]<reset>\n"},
      {with({"--format", "legacy"}),
       "&#FFD700&l[&#FFB300&lA&#FF8F00&lD&#FF6C00&lM&#FF4800&lI&#FF2400&lN&#FF0000&l]&r\n"},
      {with({"--format", "ampersand-hex"}),
       "&x&F&F&D&7&0&0&l[&x&F&F&B&3&0&0&lA&x&F&F&8&F&0&0&lD&x&F&F&6&C&0&0&lM&x&F&F&4&8&0&0&lI"
       "&x&F&F&2&4&0&0&lN&x&F&F&0&0&0&0&l]&r\n"},
      {with({"--format", "section-hex"}),
       "\u00A7x\u00A7F\u00A7F\u00A7D\u00A77\u00A70\u00A70\u00A7l[\u00A7x\u00A7F\u00A7F\u00A7B"
       "\u00A73\u00A70\u00A70\u00A7lA\u00A7x\u00A7F\u00A7F\u00A78\u00A7F\u00A70\u00A70\u00A7lD"
       "\u00A7x\u00A7F\u00A7F\u00A76\u00A7C\u00A70\u00A70\u00A7lM\u00A7x\u00A7F\u00A7F\u00A74"
       "\u00A78\u00A70\u00A70\u00A7lI\u00A7x\u00A7F\u00A7F\u00A72\u00A74\u00A70\u00A70\u00A7lN"
       "\u00A7x\u00A7F\u00A7F\u00A70\u00A70\u00A70\u00A70\u00A7l]\u00A7r\n"},
      // MiniMessage's own form, 43 bytes: as short as <b><gradient:gold:red>[ADMIN]</gradient></b>.
      {with({"--format", "minimessage-gradient"}), "<b><gradient:#FFD700:#FF0000>[ADMIN]<reset>\n"},
      {{"--format", "minimessage-gradient", "Welcome back to the server, have a nice day!!!"},
       "<gradient:#FF0000:#0000FF>Welcome back to the server, have a nice day!!!<reset>\n"},
      // The style once, in a first component the others take it from.
      {{"--format", "tellraw-json", "--bold", "--stops", "gold, red", "Hi you"},
       R"([{"text":"","bold":true},{"color":"#FFD700","text":"H"},{"color":"#FFAC00","text":"i"},)"
       R"({"color":"#FF8100","text":" "},{"color":"#FF5600","text":"y"},)"
       R"({"color":"#FF2B00","text":"o"},{"color":"#FF0000","text":"u"}])"
       "\n"},
      // White space takes no step and no colour of its own.
      {{"--format", "minimessage", "--skip-spaces", "--stops", "gold, red", "a b  c"},
       "<#FFD700>a <#FF6C00>b  <#FF0000>c<reset>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ExpectRun(RunProgram(c.args), 0, "", c.out);
  }
}

// Twenty components in the issue's line carry the style once, not twenty times.
TEST(ShortFormsTest, TellrawWritesAStyleOnce) {
  const RunResult result = RunProgram({"--format", "tellraw-json", "--bold", "--italic", "--stops",
                                       "gold, red", "Twenty characters!!!"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Occurrences(result.out, R"("bold":true)"), 1U) << result.out;
  EXPECT_EQ(Occurrences(result.out, R"("italic":true)"), 1U) << result.out;
  EXPECT_EQ(Occurrences(result.out, R"("color")"), 20U) << result.out;
}

TEST(ShortFormsTest, SkipSpacesCountsTheShortestTextWithoutThem) {
  ExpectRun(RunProgram({"--mode", "4", "--skip-spaces", "ab cd ef gh"}), 1,
            "tamrela-markup: text has 8 characters besides white space, mode 4 needs at least 9\n",
            "<B><font size=4 face=\"Times New Roman\">ab cd ef gh</font></B>\n");
  ExpectRun(RunProgram({"--skip-spaces", "--across-lines"}), 2,
            "tamrela-markup: --skip-spaces and --across-lines cannot be given together\n"
            "Try 'tamrela-markup --help'.\n",
            "");
}

}  // namespace
}  // namespace tamrela::cli::testing
