#pragma once

// The engine's stop colours as Qt's colours and back; a system colour is looked up in the
// window's palette.

#include <QColor>

#include "markup/color/color_code.h"

class QPalette;

// The RGB a system colour stands for: the palette's colour for the role nearest to its index in
// the window system's colour table.
tamrela::Rgb resolveSystemColor(tamrela::SystemColor color, const QPalette& palette);

// A stop's colour as Qt paints it: an RGB colour as it is, a system colour from the palette.
QColor toQColor(const tamrela::StopColor& color, const QPalette& palette);

// The RGB of a colour; alpha is dropped.
tamrela::Rgb toRgb(const QColor& color);
