#pragma once

// The engine's colour values as Qt's colours and back; a system colour is looked up in the
// window's palette.

#include <QColor>

#include "markup/color_code.h"

class QPalette;

// The RGB a window-system colour stands for: an RGB value as it is, a system colour as the
// palette's colour for the role nearest to its index.
tamrela::Rgb resolveColorValue(tamrela::ColorValue color, const QPalette& palette);

QColor toQColor(tamrela::ColorValue color, const QPalette& palette);

// The colour value of an opaque RGB colour; alpha is dropped.
tamrela::ColorValue toColorValue(const QColor& color);
