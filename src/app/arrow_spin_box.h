#pragma once

// The window's number boxes: the font size and the limits of each gradient page.

#include <QSpinBox>

// A spin box whose text cannot be typed into: its value changes only through the arrow buttons
// and the up and down keys, so it always holds a number within its range.
class ArrowSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  // A box of QSpinBox's range, for a form to set the range and value of.
  explicit ArrowSpinBox(QWidget* parent = nullptr);
  ArrowSpinBox(int minimum, int maximum, int value, QWidget* parent = nullptr);
};
