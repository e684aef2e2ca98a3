#include "app/button_tab_widget.h"

#include <algorithm>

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

// The fewest rows whose buttons, shared out evenly, each fit their caption.
int ButtonTabBar::rowCount(int width) const {
  const int tabs = count();
  if (tabs == 0) return 0;
  int widest = 0;
  for (int index = 0; index < tabs; ++index)
    widest = std::max(widest, fontMetrics().horizontalAdvance(tabText(index)) + kTextPadding);
  for (int rows = 1; rows < tabs; ++rows) {
    const int perRow = (tabs + rows - 1) / rows;
    if (perRow * widest + (perRow - 1) * kGap <= width) return rows;
  }
  return tabs;
}

QRect ButtonTabBar::buttonRect(int index) const {
  const int rows = rowCount(width());
  if (index < 0 || index >= count() || rows == 0) return {};
  const int perRow = (count() + rows - 1) / rows;
  const int row = index / perRow;
  const int column = index % perRow;
  const int buttonWidth = (width() - (perRow - 1) * kGap) / perRow;
  // The last button of a row takes what integer division left over.
  const int right = column == perRow - 1 ? width() : (column + 1) * (buttonWidth + kGap) - kGap;
  const int left = column * (buttonWidth + kGap);
  return QRect(left, row * (rowHeight() + kGap), right - left, rowHeight());
}

QSize ButtonTabBar::sizeHint() const {
  const int width = layoutWidth();
  const int rows = rowCount(width);
  return QSize(width, rows * rowHeight() + std::max(0, rows - 1) * kGap + kGap);
}

QSize ButtonTabBar::minimumSizeHint() const {
  return sizeHint();
}

int ButtonTabBar::buttonAt(QPoint position) const {
  for (int index = 0; index < count(); ++index)
    if (buttonRect(index).contains(position)) return index;
  return -1;
}

void ButtonTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (int index = 0; index < count(); ++index) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = buttonRect(index);
    option.text = tabText(index);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (index == currentIndex()) {
      option.state |= QStyle::State_Sunken | QStyle::State_On;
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
