#include "app/button_tab_widget.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kGap = 2;           // between neighbouring buttons and rows
constexpr int kTextPadding = 12;  // left and right of a caption, together

}  // namespace

ButtonTabBar::ButtonTabBar(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  setMouseTracking(true);
}

int ButtonTabBar::layoutWidth() const {
  return parentWidget() != nullptr ? parentWidget()->width() : width();
}

int ButtonTabBar::rowHeight() const {
  return fontMetrics().height() + 8;
}

// Each button takes its caption's width; a button that would run past the right edge starts the
// next row. A button wider than the bar stands alone in its row.
QList<QRect> ButtonTabBar::buttonRects(int width) const {
  QList<QRect> places;
  QPoint next(0, 0);
  for (int index = 0; index < count(); ++index) {
    const int buttonWidth = fontMetrics().horizontalAdvance(tabText(index)) + kTextPadding;
    if (next.x() > 0 && next.x() + buttonWidth > width)
      next = QPoint(0, next.y() + rowHeight() + kGap);
    places.append(QRect(next, QSize(buttonWidth, rowHeight())));
    next.rx() += buttonWidth + kGap;
  }
  return places;
}

QRect ButtonTabBar::buttonRect(int index) const {
  return buttonRects(width()).value(index);
}

QSize ButtonTabBar::sizeHint() const {
  const int width = layoutWidth();
  const QList<QRect> places = buttonRects(width);
  return QSize(width, places.isEmpty() ? kGap : places.last().bottom() + 1 + kGap);
}

QSize ButtonTabBar::minimumSizeHint() const {
  return sizeHint();
}

int ButtonTabBar::buttonAt(QPoint position) const {
  const QList<QRect> places = buttonRects(width());
  for (int index = 0; index < places.size(); ++index)
    if (places.at(index).contains(position)) return index;
  return -1;
}

void ButtonTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  const QList<QRect> places = buttonRects(width());
  for (int index = 0; index < places.size(); ++index) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = places.at(index);
    option.text = tabText(index);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (index == currentIndex()) {
      option.state |= QStyle::State_Sunken | QStyle::State_On;
      // Pressed in alone, a button looks much like the others in many styles and schemes (Fusion
      // in a dark scheme above all); the selection's colours set it apart in every palette.
      option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Highlight));
      option.palette.setColor(QPalette::ButtonText,
                              option.palette.color(QPalette::HighlightedText));
      if (hasFocus()) option.state |= QStyle::State_HasFocus;
    } else {
      option.state |= QStyle::State_Raised;
    }
    if (index == hovered_) option.state |= QStyle::State_MouseOver;
    painter.drawControl(QStyle::CE_PushButton, option);
  }
}

// A button takes effect as soon as it is pressed, as a tab does.
void ButtonTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const int index = buttonAt(event->position().toPoint());
  if (index >= 0) setCurrentIndex(index);
  event->accept();
}

void ButtonTabBar::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

void ButtonTabBar::mouseMoveEvent(QMouseEvent* event) {
  const int index = buttonAt(event->position().toPoint());
  if (index != hovered_) {
    hovered_ = index;
    update();
  }
  event->accept();
}

void ButtonTabBar::leaveEvent(QEvent* event) {
  hovered_ = -1;
  update();
  QTabBar::leaveEvent(event);
}

// The wheel does not flip through the modes: a mode changes only when its button is pressed.
void ButtonTabBar::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

ButtonTabWidget::ButtonTabWidget(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new ButtonTabBar(this));
}
