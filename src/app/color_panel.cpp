#include "app/color_panel.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

#include "app/color_value.h"
#include "markup/color/contrast.h"

namespace {

constexpr int kFrameWidth = 1;

// Black or white, whichever stands out more on `fill` by WCAG's contrast: the palette's text
// colour is white in a dark scheme, which vanishes on a yellow panel, and black vanishes on a
// dark blue one.
QColor CaptionColorOn(const QColor& fill) {
  const tamrela::Rgb rgb = toRgb(fill);
  const bool black =
      tamrela::ContrastRatio(rgb, {0, 0, 0}) >= tamrela::ContrastRatio(rgb, {255, 255, 255});
  return black ? QColor(Qt::black) : QColor(Qt::white);
}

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
  const QColor fill = toQColor(color_, palette());
  painter.fillRect(rect(), fill);
  painter.setPen(CaptionColorOn(fill));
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
