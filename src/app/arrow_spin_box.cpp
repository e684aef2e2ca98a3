#include "app/arrow_spin_box.h"

#include <QLineEdit>

ArrowSpinBox::ArrowSpinBox(QWidget* parent) : QSpinBox(parent) {
  // Only the text is read-only: a read-only spin box would switch its arrows off as well.
  lineEdit()->setReadOnly(true);
}

ArrowSpinBox::ArrowSpinBox(int minimum, int maximum, int value, QWidget* parent)
    : ArrowSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(value);
}
