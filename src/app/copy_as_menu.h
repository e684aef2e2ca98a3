#pragma once

// Copying the last transform in another format, from the output line's right-click menu.

class LastTransform;
class TextLine;
class QMenu;

// The output line's context menu: the line's own entries, then "Копировать как" with one entry
// per markup format and one per destination the window offers (a Discord message), each putting
// the last transform in that format on the clipboard. The caller owns the menu.
QMenu* createMarkupLineMenu(TextLine* line, const LastTransform& last);

// Gives `line` that menu on a right click (or the menu key).
void useMarkupLineMenu(TextLine* line, const LastTransform& last);
