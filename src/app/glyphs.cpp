#include "app/glyphs.h"

#include <functional>
#include <initializer_list>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

QIcon drawIcon(int size, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 16.0, size / 16.0);
  draw(painter);
  painter.end();
  return QIcon(pixmap);
}

QLinearGradient rainbow(QPointF from, QPointF to) {
  QLinearGradient gradient(from, to);
  gradient.setColorAt(0.0, QColor(0xFF, 0x00, 0x00));
  gradient.setColorAt(0.25, QColor(0xFF, 0xC0, 0x00));
  gradient.setColorAt(0.5, QColor(0x00, 0xC0, 0x00));
  gradient.setColorAt(0.75, QColor(0x00, 0x80, 0xFF));
  gradient.setColorAt(1.0, QColor(0x80, 0x00, 0xFF));
  return gradient;
}

// The closed outline through the points, in order.
QPainterPath outline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

void drawSheet(QPainter& painter, const QBrush& fill) {
  const QPainterPath sheet =
      outline({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}});
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
  painter.setBrush(fill);
  painter.drawPath(sheet);
  painter.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
  painter.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
}

}  // namespace

QIcon applicationIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) {
    icon.addPixmap(drawIcon(size, [](QPainter& painter) {
                     painter.setPen(Qt::NoPen);
                     painter.setBrush(rainbow({0, 0}, {16, 16}));
                     painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
                     painter.setBrush(Qt::white);
                     painter.drawRect(QRectF(3.5, 3, 9, 2.5));
                     painter.drawRect(QRectF(6.75, 3, 2.5, 10));
                   }).pixmap(size));
  }
  return icon;
}

QIcon eraseGlyph() {
  return drawIcon(16, [](QPainter& painter) { drawSheet(painter, Qt::white); });
}

QIcon transformGlyph() {
  return drawIcon(16, [](QPainter& painter) {
    const QPainterPath arrow =
        outline({{1, 6}, {9, 6}, {9, 2.5}, {15, 8}, {9, 13.5}, {9, 10}, {1, 10}});
    QLinearGradient gradient({1, 0}, {15, 0});
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
    painter.setBrush(gradient);
    painter.drawPath(arrow);
  });
}

QIcon snippetGlyph() {
  return drawIcon(16, [](QPainter& painter) {
    const QPainterPath arrow =
        outline({{6, 1}, {10, 1}, {10, 7}, {13.5, 7}, {8, 12}, {2.5, 7}, {6, 7}});
    painter.setPen(QPen(QColor(0x20, 0x40, 0x20), 0.8));
    painter.setBrush(QColor(0x30, 0xA0, 0x30));
    painter.drawPath(arrow);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 12.5, 13, 2.5));
  });
}

QIcon backgroundGlyph() {
  return drawIcon(16, [](QPainter& painter) {
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
    painter.setBrush(QColor(0xFF, 0x00, 0x00));
    painter.drawRect(QRectF(1.5, 1.5, 6, 6));
    painter.setBrush(QColor(0x00, 0xC0, 0x00));
    painter.drawRect(QRectF(8.5, 1.5, 6, 6));
    painter.setBrush(QColor(0xFF, 0xE0, 0x00));
    painter.drawRect(QRectF(1.5, 8.5, 6, 6));
    painter.setBrush(QColor(0x00, 0x00, 0xFF));
    painter.drawRect(QRectF(8.5, 8.5, 6, 6));
  });
}

QIcon pagePreviewGlyph() {
  return drawIcon(16, [](QPainter& painter) { drawSheet(painter, rainbow({3, 1}, {13, 15})); });
}
