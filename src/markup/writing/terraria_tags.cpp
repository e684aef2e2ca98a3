#include "markup/writing/terraria_tags.h"

#include <optional>
#include <string>
#include <string_view>

#include "markup/writing/run_merging.h"

// What this writer relies on, not checked against the game itself: the colour tag as the game's
// wiki documents it, [c/RRGGBB:text], and the one pattern its chat finds every tag with, as
// published plugin and mod code quotes it: '[' not right after a backslash, a name of 1 to 10
// ASCII letters, optionally '/' and options holding no ':', ':', a text of at least one
// character (lazily), and the first ']' after that not right after a backslash. Tags are found
// left to right and never nest, so a '[' inside a tag's text is text; backslashes are shown as
// they are, never taken away. A tag of a name no handler is registered for shows its text in the
// chat's own colour, which is how uncoloured text that would open a tag is written; a mod that
// registered the name used for it would change that.

namespace tamrela {
namespace {

// Shows its text as the chat's own, uncoloured text: a name the game gives no tag.
constexpr std::string_view kPlainTagOpen = "[raw:";
constexpr std::size_t kLongestTagName = 10;

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the '[' at `at` would open a tag: a name of letters, then ':' or '/'.
bool OpensTag(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && end - at <= kLongestTagName && IsAsciiLetter(text[end])) ++end;
  const std::size_t letters = end - at - 1;
  return letters >= 1 && letters <= kLongestTagName && end < text.size() &&
         (text[end] == ':' || text[end] == '/');
}

std::size_t TrailingBackslashes(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && text[text.size() - 1 - count] == '\\') ++count;
  return count;
}

class TagWriter {
 public:
  TagWriter(MarkupBuffer& out, const Dialect& dialect) : out_(out), dialect_(dialect) {}

  // A coloured stretch of written text: its tags, closed before each line end.
  void Colored(const Rgb& color, std::string_view text) {
    for (std::size_t at = 0;;) {
      const std::size_t end = text.find('\n', at);
      ColoredLine(color, text.substr(at, end == std::string_view::npos ? end : end - at));
      if (end == std::string_view::npos) return;
      Plain("\n");
      at = end + 1;
    }
  }

  // Uncoloured text, the backslashes held back before it first, each '[' that would open a tag
  // inside a tag of its own that shows it uncoloured. Its own last backslashes are held back in
  // turn, as a tag after them would not open.
  void Plain(std::string_view text) {
    held_ += text;
    const std::string_view line =
        std::string_view(held_).substr(0, held_.size() - TrailingBackslashes(held_));
    std::size_t plain = 0;
    for (std::size_t at = line.find('['); at != std::string_view::npos;
         at = line.find('[', at + 1)) {
      if ((at > 0 && line[at - 1] == '\\') || !OpensTag(line, at)) continue;
      out_.AppendText(line.substr(plain, at - plain));
      // The '[' as the tag's one character, the ']' after it closing the tag.
      out_ += kPlainTagOpen;
      out_ += "[]";
      plain = at + 1;
    }
    out_.AppendText(line.substr(plain));
    held_.erase(0, line.size());
  }

  // The backslashes still held back, where nothing follows them.
  void Finish() {
    out_.AppendText(held_);
    held_.clear();
  }

 private:
  // A coloured stretch of one line: a tag from each ']' that would close the tag before it, and
  // the backslashes it ends with held back for what follows.
  void ColoredLine(const Rgb& color, std::string_view text) {
    const std::string_view body = text.substr(0, text.size() - TrailingBackslashes(text));
    std::size_t start = 0;
    for (std::size_t at = 1; at <= body.size(); ++at) {
      if (at < body.size() && (body[at] != ']' || body[at - 1] == '\\')) continue;
      Tag(color, body.substr(start, at - start));
      start = at;
    }
    held_ += text.substr(body.size());
  }

  // One tag: a ']' at the start of its text is its one character that no ']' may close, and
  // what was held back goes first, a backslash there keeping the ']' after it from closing.
  void Tag(const Rgb& color, std::string_view text) {
    if (text.empty()) return;
    out_ += dialect_.runOpen;
    dialect_.color(out_, color, palette_);
    out_ += dialect_.runMiddle;
    out_.AppendText(held_);
    held_.clear();
    out_.AppendText(text);
    out_ += dialect_.runClose;
  }

  MarkupBuffer& out_;
  const Dialect& dialect_;
  PaletteEntries palette_{TerminalColors::TrueColor};
  std::string held_;  // backslashes that may end no tag, for what follows them
};

}  // namespace

bool AppendTerrariaRuns(MarkupBuffer& out, std::span<const ColoredRun> runs, const Dialect& dialect,
                        TextWriter text, const FontStyle&) {
  TagWriter tags(out, dialect);
  bool colored = false;
  MarkupBuffer written;
  for (std::size_t k = 0; k < runs.size();) {
    if (runs[k].text.empty()) {
      ++k;
      continue;
    }
    const std::optional<Rgb>& color = runs[k].color;
    const std::size_t end =
        SameColorEnd(runs, k, [](const std::optional<Rgb>& next, const std::optional<Rgb>& first) {
          return next == first;
        });
    written.bytes().clear();
    for (; k < end; ++k) text(written, runs[k].text);
    if (color) {
      tags.Colored(*color, written.bytes());
      colored = true;
    } else {
      tags.Plain(written.bytes());
    }
  }
  tags.Finish();
  return colored;
}

}  // namespace tamrela
