#include "cli/option_names.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

#include "cli/message_text.h"

namespace tamrela::cli {
namespace {

// The modes as the engine's table names them, in its order.
constexpr auto kModeRows = [] {
  std::array<NamedValue<Mode>, kModeTable.size()> rows{};
  for (std::size_t k = 0; k < kModeTable.size(); ++k) {
    rows[k] = {.name = kModeTable[k].name, .value = kModeTable[k].mode};
  }
  return rows;
}();

// The formats as the engine's table names them, in its order.
constexpr auto kFormatRows = [] {
  std::array<NamedValue<Format>, kFormats.size()> rows{};
  for (std::size_t k = 0; k < kFormats.size(); ++k) {
    rows[k] = {.name = kFormats[k].name, .value = kFormats[k].format};
  }
  return rows;
}();

// The blends and the ways round the hue circle as the engine's tables name them.
constexpr auto kBlendRows = [] {
  std::array<NamedValue<Blend>, kBlends.size()> rows{};
  for (std::size_t k = 0; k < kBlends.size(); ++k) {
    rows[k] = {.name = kBlends[k].name, .value = kBlends[k].blend, .note = kBlends[k].note};
  }
  return rows;
}();

constexpr auto kHueRows = [] {
  std::array<NamedValue<HueInterpolation>, kHueWays.size()> rows{};
  for (std::size_t k = 0; k < kHueWays.size(); ++k) {
    rows[k] = {.name = kHueWays[k].name, .value = kHueWays[k].hue, .note = kHueWays[k].note};
  }
  return rows;
}();

// The layouts as the engine's table names them and says what they do, in its order.
constexpr auto kLayoutRows = [] {
  std::array<NamedValue<BlockLayout>, kLayoutTable.size()> rows{};
  for (std::size_t k = 0; k < kLayoutTable.size(); ++k) {
    rows[k] = {.name = kLayoutTable[k].name,
               .value = kLayoutTable[k].layout,
               .note = kLayoutTable[k].note};
  }
  return rows;
}();

constexpr NamedValue<TextEscape> kEscapeRows[] = {
    {.name = "none", .value = TextEscape::None, .note = "as it is"},
    {.name = "json", .value = TextEscape::Json, .note = "for a JSON string"},
    {.name = "html", .value = TextEscape::Html, .note = "for HTML text and attributes"},
};

constexpr NamedValue<ColorDepth> kDepthRows[] = {
    {.name = "auto", .value = ColorDepth::Auto, .inHelp = false},
    {.name = "truecolor", .value = ColorDepth::TrueColor, .note = "24-bit"},
    {.name = "24bit", .value = ColorDepth::TrueColor, .note = "the same"},
    {.name = "256", .value = ColorDepth::Palette256},
    {.name = "16", .value = ColorDepth::Palette16},
    {.name = "8",
     .value = ColorDepth::Palette8,
     .note = "the basic eight, as chat ansi blocks show"},
};

// The destinations and the length units as the engine's tables name them, in their order.
constexpr auto kDestinationRows = [] {
  std::array<NamedValue<Destination>, kDestinations.size()> rows{};
  for (std::size_t k = 0; k < kDestinations.size(); ++k) {
    rows[k] = {.name = kDestinations[k].name, .value = kDestinations[k].destination};
  }
  return rows;
}();

constexpr auto kUnitRows = [] {
  std::array<NamedValue<LengthUnit>, kLengthUnits.size()> rows{};
  for (std::size_t k = 0; k < kLengthUnits.size(); ++k) {
    rows[k] = {
        .name = kLengthUnits[k].name, .value = kLengthUnits[k].unit, .note = kLengthUnits[k].note};
  }
  return rows;
}();

constexpr auto kFrameStyleRows = [] {
  std::array<NamedValue<FrameStyle>, kFrameStyles.size()> rows{};
  for (std::size_t k = 0; k < kFrameStyles.size(); ++k) {
    rows[k] = {
        .name = kFrameStyles[k].name, .value = kFrameStyles[k].style, .note = kFrameStyles[k].note};
  }
  return rows;
}();

constexpr auto kFrameOutputRows = [] {
  std::array<NamedValue<FrameOutput>, kFrameOutputs.size()> rows{};
  for (std::size_t k = 0; k < kFrameOutputs.size(); ++k) {
    rows[k] = {.name = kFrameOutputs[k].name,
               .value = kFrameOutputs[k].output,
               .note = kFrameOutputs[k].note};
  }
  return rows;
}();

// Whether every value of an enumeration that ends in Count has a name among `rows`.
template <typename Rows>
constexpr bool NamesEveryValue(const Rows& rows) {
  using Value = std::remove_cvref_t<decltype(std::begin(rows)->value)>;
  for (std::size_t value = 0; value < static_cast<std::size_t>(Value::Count); ++value) {
    bool named = false;
    for (const auto& row : rows) named = named || static_cast<std::size_t>(row.value) == value;
    if (!named) return false;
  }
  return true;
}
static_assert(NamesEveryValue(kModeRows) && NamesEveryValue(kFormatRows) &&
                  NamesEveryValue(kBlendRows) && NamesEveryValue(kHueRows) &&
                  NamesEveryValue(kDepthRows) && NamesEveryValue(kDestinationRows) &&
                  NamesEveryValue(kUnitRows) && NamesEveryValue(kFrameStyleRows) &&
                  NamesEveryValue(kFrameOutputRows),
              "a name for every value of each option's enumeration");

}  // namespace

const NamedValues<Mode> kModeNames{"--mode", "a mode", "modes", kModeRows};
const NamedValues<Format> kFormatNames{"--format", "a format", "formats", kFormatRows};
const NamedValues<Blend> kBlendNames{"--blend", "a blend", "blends", kBlendRows};
const NamedValues<HueInterpolation> kHueNames{"--hue", "a hue direction", "directions", kHueRows};
const NamedValues<BlockLayout> kLayoutNames{"--layout", "a layout", "layouts", kLayoutRows};
const NamedValues<TextEscape> kEscapeNames{"--template-escape", "an escape", "escapes",
                                           kEscapeRows};
const NamedValues<ColorDepth> kDepthNames{"--colors", "a colour depth", "depths", kDepthRows};
const NamedValues<Destination> kDestinationNames{"--for", "a destination", "destinations",
                                                 kDestinationRows};
const NamedValues<LengthUnit> kUnitNames{"--unit", "a unit", "units", kUnitRows};
const NamedValues<FrameStyle> kFrameStyleNames{"--frame-style", "a frame style", "frame styles",
                                               kFrameStyleRows};
const NamedValues<FrameOutput> kFrameOutputNames{"--frames-as", "a frame output", "frame outputs",
                                                 kFrameOutputRows};

// "a, b or c", or with `afterComma` "a, b, or c", as a note with a comma in it needs.
std::string Spoken(const std::vector<std::string>& items, bool afterComma) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 < items.size() ? ", " : afterComma ? ", or " : " or ";
    text += items[k];
  }
  return text;
}

