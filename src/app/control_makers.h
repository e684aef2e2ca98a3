#pragma once

#include <optional>

#include <QFont>
#include <QRect>
#include <QString>

class QCheckBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Makers of the window's controls: each control gets its object name and its place in its parent,
// and the settings every control of its kind in the window shares.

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
QCheckBox* makeCheckBox(const QString& caption, const QString& name, QWidget* parent,
                        const QRect& place);

// Labels grow to fit their text, so a wider face never cuts a caption short.
QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent, const QRect& place,
                  const std::optional<QFont>& font = std::nullopt);

// A push button that Enter and the keypad's Enter press while it has the focus, as Space does.
// Outside a dialog Qt's push buttons ignore Enter unless they are "auto default".
QPushButton* makePushButton(const QIcon& glyph, const QString& caption, const QString& name,
                            QWidget* parent, const QRect& place);

// A line edit with no length cap: markup is far longer than the text it colours, and Qt's
// default cap would cut it off. A long plain text is laid out without shaping, so typing and
// showing it stay quick.
QLineEdit* makeLine(const QString& name, QWidget* parent, const QRect& place);

// A small glyph button that the mouse presses and the focus passes by.
QToolButton* makeToolButton(const QString& name, const QIcon& glyph, QWidget* parent,
                            const QRect& place);
