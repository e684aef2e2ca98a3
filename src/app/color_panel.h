#pragma once

// The colour stops of the gradient pages: one panel per stop, clicked to pick its colour.

#include <QAbstractButton>
#include <QString>

#include "markup/color/color_code.h"

// A raised panel painted in its colour with its caption centred in black or white, whichever
// reads better on that colour, whatever the palette, which clicks like a button. It
// takes no keyboard focus (the tab key walks past the colour panels) and shows no hint.
class ColorPanel : public QAbstractButton {
  Q_OBJECT

 public:
  ColorPanel(const QString& caption, const tamrela::StopColor& color, QWidget* parent = nullptr);

  const tamrela::StopColor& color() const { return color_; }
  void setColor(const tamrela::StopColor& color);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  tamrela::StopColor color_;
};
