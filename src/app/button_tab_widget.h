#pragma once

// The window's mode switch: the pages of the colouring modes, chosen with buttons, not tabs.

#include <QTabBar>
#include <QTabWidget>

// A tab bar drawn as push buttons, each as wide as its caption needs, laid left to right and
// wrapped into as many rows as the width needs, with the current tab's button pressed in, in the
// palette's selection colours, and the one under the mouse lit.
class ButtonTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit ButtonTabBar(QWidget* parent = nullptr);

  // Where the button of tab `index` is drawn, in this bar's coordinates.
  QRect buttonRect(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int layoutWidth() const;
  int rowHeight() const;
  // The buttons' places when the bar is `width` pixels wide.
  QList<QRect> buttonRects(int width) const;
  int buttonAt(QPoint position) const;

  int hovered_ = -1;
};

// A tab widget whose tabs are a ButtonTabBar.
class ButtonTabWidget : public QTabWidget {
  Q_OBJECT

 public:
  explicit ButtonTabWidget(QWidget* parent = nullptr);
};
