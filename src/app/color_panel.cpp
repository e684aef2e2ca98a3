#include "app/color_panel.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

#include "app/color_value.h"

namespace {

constexpr int kFrameWidth = 1;

}  // namespace

ColorPanel::ColorPanel(const QString& caption, const tamrela::StopColor& color, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
  setText(caption);
  setFocusPolicy(Qt::NoFocus);
}

void ColorPanel::setColor(const tamrela::StopColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

// A widget without a hint of its own passes the hint request on to its parent, and a panel would
// show its page's hint; the panel answers the request itself, with nothing.
bool ColorPanel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    QToolTip::hideText();
    event->accept();
    return true;
  }
  return QAbstractButton::event(event);
}

// The colour, the caption inside the frame, and over them the frame a raised panel has.
void ColorPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), toQColor(color_, palette()));
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect inside = rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
  painter.drawText(inside, Qt::AlignCenter, text());

  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.frameShape = QFrame::Panel;
  frame.state |= QStyle::State_Raised;
  frame.lineWidth = kFrameWidth;
  frame.midLineWidth = 0;
  style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
}
