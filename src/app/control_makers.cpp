#include "app/control_makers.h"

#include <limits>

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include "app/long_line_shaping.h"

using namespace Qt::StringLiterals;

QFont layoutFont(const QString& face, int pixelSize) {
  QFont font;
  if (QFontDatabase::hasFamily(face)) {
    font.setFamily(face);
  } else if (QFontDatabase::hasFamily(u"DejaVu Sans Condensed"_s)) {
    font.setFamily(u"DejaVu Sans Condensed"_s);
  } else {
    font.setStretch(QFont::SemiCondensed);
  }
  font.setPixelSize(pixelSize);
  return font;
}

QCheckBox* makeCheckBox(const QString& caption, const QString& name, QWidget* parent,
                        const QRect& place) {
  auto* box = placed(new QCheckBox(caption, parent), name, place);
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = caption;
  const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  const int missing = box->fontMetrics().horizontalAdvance(caption) + 2 - room.width();
  if (missing > 0) box->resize(box->width() + missing, box->height());
  return box;
}

QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent, const QRect& place,
                  const std::optional<QFont>& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  if (font) label->setFont(*font);
  label->setGeometry(QRect(place.topLeft(), place.size().expandedTo(label->sizeHint())));
  return label;
}

QPushButton* makePushButton(const QIcon& glyph, const QString& caption, const QString& name,
                            QWidget* parent, const QRect& place) {
  auto* button = placed(new QPushButton(glyph, caption, parent), name, place);
  button->setAutoDefault(true);
  return button;
}

QLineEdit* makeLine(const QString& name, QWidget* parent, const QRect& place) {
  auto* line = placed(new QLineEdit(parent), name, place);
  line->setMaxLength(std::numeric_limits<int>::max());
  skipShapingOfLongPlainText(line);
  return line;
}

QToolButton* makeToolButton(const QString& name, const QIcon& glyph, QWidget* parent,
                            const QRect& place) {
  auto* button = placed(new QToolButton(parent), name, place);
  button->setIcon(glyph);
  button->setIconSize({16, 16});
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
