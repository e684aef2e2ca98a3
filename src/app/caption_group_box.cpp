/*
 * Paints a group box directly from its font metrics and palette, bypassing the widget style: two
 * offset outlines first, then the title in the gap they leave.
 */
#include "app/caption_group_box.h"

#include <QPainter>
#include <QRegion>

namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

CaptionGroupBox::CaptionGroupBox(QWidget* parent) : QGroupBox(parent) {}

CaptionGroupBox::CaptionGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {}

void CaptionGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                      metrics.height());
  // An outline covers one pixel more than its width, so at width 100 the lines fall on 0 and 98,
  // and the shifted copy ends on 99, the last visible column.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);

  painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.translated(1, 1));
  // The clip excludes the caption's rectangle, so the title would not appear with it still on.
  painter.setClipping(false);

  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter, title());
}
