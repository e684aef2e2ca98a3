#include "app/control_setup.h"

#include <limits>

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/text_line.h"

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

void fitToCaption(QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  const int missing = box->fontMetrics().horizontalAdvance(box->text()) + 2 - room.width();
  if (missing > 0) box->resize(box->width() + missing, box->height());
}

void fitToText(QLabel* label) {
  label->resize(label->size().expandedTo(label->sizeHint()));
}

QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent, const QRect& place,
                  const std::optional<QFont>& font) {
  auto* label = placed(new QLabel(text, parent), name, place);
  if (font) label->setFont(*font);
  fitToText(label);
  return label;
}

void pressWithEnter(QPushButton* button) {
  button->setAutoDefault(true);
}

void uncapLength(TextLine* line) {
  line->setMaxLength(std::numeric_limits<int>::max());
}
