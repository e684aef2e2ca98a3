#include "app/color_value.h"

#include <array>

#include <QPalette>

namespace {

// The window system's colour table, index by index, as the nearest roles of a Qt palette. Each
// line holds the entries its comment names.
using enum QPalette::ColorGroup;
using enum QPalette::ColorRole;
// clang-format off
constexpr std::array<std::pair<QPalette::ColorGroup, QPalette::ColorRole>, 31> kSystemRoles = {{
    {Active, Mid}, {Active, Dark},                                    // scroll bar, desktop
    {Active, Highlight}, {Inactive, Mid},                             // active, inactive caption
    {Active, Window}, {Active, Base}, {Active, Shadow},               // menu, window, window frame
    {Active, WindowText}, {Active, Text}, {Active, HighlightedText},  // menu, window, caption text
    {Active, Window}, {Inactive, Window},                             // active, inactive border
    {Active, Dark},                                                   // application workspace
    {Active, Highlight}, {Active, HighlightedText},                   // highlight and its text
    {Active, Button}, {Active, Dark},                                 // button face and shadow
    {Disabled, Text}, {Active, ButtonText},                           // grey text, button text
    {Inactive, WindowText},                                           // inactive caption text
    {Active, Light},                                                  // button highlight
    {Active, Shadow}, {Active, Midlight},                             // 3-D dark shadow, 3-D light
    {Active, ToolTipText}, {Active, ToolTipBase},                     // info text and background
    {Active, Window},                                                 // unused index
    {Active, Link},                                                   // hot light
    {Active, Highlight}, {Inactive, Mid},                             // gradient captions
    {Active, Highlight}, {Active, Window},                            // menu highlight, menu bar
}};
// clang-format on

}  // namespace

tamrela::Rgb resolveColorValue(tamrela::ColorValue color, const QPalette& palette) {
  QColor resolved;
  if (color >= 0) {
    resolved = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  } else {
    const auto index = static_cast<std::size_t>(color & 0xFF);
    const auto& [group, role] =
        index < kSystemRoles.size() ? kSystemRoles[index] : kSystemRoles[25];
    resolved = palette.color(group, role);
  }
  return {static_cast<std::uint8_t>(resolved.red()), static_cast<std::uint8_t>(resolved.green()),
          static_cast<std::uint8_t>(resolved.blue())};
}

QColor toQColor(tamrela::ColorValue color, const QPalette& palette) {
  const tamrela::Rgb rgb = resolveColorValue(color, palette);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

tamrela::ColorValue toColorValue(const QColor& color) {
  const QColor rgb = color.toRgb();
  return tamrela::RgbColor(static_cast<std::uint8_t>(rgb.red()),
                           static_cast<std::uint8_t>(rgb.green()),
                           static_cast<std::uint8_t>(rgb.blue()));
}
