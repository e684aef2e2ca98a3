#pragma once

// Copying the last transform in another format, from the output line's right-click menu.

class LastTransform;
class QLineEdit;
class QMenu;

// The output line's context menu: the line's own entries, then "Копировать как" with one entry
// per markup format, each putting the last transform in that format on the clipboard. The
// caller owns the menu.
QMenu* createMarkupLineMenu(QLineEdit* line, const LastTransform& last);

// Gives `line` that menu on a right click (or the menu key).
void useMarkupLineMenu(QLineEdit* line, const LastTransform& last);
