/*
 * Builds a palette by value from a few shared greys plus one blue for links and selections,
 * leaving every role it does not name as a default-constructed QPalette has it.
 */
#pragma once

// A dark colour scheme, as desktops set one for Fusion: light text on dark windows and buttons.

#include <QColor>
#include <QPalette>

inline QPalette darkPalette() {
  QPalette palette;
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x23, 0x23, 0x23);
  const QColor text(0xF0, 0xF0, 0xF0);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  // Alternate rows take the window grey, 0x35 against 0x23, so striping shows.
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  palette.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
  palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  // setColor without a group writes the active, inactive and disabled groups alike, so these greys
  // must come after the general text colours or 0xF0 would overwrite them.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  return palette;
}
