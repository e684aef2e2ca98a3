#pragma once

// Stops the text cursor of a long line in Qt's line edit from blinking, since every blink redraws
// the whole line.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

// A line edit measures and draws its whole text on every paint, and each blink of its text cursor
// is a paint: with a line of a million characters the blinking alone kept half a core busy.
// While the focused line edit (or the line edit of a focused editable combo box) holds more than
// kLongLine characters, the application's cursor flash time is 0, so that its cursor stands still
// and stays visible; with any other focus the user's flash time is back. Only the focused widget
// blinks, so no other widget is affected. The window's two text lines (TextLine) draw only the
// cursor's neighbourhood on a blink and keep blinking; this serves the face box's line edit.
class SteadyCaretForLongLines : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kLongLine = 4096;

  // Installs the one watcher of the application; later calls do nothing.
  static void install();

  ~SteadyCaretForLongLines() override;

 private:
  explicit SteadyCaretForLongLines(QObject* parent);
  void follow(QWidget* focused);
  void apply();

  QPointer<QLineEdit> line_;
  QMetaObject::Connection textWatch_;
  int userFlashTime_;
  bool steady_ = false;
};
