#pragma once

// The colour dialog behind the gradient pages' colour panels and the background command.

#include <optional>
#include <vector>

#include <QColor>

class QWidget;

// The one colour dialog the window's colour commands share. It opens on the colour last accepted
// (black at first), whichever command runs it, and keeps its own custom colours for the run: those
// defined before OK are there next time, those defined before Cancel are dropped.
class SharedColorDialog {
 public:
  SharedColorDialog();

  // Runs the dialog modally over the program; the colour chosen with OK, or nothing on Cancel.
  std::optional<QColor> run(QWidget* parent);

 private:
  QColor color_{Qt::black};
  std::vector<QColor> customColors_;
};
