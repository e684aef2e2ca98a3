#include "markup/reading/game_colors.h"

#include <array>

namespace tamrela {
namespace {

constexpr auto kGameColors = std::to_array<GameColor>({
    {'0', "black", {0x00, 0x00, 0x00}},
    {'1', "dark_blue", {0x00, 0x00, 0xAA}},
    {'2', "dark_green", {0x00, 0xAA, 0x00}},
    {'3', "dark_aqua", {0x00, 0xAA, 0xAA}},
    {'4', "dark_red", {0xAA, 0x00, 0x00}},
    {'5', "dark_purple", {0xAA, 0x00, 0xAA}},
    {'6', "gold", {0xFF, 0xAA, 0x00}},
    {'7', "gray", {0xAA, 0xAA, 0xAA}},
    {'8', "dark_gray", {0x55, 0x55, 0x55}},
    {'9', "blue", {0x55, 0x55, 0xFF}},
    {'a', "green", {0x55, 0xFF, 0x55}},
    {'b', "aqua", {0x55, 0xFF, 0xFF}},
    {'c', "red", {0xFF, 0x55, 0x55}},
    {'d', "light_purple", {0xFF, 0x55, 0xFF}},
    {'e', "yellow", {0xFF, 0xFF, 0x55}},
    {'f', "white", {0xFF, 0xFF, 0xFF}},
});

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
  for (const GameColor& color : kGameColors) {
    if (color.code == lower) return color.rgb;
  }
  return std::nullopt;
}

std::optional<Rgb> GameColorNamed(std::string_view name) {
  if (SameName(name, "grey")) return GameColorNamed("gray");
  if (SameName(name, "dark_grey")) return GameColorNamed("dark_gray");
  for (const GameColor& color : kGameColors) {
    if (SameName(name, color.name)) return color.rgb;
  }
  return std::nullopt;
}

}  // namespace tamrela
