#pragma once

// The names users type for the values of tamrela-markup's options: one table for each option
// that takes a name. Parsing (in any letter case), the refusal's list of names, the help, and
// the tests that hold the manual and the bash completion to the program all read these tables.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/frame_outputs.h"
#include "cli/frame_styles.h"
#include "cli/tool_options.h"
#include "markup/color/color_mix.h"
#include "markup/coloring/block_layout.h"
#include "markup/coloring/gradient.h"
#include "markup/coloring/modes.h"
#include "markup/writing/destinations.h"
#include "markup/writing/formats.h"
#include "markup/writing/length_units.h"

namespace tamrela::cli {

template <typename Value>
struct NamedValue {
  std::string_view name;  // lower case
  Value value;
  std::string_view note{};  // what the value does, in the help; empty for none
  bool inHelp{true};        // false: the option's help speaks of this value on its own
};

template <typename Value>
struct NamedValues {
  std::string_view option;    // "--mode"
  std::string_view aName;     // "a mode", as a refusal says it
  std::string_view listName;  // "modes", before the refusal's list
  std::span<const NamedValue<Value>> rows;
};

extern const NamedValues<Mode> kModeNames;
extern const NamedValues<Format> kFormatNames;
extern const NamedValues<Blend> kBlendNames;
extern const NamedValues<HueInterpolation> kHueNames;
extern const NamedValues<BlockLayout> kLayoutNames;
extern const NamedValues<TextEscape> kEscapeNames;
extern const NamedValues<ColorDepth> kDepthNames;
extern const NamedValues<Destination> kDestinationNames;
extern const NamedValues<LengthUnit> kUnitNames;
extern const NamedValues<FrameStyle> kFrameStyleNames;
extern const NamedValues<FrameOutput> kFrameOutputNames;

// "a, b or c", or with `afterComma` "a, b, or c", as a note with a comma in it needs.
std::string Spoken(const std::vector<std::string>& items, bool afterComma = false);
// "a, b and c": every one of them.
std::string SpokenAll(const std::vector<std::string>& items);

// `text` with the letters A to Z made lower case.
std::string LowerCase(std::string_view text);

// The value `text` names in any letter case, or nothing.
template <typename Value>
std::optional<Value> FindName(const NamedValues<Value>& table, std::string_view text) {
  const std::string lower = LowerCase(text);
  for (const NamedValue<Value>& row : table.rows) {
    if (row.name == lower) return row.value;
  }
  return std::nullopt;
}

// The name of `value`, the first where it has several.
template <typename Value>
std::string_view NameOf(const NamedValues<Value>& table, Value value) {
  for (const NamedValue<Value>& row : table.rows) {
    if (row.value == value) return row.name;
  }
  return {};
}

// Every name of the table, as in "rgb, oklab".
template <typename Value>
std::string NameList(const NamedValues<Value>& table) {
  std::string list;
  for (const NamedValue<Value>& row : table.rows) {
    list += (list.empty() ? "" : ", ") + std::string(row.name);
  }
  return list;
}

// The refusal of `input`: "'x' is not a blend; blends: rgb, oklab".
template <typename Value>
std::string NotANameMessage(const NamedValues<Value>& table, std::string_view input);

// How the help says the values: each name with its note in brackets, "none (as it is), json (for
// a JSON string) or html (...)"; or, when `afterComma`, the note after a comma, "rgb, each channel
// in whole steps, or oklab, ...". Values not in the help are left out.
template <typename Value>
std::string HelpList(const NamedValues<Value>& table, bool afterComma = false);

}  // namespace tamrela::cli
