#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : CaptionGroupBox(title, parent), group_(new QButtonGroup(this)), columns_(columns) {
  for (int index = 0; index < items.size(); ++index) {
    auto* button = new QRadioButton(items.at(index), this);
    group_->addButton(button, index);
    buttons_.append(button);
  }
  placeItems();
}

int RadioGroup::itemIndex() const {
  return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
  buttons_.at(index)->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  CaptionGroupBox::resizeEvent(event);
  placeItems();
}

// The items share the space below the caption in equal cells; the first column takes the odd
// item, so five items in two columns stand three and two.
void RadioGroup::placeItems() {
  if (buttons_.isEmpty()) return;
  const int rows = (count() + columns_ - 1) / columns_;
  const int top = fontMetrics().height();
  const QRect area = rect().adjusted(8, top, -2, -2);
  const int cellWidth = area.width() / columns_;
  const int cellHeight = area.height() / rows;
  for (int index = 0; index < count(); ++index) {
    const int column = index / rows;
    const int row = index % rows;
    buttons_.at(index)->setGeometry(area.left() + column * cellWidth, area.top() + row * cellHeight,
                                    cellWidth, cellHeight);
  }
}
