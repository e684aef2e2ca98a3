#include "app/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

// The items share the space below the caption in equal cells, filled column by column; the first
// column takes the odd item, so five items in two columns stand three and two. Each button fills
// its cell whatever its caption needs, so the cells stay equal.
RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : CaptionGroupBox(title, parent), group_(new QButtonGroup(this)), cells_(new QWidget(this)) {
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  auto* grid = new QGridLayout(cells_);
  grid->setContentsMargins({});
  grid->setSpacing(0);
  for (int index = 0; index < items.size(); ++index) {
    auto* button = new QRadioButton(items.at(index), cells_);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    group_->addButton(button, index);
    buttons_.append(button);
    grid->addWidget(button, index % rows, index / rows);
  }
  for (int row = 0; row < rows; ++row) grid->setRowStretch(row, 1);
  for (int column = 0; column < columns; ++column) grid->setColumnStretch(column, 1);
}

int RadioGroup::itemIndex() const {
  return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
  buttons_.at(index)->setChecked(true);
}

// The cells start below the caption, clear of the frame (the group box draws its frame itself, so
// its own contents margins would not match it). Pixels that do not share out evenly among the
// cells stay empty at the right and the bottom.
void RadioGroup::resizeEvent(QResizeEvent* event) {
  CaptionGroupBox::resizeEvent(event);
  const QRect area = rect().adjusted(8, fontMetrics().height(), -2, -2);
  const auto* grid = static_cast<QGridLayout*>(cells_->layout());
  cells_->setGeometry(area.x(), area.y(), area.width() - area.width() % grid->columnCount(),
                      area.height() - area.height() % grid->rowCount());
}
