#pragma once

// Helpers shared by the engine's and the command-line tool's tests.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "markup/coloring/random_source.h"
#include "markup/markup.h"
#include "markup/reading/markup_readers.h"
#include "markup/text/utf8.h"
#include "markup/writing/formats.h"

namespace tamrela::testing {

inline constexpr Rgb kRed{0xFF, 0, 0};
inline constexpr Rgb kLime{0, 0xFF, 0};
inline constexpr Rgb kYellow{0xFF, 0xFF, 0};
inline constexpr Rgb kBlue{0, 0, 0xFF};

inline constexpr Mode kModes[] = {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor,
                                  Mode::FourColor};

// One coloured element of a markup: its colour code and content; bare text has an empty code.
struct Element {
  std::string code;
  std::string content;
  friend bool operator==(const Element&, const Element&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Element& e) {
    return out << '{' << e.code << " \"" << e.content << "\"}";
  }
};

// Splits font markup without its style wrapper into elements, as the engine's font reader reads
// it: a run per element, each with its colour's code. The text must hold no markup of its own.
inline std::vector<Element> Elements(std::string_view markup) {
  MarkupRead read;
  ReadFontMarkup(markup, read);
  std::vector<Element> elements;
  for (const ReadRun& run : read.runs) {
    elements.push_back({run.color ? RgbToHtmlCode(*run.color) : "",
                        read.text.substr(run.begin, run.end - run.begin)});
  }
  return elements;
}

// Splits font markup without its style wrapper into elements by the pattern the font writer
// writes, taking each element's text as it stands up to its "</font>": for texts that hold markup
// of their own, which any reader of the format would read as markup, to check that the writer
// keeps them whole. The text must not hold "</font>".
inline std::vector<Element> LiteralElements(std::string_view markup) {
  constexpr std::string_view kOpen = "<font color=";
  constexpr std::string_view kClose = "</font>";
  std::vector<Element> elements;
  while (!markup.empty()) {
    if (!markup.starts_with(kOpen)) {
      const std::size_t next = markup.find(kOpen);
      elements.push_back({"", std::string(markup.substr(0, next))});
      markup.remove_prefix(next == std::string_view::npos ? markup.size() : next);
      continue;
    }
    const std::size_t codeEnd = markup.find('>');
    const std::size_t textEnd = markup.find(kClose, codeEnd);
    if (codeEnd == std::string_view::npos || textEnd == std::string_view::npos) {
      throw std::runtime_error("unclosed element");
    }
    elements.push_back({std::string(markup.substr(kOpen.size(), codeEnd - kOpen.size())),
                        std::string(markup.substr(codeEnd + 1, textEnd - codeEnd - 1))});
    markup.remove_prefix(textEnd + kClose.size());
  }
  return elements;
}

// The markup between `head` and `tail`, which it must start and end with.
inline std::string_view Strip(std::string_view markup, std::string_view head,
                              std::string_view tail) {
  if (!markup.starts_with(head) || !markup.ends_with(tail)) {
    throw std::runtime_error("markup lacks its style wrapper");
  }
  markup.remove_prefix(head.size());
  markup.remove_suffix(tail.size());
  return markup;
}

// Every colour whose channels are each a multiple of `step` up to 255.
inline std::vector<Rgb> ColorGrid(int step) {
  std::vector<Rgb> colors;
  for (int red = 0; red < 256; red += step) {
    for (int green = 0; green < 256; green += step) {
      for (int blue = 0; blue < 256; blue += step) {
        colors.push_back({static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                          static_cast<std::uint8_t>(blue)});
      }
    }
  }
  return colors;
}

// The runs as elements: each run's colour code and text; a bare run has an empty code.
inline std::vector<Element> ElementsOf(std::span<const ColoredRun> runs) {
  std::vector<Element> elements;
  for (const ColoredRun& run : runs) {
    elements.push_back({run.color ? RgbToHtmlCode(*run.color) : "", std::string(run.text)});
  }
  return elements;
}

// `markup` in the default wrapper (bold, size 4, Times New Roman).
inline std::string Styled(const std::string& markup) {
  return "<B><font size=4 face=\"Times New Roman\">" + markup + "</font></B>";
}

// One font element: `text` in the colour `code`.
inline std::string FontElement(const std::string& code, const std::string& text) {
  return "<font color=" + code + ">" + text + "</font>";
}

// The markup inside the default wrapper (bold, size 4, Times New Roman).
inline std::string_view Unwrapped(std::string_view markup) {
  return Strip(markup, "<B><font size=4 face=\"Times New Roman\">", "</font></B>");
}

// The text a markup in the default style shows: its elements' contents, in order.
inline std::string TextOf(std::string_view markup) {
  std::string text;
  for (const Element& e : Elements(Unwrapped(markup))) text += e.content;
  return text;
}

// The same for a text that holds markup of its own (see LiteralElements).
inline std::string LiteralTextOf(std::string_view markup) {
  std::string text;
  for (const Element& e : LiteralElements(Unwrapped(markup))) text += e.content;
  return text;
}

// The output format `format` with every other choice at its default.
inline OutputFormat FormatOf(Format format) {
  OutputFormat output;
  output.format = format;
  return output;
}

// The style parts italic and bold, on or off as the window's two check boxes set them.
constexpr StyleParts ItalicBold(bool italic, bool bold) {
  StyleParts parts;
  parts.set(StylePart::Italic, italic);
  parts.set(StylePart::Bold, bold);
  return parts;
}

// A request for `text` in `mode` with a fresh window's stops and limits.
inline MarkupRequest Request(Mode mode, std::string text) {
  MarkupRequest request;
  request.mode = mode;
  request.text = std::move(text);
  request.stops = DefaultStops(mode);
  request.limits = DefaultLimits(mode);
  return request;
}

// Hands out scripted draws (0 once they run out) and records the bounds asked for.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> draws = {}) : draws_(std::move(draws)) {}
  int UniformBelow(int bound) override {
    bounds.push_back(bound);
    if (draws_.empty()) return 0;
    const int draw = draws_.front();
    draws_.pop_front();
    if (draw < 0 || draw >= bound) throw std::logic_error("scripted draw out of range");
    return draw;
  }
  std::vector<int> bounds;

