#include "app/color_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/color_value.h"

ColorPanel::ColorPanel(const QString& caption, tamrela::ColorValue color, QWidget* parent)
    : QFrame(parent), caption_(caption), color_(color) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void ColorPanel::setColor(tamrela::ColorValue color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void ColorPanel::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(color_, palette()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
  }
  QFrame::paintEvent(event);
}

void ColorPanel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QFrame::mousePressEvent(event);
}

// Like a button, the click counts when the button comes up over the panel it went down on.
void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QFrame::mouseReleaseEvent(event);
  if (click) emit clicked();
}
