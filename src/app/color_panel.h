#pragma once

#include <QFrame>
#include <QString>

#include "markup/color_code.h"

// A raised panel painted in its colour with its caption centred; a click on it is reported with
// clicked(), as for a button.
class ColorPanel : public QFrame {
  Q_OBJECT

 public:
  ColorPanel(const QString& caption, tamrela::ColorValue color, QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  tamrela::ColorValue color() const { return color_; }
  void setColor(tamrela::ColorValue color);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  tamrela::ColorValue color_;
  bool pressed_ = false;
};
