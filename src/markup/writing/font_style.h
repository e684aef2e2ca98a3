#pragma once

// The style around the whole markup (size, face, italic, bold, underline, strikethrough) and its
// check.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tamrela {

// The parts of a style that are on or off, in the order every format opens them. Count is the
// number of parts, which kStyleParts and every dialect's tags must match.
enum class StylePart { Bold, Italic, Underline, Strikethrough, Count };

inline constexpr std::size_t kStylePartCount = static_cast<std::size_t>(StylePart::Count);

// Each part: its name on the command line, its caption in the help, and whether the window has a
// control for it (italic and bold; its markup never shows the others).
struct StylePartInfo {
  StylePart part;
  std::string_view name;
  std::string_view caption;
  bool inWindow = false;
  // Drawn along the text in its colour, under white space too, which then shows a colour.
  bool showsOnSpaces = false;
};

inline constexpr auto kStyleParts = std::to_array<StylePartInfo>({
    {.part = StylePart::Bold, .name = "bold", .caption = "Bold", .inWindow = true},
    {.part = StylePart::Italic, .name = "italic", .caption = "Italic", .inWindow = true},
    {.part = StylePart::Underline,
     .name = "underline",
     .caption = "Underline",
     .showsOnSpaces = true},
    {.part = StylePart::Strikethrough,
     .name = "strikethrough",
     .caption = "Strikethrough",
     .showsOnSpaces = true},
});
static_assert(kStyleParts.size() == kStylePartCount, "a row for every style part");
static_assert(
    [] {
      for (std::size_t k = 0; k < kStyleParts.size(); ++k) {
        if (static_cast<std::size_t>(kStyleParts[k].part) != k) return false;
      }
      return true;
    }(),
    "the rows of kStyleParts follow the order of the enum");

// The parts of a style that are on: a set indexed by part.
class StyleParts {
 public:
  constexpr StyleParts() = default;
  constexpr StyleParts(std::initializer_list<StylePart> on) {
    for (const StylePart part : on) set(part);
  }
  constexpr bool operator[](StylePart part) const { return on_[static_cast<std::size_t>(part)]; }
  constexpr void set(StylePart part, bool on = true) { on_[static_cast<std::size_t>(part)] = on; }
  friend constexpr bool operator==(const StyleParts&, const StyleParts&) = default;

 private:
  std::array<bool, kStylePartCount> on_{};
};

// How the whole markup is shown: the same for every run, whatever the colours.
struct FontStyle {
  int size = 4;                          // HTML font size, kSmallestFontSize..kLargestFontSize
  std::string face = "Times New Roman";  // may be empty; never holds '"', '<', '>' or a control
  StyleParts parts = {StylePart::Bold};  // the window's: bold, not italic
};

inline constexpr int kSmallestFontSize = 1;
inline constexpr int kLargestFontSize = 7;

// Throws InvalidSetting for a size outside 1..7 (Setting::Size) or a face holding a character
// that would break out of its attribute (Setting::Face).
void CheckFontStyle(const FontStyle& style);

}  // namespace tamrela
