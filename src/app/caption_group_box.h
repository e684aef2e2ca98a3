#pragma once

// The frame of the window's groups of controls: the style and transform groups, each gradient
// page's group and the colour scheme's.

#include <QGroupBox>

// A group box framed by an etched line that runs through the middle of its caption, so controls
// placed from its top edge down clear both the caption and the frame.
class CaptionGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit CaptionGroupBox(QWidget* parent = nullptr);
  explicit CaptionGroupBox(const QString& title, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
