#pragma once

// The spectrum page's choice of colour scheme: a framed group of radio buttons.

#include <QList>
#include <QStringList>

#include "app/caption_group_box.h"

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons laid out in columns of equal cells, filled column by column,
// with exactly one item chosen.
class RadioGroup : public CaptionGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& title, const QStringList& items, int columns,
             QWidget* parent = nullptr);

  int itemIndex() const;
  void setItemIndex(int index);
  QRadioButton* item(int index) const { return buttons_.at(index); }
  int count() const { return static_cast<int>(buttons_.size()); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QButtonGroup* group_;
  QWidget* cells_;
  QList<QRadioButton*> buttons_;
};