 private:
  std::deque<int> draws_;
};

// The lines of a text as getline reads them: a last line without a line end counts.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A 10 MB line of mixed text with no line feed in it: long ASCII stretches, Cyrillic, emoji,
// accents, a lone CR, NUL, Hebrew, flags and markup characters.
inline std::string TenMegabyteLine() {
  using namespace std::string_literals;
  const std::string pieces[] = {std::string(5'000, 'a'),
                                "Привет, мир! ",
                                "e\u0301",
                                "\r",
                                "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                "\0"s,
                                "שלום ",
                                "\U0001F1F7\U0001F1FA",
                                "<&>"};
  std::string text;
  text.reserve(10'500'000);
  for (std::size_t k = 0; text.size() < 10'000'000; ++k) text += pieces[(k * 7 + k / 9) % 9];
  return text + "z";
}

// `arg` quoted for the shell.
inline std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted.append(c == '\'' ? "'\\''" : std::string(1, c));
  return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temporary folder, removed with all it holds when this goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "tamrela-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path in the folder, quoted for the shell.
  std::string Quoted(const std::string& name) const { return ShellQuote((path_ / name).string()); }
  std::string Read(const std::string& name) const { return ReadFile(path_ / name); }

 private:
  std::filesystem::path path_;
};

// Runs `command` in bash. Returns its exit status, or -1 when it did not exit (killed by a
// signal, or no shell to run it).
inline int RunShell(const std::string& command) {
  const int raw = std::system(("bash -c " + ShellQuote(command)).c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// AddressSanitizer reserves far more address space than a test's limit on it would leave.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The address space this process holds now, in bytes.
inline rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Limits this process's address space while it lives.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t bytes) {
    getrlimit(RLIMIT_AS, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { Lift(); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  void Lift() const { setrlimit(RLIMIT_AS, &saved_); }

 private:
  rlimit saved_{};
};

// The colours of the code points of `text` but its backslashes, which in Terraria's chat show
// the colour after them where they end a run (terraria_tags.h; format_round_trip_test holds
// them to it).
inline std::vector<std::optional<Rgb>> ButOfBackslashes(
    const std::vector<std::optional<Rgb>>& colors, std::string_view text) {
  std::vector<std::optional<Rgb>> kept;
  std::size_t k = 0;
  ForEachCodePoint(text, [&](std::int32_t code, std::string_view) {
    if (k < colors.size() && code != '\\') kept.push_back(colors[k]);
    ++k;
  });
  return kept;
}

}  // namespace tamrela::testing
