#include "markup/reading/game_colors.h"

#include <array>
#include <cstddef>

#include "markup/color/game_palette.h"

namespace tamrela {
namespace {

// The names of the game's colours, in the order of their codes 0..9, a..f (color/game_palette.h
// holds their values).
constexpr auto kGameColorNames = std::to_array<std::string_view>(
    {"black", "dark_blue", "dark_green", "dark_aqua", "dark_red", "dark_purple", "gold", "gray",
     "dark_gray", "blue", "green", "aqua", "red", "light_purple", "yellow", "white"});

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (Lower(name[k]) != lower[k]) return false;
  }
  return true;
}

}  // namespace

std::optional<Rgb> GameColorOfCode(char code) {
  const char lower = Lower(code);
  if (lower >= '0' && lower <= '9') return GameColor(lower - '0');
  if (lower >= 'a' && lower <= 'f') return GameColor(lower - 'a' + 10);
  return std::nullopt;
}

std::optional<Rgb> GameColorNamed(std::string_view name) {
  if (SameName(name, "grey")) return GameColorNamed("gray");
  if (SameName(name, "dark_grey")) return GameColorNamed("dark_gray");
  for (std::size_t code = 0; code < kGameColorNames.size(); ++code) {
    if (SameName(name, kGameColorNames[code])) return GameColor(static_cast<int>(code));
  }
  return std::nullopt;
}

}  // namespace tamrela
