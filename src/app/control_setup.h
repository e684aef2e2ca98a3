#pragma once

// What the window's controls of a kind share: a name and a place, the face captions are laid out
// for, captions that fit whatever face stands in for it, Enter on push buttons, uncapped lines.

#include <optional>

#include <QFont>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class TextLine;

// The window's captions are laid out for a comic-style face at 11 pixels; where it is missing, a
// condensed sans keeps every caption inside its control.
QFont layoutFont(const QString& face, int pixelSize);

// Names the widget and puts it at `place` in its parent.
template <typename Widget>
Widget* placed(Widget* widget, const QString& name, const QRect& place) {
  widget->setObjectName(name);
  widget->setGeometry(place);
  return widget;
}

// Check boxes, like labels, take the width their caption needs when the face runs wider than
// the one the window was laid out for.
void fitToCaption(QCheckBox* box);

// Labels grow to fit their text, so a wider face never cuts a caption short.
void fitToText(QLabel* label);
QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent, const QRect& place,
                  const std::optional<QFont>& font = std::nullopt);

// Enter and the keypad's Enter press the button while it has the focus, as Space does. Outside a
// dialog Qt's push buttons ignore Enter unless they are "auto default".
void pressWithEnter(QPushButton* button);

// The line takes text of any length: markup is far longer than the text it colours, and the
// default cap of Qt's line edits, which the line keeps, would cut it off.
void uncapLength(TextLine* line);
