#pragma once

// The program's pictures, its icon and the glyphs of its buttons, drawn in code.

#include <QIcon>

// The program's icon: a white T on a band of rainbow colours.
QIcon applicationIcon();

// The pictures of the window's buttons; the disabled look comes from QIcon.
QIcon eraseGlyph();        // "Новый": a blank sheet
QIcon transformGlyph();    // "Перевести": an arrow running from red to blue
QIcon snippetGlyph();      // the snippet button: an arrow down into the input line
QIcon backgroundGlyph();   // the background command: four colour swatches
QIcon pagePreviewGlyph();  // the background preview: a page filled with colour
