#include "app/color_value.h"

#include <array>

#include <QPalette>

namespace {

// The window system's colour table, index by index, as the nearest roles of a Qt palette.
constexpr std::array<std::pair<QPalette::ColorGroup, QPalette::ColorRole>, 31> kSystemRoles = {{
    {QPalette::Active, QPalette::Mid},              // scroll bar
    {QPalette::Active, QPalette::Dark},             // desktop
    {QPalette::Active, QPalette::Highlight},        // active caption
    {QPalette::Inactive, QPalette::Mid},            // inactive caption
    {QPalette::Active, QPalette::Window},           // menu
    {QPalette::Active, QPalette::Base},             // window
    {QPalette::Active, QPalette::Shadow},           // window frame
    {QPalette::Active, QPalette::WindowText},       // menu text
    {QPalette::Active, QPalette::Text},             // window text
    {QPalette::Active, QPalette::HighlightedText},  // caption text
    {QPalette::Active, QPalette::Window},           // active border
    {QPalette::Inactive, QPalette::Window},         // inactive border
    {QPalette::Active, QPalette::Dark},             // application workspace
    {QPalette::Active, QPalette::Highlight},        // highlight
    {QPalette::Active, QPalette::HighlightedText},  // highlighted text
    {QPalette::Active, QPalette::Button},           // button face
    {QPalette::Active, QPalette::Dark},             // button shadow
    {QPalette::Disabled, QPalette::Text},           // grey text
    {QPalette::Active, QPalette::ButtonText},       // button text
    {QPalette::Inactive, QPalette::WindowText},     // inactive caption text
    {QPalette::Active, QPalette::Light},            // button highlight
    {QPalette::Active, QPalette::Shadow},           // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 3-D light
    {QPalette::Active, QPalette::ToolTipText},      // info text
    {QPalette::Active, QPalette::ToolTipBase},      // info background
    {QPalette::Active, QPalette::Window},           // unused index
    {QPalette::Active, QPalette::Link},             // hot light
    {QPalette::Active, QPalette::Highlight},        // gradient active caption
    {QPalette::Inactive, QPalette::Mid},            // gradient inactive caption
    {QPalette::Active, QPalette::Highlight},        // menu highlight
    {QPalette::Active, QPalette::Window},           // menu bar
}};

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
