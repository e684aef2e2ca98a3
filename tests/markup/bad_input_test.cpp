// Texts a user may paste that are not plain letters: controls, right-to-left scripts, emoji
// sequences, markup, malformed UTF-8 and very long lines. Every mode must give markup that holds
// the text whole, or refuse it with the right exception.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "markup/coloring/palette_slots.h"
#include "markup/markup.h"
#include "markup/text/characters.h"
#include "test_support.h"

namespace tamrela {
namespace {

using namespace std::string_literals;
using testing::Element;
using testing::kModes;
using testing::LiteralElements;
using ::testing::Property;
using testing::Request;
using testing::ScriptedRandom;
using testing::TenMegabyteLine;
using ::testing::Throws;
using testing::Unwrapped;

// The most elements a mode writes with its default limits: the spectrum's 19 slots; each
// transition at most one colour more than its limit.
std::size_t MostElements(Mode mode) {
  if (mode == Mode::Spectrum) return kSpectrumSlots;
  return static_cast<std::size_t>(LimitCount(mode) * (MaxLimit(mode) + 1));
}

bool IsColorCode(std::string_view code) {
  return code.size() == 6 && code.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// Whether a character starts at `byte` (or the text ends there), found by bisecting the
// character positions.
bool IsBoundary(const TextCharacters& characters, std::size_t byte) {
  std::size_t low = 0;
  std::size_t high = characters.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t position[] = {middle};
    if (characters.ByteOffsets(position)[0] < byte) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const std::size_t position[] = {low};
  return characters.ByteOffsets(position)[0] == byte;
}

// Colours `text` in `mode` and checks that the elements hold the whole text in order, each
// element starting and ending on a character boundary. The text must not hold "</font>", which
// would make the elements ambiguous to read back.
std::vector<Element> ExpectTextKept(const std::string& text, Mode mode) {
  ScriptedRandom random;
  const std::vector<Element> elements =
      LiteralElements(Unwrapped(MakeMarkup(Request(mode, text), random)));
  EXPECT_LE(elements.size(), MostElements(mode));

  const TextCharacters characters(text);
  std::string joined;
  for (const Element& e : elements) {
    EXPECT_TRUE(e.code.empty() ? e.content == " " : IsColorCode(e.code)) << e;
    EXPECT_TRUE(IsBoundary(characters, joined.size()))
        << "element starts inside a character: " << e;
    joined += e.content;
  }
  EXPECT_EQ(joined.size(), text.size());
  EXPECT_TRUE(joined == text) << "the elements do not hold the text";
  return elements;
}

struct TextCase {
  const char* name;
  std::string text;
  std::size_t characters;
};

// Each long enough for every mode.
const TextCase kAwkwardTexts[] = {
    {"NUL and C0 controls", std::string("a\0b\x01\x02\x07\x08\x0B\x0C\x1A\x1B[31mz\x7F", 17), 17},
    {"C1 controls", "a\u0080b\u0085c\u009Fdef", 9},
    {"CR, LF and CR LF inside", "a\rb\nc\r\nd\n\re", 11},
    {"accent after a control", "\n\u0301\t\u0301\0\u0301abc"s, 9},
    {"Hebrew with points", "שָׁלוֹם עוֹלָם", 9},
    {"Arabic with harakat", "مَرْحَبًا بِالعَالَم", 13},
    {"direction controls", "\u202Eabc\u202C\u200F\u05D0\u200E1\u2067x\u2069", 12},
    {"family, flags, skin tone",
     "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1F7\U0001F1FA"
     "\U0001F1FA\U0001F1E6\U0001F44D\U0001F3FD\U0001F44B\U0001F3FF\u2764\uFE0Fab\U0001F1F7xyz",
     12},
    {"keycap, rainbow flag, tag flag",
     "1\uFE0F\u20E3#\uFE0F\u20E3\U0001F3F3\uFE0F\u200D\U0001F308"
     "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007Fabcdef",
     10},
    {"markup", "<script>alert(1)</script><font color=FF0000><B>&lt;&amp;\"'<!--]]>", 65},
    {"every plane",
     "\uE000\uFFFD\uFFFE\uFFFF\U00010000\U0001D11E\U00020000\U00030000\U000E0001\U000F0000"
     "\U0010FFFF",
     11},
    {"byte-order mark and invisible formats", "\uFEFFab\u200Bc\u00ADd\u2060e\u034Ff", 10},
};

TEST(MakeMarkupBadInputTest, AwkwardTextsKeepEveryCharacter) {
  for (const TextCase& c : kAwkwardTexts) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CountCharacters(c.text), c.characters);
    for (const Mode mode : kModes) {
      SCOPED_TRACE(static_cast<int>(mode));
      ExpectTextKept(c.text, mode);
    }
  }
}

TEST(MakeMarkupBadInputTest, EmojiSequencesStayInOneElement) {
  const std::vector<std::string> sequences = {
      "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
      "\U0001F1F7\U0001F1FA",
      "\U0001F44D\U0001F3FD",
      "1\uFE0F\u20E3",
      "\U0001F3F3\uFE0F\u200D\U0001F308",
      "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"};
  // Enough sequences that the gradients put several characters into some elements and one
  // into others, so every sequence meets an element edge somewhere.
  std::string text;
  for (int round = 0; round < 7; ++round) {
    for (const std::string& sequence : sequences) text += sequence;
  }
  ASSERT_EQ(CountCharacters(text), 42u);
  for (const Mode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::size_t whole = 0;
    for (const Element& e : ExpectTextKept(text, mode)) {
      for (const std::string& sequence : sequences) {
        for (std::size_t at = e.content.find(sequence); at != std::string::npos;
             at = e.content.find(sequence, at + sequence.size())) {
          ++whole;
        }
      }
    }
    EXPECT_EQ(whole, 42u);
  }
}

TEST(MakeMarkupBadInputTest, FontEndTagInTheTextPassesThrough) {
  // Equal stops give one element per piece, so the text is easy to find even though it holds
  // "</font>": 32 characters, in halves for three colours and in 12, 10 and 10 for four (both
  // leftovers drawn to the first piece).
  const std::string text = "x</font></B><font color=000000>y";
  const auto element = [](const std::string& content) {
    return testing::FontElement("12AB9F", content);
  };
  const std::pair<Mode, std::string> cases[] = {
      {Mode::TwoColor, element(text)},
      {Mode::ThreeColor, element(text.substr(0, 16)) + element(text.substr(16))},
      {Mode::FourColor,
       element(text.substr(0, 12)) + element(text.substr(12, 10)) + element(text.substr(22))},
  };
  for (const auto& [mode, elements] : cases) {
    MarkupRequest request = Request(mode, text);
    request.stops.assign(request.stops.size(), Rgb{0x12, 0xAB, 0x9F});
    ScriptedRandom random;
    EXPECT_EQ(MakeMarkup(request, random), testing::Styled(elements)) << static_cast<int>(mode);
  }
}

TEST(MakeMarkupBadInputTest, MalformedUtf8IsRefusedInEveryMode) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"\uFEFFabcdefghij\xC0\xAF", 13},            // overlong "/" after a byte-order mark
      {"abcdefghij\xED\xA0\xBD\xED\xB8\x80", 10},  // a surrogate pair in CESU-8
      {"abcdefghij\xF8\x88\x80\x80\x80", 10},      // a five-byte form
      {"abcdefghij\xFE\xFF", 10},
      {"\x80"s + "abcdefghij", 0},
      {"abcdefghij\xE2\x82", 10},   // cut short at the end
      {"abcdefghij\xE2\x82z", 10},  // cut short before ASCII
      {"abcdefghij\xE2\r\n", 10},   // cut short before a line end
      {std::string("abc\0defghij\xC3", 12), 11},
  };
  for (const auto& [text, offset] : cases) {
    for (const Mode mode : kModes) {
      ScriptedRandom random;
      EXPECT_THAT([&] { MakeMarkup(Request(mode, text), random); },
                  Throws<InvalidText>(Property(&InvalidText::byteOffset, offset)))
          << ::testing::PrintToString(text);
    }
  }
}

TEST(MakeMarkupBadInputTest, TenMegabyteLineInEveryMode) {
  const std::string mixed = TenMegabyteLine();
  const std::string ascii(10'000'000, 'x');
  for (const Mode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    ExpectTextKept(mixed, mode);
    ExpectTextKept(ascii, mode);
  }
}

TEST(MakeMarkupBadInputTest, MalformedByteAtTheEndOfATenMegabyteLine) {
  const std::string text = TenMegabyteLine() + "\xFF";
  for (const Mode mode : kModes) {
    ScriptedRandom random;
    EXPECT_THAT([&] { MakeMarkup(Request(mode, text), random); },
                Throws<InvalidText>(Property(&InvalidText::byteOffset, text.size() - 1)));
  }
}

}  // namespace
}  // namespace tamrela