std::string SpokenAll(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 < items.size() ? ", " : " and ";
    text += items[k];
  }
  return text;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

template <typename Value>
std::string NotANameMessage(const NamedValues<Value>& table, std::string_view input) {
  return Quoted(input) + " is not " + std::string(table.aName) + "; " +
         std::string(table.listName) + ": " + NameList(table);
}

template <typename Value>
std::string HelpList(const NamedValues<Value>& table, bool afterComma) {
  std::vector<std::string> items;
  for (const NamedValue<Value>& row : table.rows) {
    if (!row.inHelp) continue;
    std::string item(row.name);
    if (!row.note.empty()) {
      item += afterComma ? ", " + std::string(row.note) : " (" + std::string(row.note) + ")";
    }
    items.push_back(std::move(item));
  }
  return Spoken(items, afterComma);
}

template std::string NotANameMessage(const NamedValues<Mode>&, std::string_view);
template std::string HelpList(const NamedValues<Mode>&, bool);
template std::string NotANameMessage(const NamedValues<Format>&, std::string_view);
template std::string HelpList(const NamedValues<Format>&, bool);
template std::string NotANameMessage(const NamedValues<Blend>&, std::string_view);
template std::string HelpList(const NamedValues<Blend>&, bool);
template std::string NotANameMessage(const NamedValues<HueInterpolation>&, std::string_view);
template std::string HelpList(const NamedValues<HueInterpolation>&, bool);
template std::string NotANameMessage(const NamedValues<BlockLayout>&, std::string_view);
template std::string HelpList(const NamedValues<BlockLayout>&, bool);
template std::string NotANameMessage(const NamedValues<TextEscape>&, std::string_view);
template std::string HelpList(const NamedValues<TextEscape>&, bool);
template std::string NotANameMessage(const NamedValues<ColorDepth>&, std::string_view);
template std::string HelpList(const NamedValues<ColorDepth>&, bool);
template std::string NotANameMessage(const NamedValues<Destination>&, std::string_view);
template std::string HelpList(const NamedValues<Destination>&, bool);
template std::string NotANameMessage(const NamedValues<LengthUnit>&, std::string_view);
template std::string HelpList(const NamedValues<LengthUnit>&, bool);
template std::string NotANameMessage(const NamedValues<FrameStyle>&, std::string_view);
template std::string HelpList(const NamedValues<FrameStyle>&, bool);
template std::string NotANameMessage(const NamedValues<FrameOutput>&, std::string_view);
template std::string HelpList(const NamedValues<FrameOutput>&, bool);

}  // namespace tamrela::cli
