#include "app/color_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QScreen>

namespace {

// Qt keeps the custom colours of all its colour dialogs in one table, which it also saves for
// other programs; this lends the table to one run of the dialog and hands it back afterwards.
class CustomColorLoan {
 public:
  explicit CustomColorLoan(const std::vector<QColor>& colors) {
    for (int index = 0; index < QColorDialog::customCount(); ++index) {
      outside_.push_back(QColorDialog::customColor(index));
      QColorDialog::setCustomColor(index, colors.at(static_cast<std::size_t>(index)));
    }
  }
  ~CustomColorLoan() {
    for (int index = 0; index < QColorDialog::customCount(); ++index)
      QColorDialog::setCustomColor(index, outside_.at(static_cast<std::size_t>(index)));
  }
  CustomColorLoan(const CustomColorLoan&) = delete;
  CustomColorLoan& operator=(const CustomColorLoan&) = delete;

  std::vector<QColor> current() const {
    std::vector<QColor> colors;
    for (int index = 0; index < QColorDialog::customCount(); ++index)
      colors.push_back(QColorDialog::customColor(index));
    return colors;
  }

 private:
  std::vector<QColor> outside_;
};

// Horizontally centred on the screen of the active window, with a third of the height that is
// left over above the dialog and two thirds below it.
void placeOnActiveScreen(QWidget& dialog, QWidget* parent) {
  QScreen* screen = nullptr;
  if (QWidget* active = QApplication::activeWindow()) screen = active->screen();
  if (screen == nullptr && parent != nullptr) screen = parent->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  dialog.adjustSize();
  const QRect area = screen->availableGeometry();
  const QSize size = dialog.size();
  dialog.move(area.left() + (area.width() - size.width()) / 2,
              area.top() + (area.height() - size.height()) / 3);
}

// Gives the activation and the keyboard focus back to where they were when it was made; window
// systems differ in whether they do that by themselves when a dialog closes.
class FocusReturn {
 public:
  FocusReturn() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
  ~FocusReturn() {
    if (window_ != nullptr) window_->activateWindow();
    if (focus_ != nullptr) focus_->setFocus(Qt::ActiveWindowFocusReason);
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

}  // namespace

SharedColorDialog::SharedColorDialog()
    : customColors_(static_cast<std::size_t>(QColorDialog::customCount()), QColor(Qt::white)) {}

std::optional<QColor> SharedColorDialog::run(QWidget* parent) {
  FocusReturn focusReturn;
  QColorDialog dialog(color_, parent);
  dialog.setObjectName(QStringLiteral("colorDialog"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  placeOnActiveScreen(dialog, parent);
  // The loan ends before the dialog goes: a closing dialog saves the table as it then is.
  CustomColorLoan loan(customColors_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor chosen = dialog.selectedColor().toRgb();
  color_ = QColor(chosen.red(), chosen.green(), chosen.blue());
  customColors_ = loan.current();
  return color_;
}
