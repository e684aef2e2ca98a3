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

// An index beyond the table is answered as the table's unused entry is.
tamrela::Rgb resolveSystemColor(tamrela::SystemColor color, const QPalette& palette) {
  const bool known =
      color.index >= 0 && static_cast<std::size_t>(color.index) < kSystemRoles.size();
  const auto& [group, role] = kSystemRoles[known ? static_cast<std::size_t>(color.index) : 25];
  return toRgb(palette.color(group, role));
}

QColor toQColor(const tamrela::StopColor& color, const QPalette& palette) {
  const tamrela::Rgb rgb = tamrela::ResolveColor(color, [&palette](tamrela::SystemColor system) {
    return resolveSystemColor(system, palette);
  });
  return QColor(rgb.red, rgb.green, rgb.blue);
}

tamrela::Rgb toRgb(const QColor& color) {
  const QColor rgb = color.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}
