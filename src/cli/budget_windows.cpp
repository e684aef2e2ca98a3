#include "cli/budget_windows.h"

#include "cli/character_windows.h"
#include "cli/window_coloring.h"
#include "markup/coloring/modes.h"
#include "markup/errors.h"
#include "markup/writing/formats.h"
#include "markup/writing/size_budget.h"

namespace tamrela::cli {
namespace {

// Each try colours the line through the windows a long line is written in, into a buffer that
// counts the markup and drops it.
class WindowPasses final : public CappedPasses {
 public:
  WindowPasses(std::string_view text, const LineRules& rules, std::size_t windowBytes)
      : text_(text), rules_(rules), windowBytes_(windowBytes), characters_(CountCharacters(text)) {}

  std::size_t SizeAt(const CheckedSettings& capped) override {
    std::size_t count = 0;
    MarkupBuffer counter = MarkupBuffer::Counting(count);
    Write(counter, capped);
    return count + counter.bytes().size();
  }
  std::size_t characters() const override { return characters_; }

  // The line's markup in `capped`. Throws TextTooShort as the line coloured whole would.
  void Write(MarkupBuffer& out, const CheckedSettings& capped) {
    if (characters_ < static_cast<std::size_t>(capped.minimumLength())) {
      throw TextTooShort(capped.minimumLength());
    }
    WindowColoring coloring(out, capped, rules_.format, rules_.random, characters_, {},
                            /*textLasts=*/true);
    CharacterWindows windows(windowBytes_, TraitsOf(capped.mode()).bareSpaces);
    for (std::string_view rest = text_; !rest.empty();) {
      rest.remove_prefix(windows.Add(rest));
      while (const auto window = windows.Next(false)) coloring.Take(InLine(*window), false);
    }
    while (const auto window = windows.Next(true)) coloring.Take(InLine(*window), true);
    coloring.Close();
  }

 private:
  // The window as it lies in the line held whole rather than in the copy the windows cut it
  // from, so that its texts last until the line is written: a template holds a stretch of
  // many windows where it lies, and the writer hands long stretches on from where they are.
  CharacterWindows::Window InLine(CharacterWindows::Window window) const {
    window.text = text_.substr(window.offset, window.text.size());
    return window;
  }

  std::string_view text_;
  const LineRules& rules_;
  std::size_t windowBytes_;
  std::size_t characters_;
};

}  // namespace

bool FitsInWindows(const LineRules& rules, std::size_t bytes, std::size_t windowBytes) {
  // The windows count bytes; a length in another unit, or with a destination's own text around
  // it, is measured on the line held whole. So is the markup of a format whose runs are written
  // their own way over the whole line (a gradient tag reaching over runs, tags that carry a
  // backslash on to the next), as a long line's markup without a budget is: the windows are cut
  // out of what the writer writes of the text, which such a writer does not write as it is.
  return bytes > windowBytes && TraitsOf(rules.settings.mode()).makeSpansIn != nullptr &&
         rules.budget && rules.budget->unit == LengthUnit::Bytes && rules.destination == nullptr &&
         !WritesWholeLine(rules.format.format);
}

void AppendWindowsWithin(MarkupBuffer& out, std::string_view text, const LineRules& rules,
                         std::size_t windowBytes) {
  WindowPasses passes(text, rules, windowBytes);
  passes.Write(out, LimitsWithin(rules.settings, rules.budget->limit, passes));
}

}  // namespace tamrela::cli
