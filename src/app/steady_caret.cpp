#include "app/steady_caret.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleHints>

void SteadyCaretForLongLines::install() {
  if (qApp == nullptr ||
      qApp->findChild<SteadyCaretForLongLines*>(QString(), Qt::FindDirectChildrenOnly))
    return;
  new SteadyCaretForLongLines(qApp);
}

SteadyCaretForLongLines::SteadyCaretForLongLines(QObject* parent)
    : QObject(parent), userFlashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  follow(QApplication::focusWidget());
}

SteadyCaretForLongLines::~SteadyCaretForLongLines() {
  if (steady_) QGuiApplication::styleHints()->setCursorFlashTime(userFlashTime_);
}

// The text can grow past the limit (a paste) or shrink below it while the line has the focus. An
// editable combo box holds the focus itself and draws its text with its line edit.
void SteadyCaretForLongLines::follow(QWidget* focused) {
  disconnect(textWatch_);
  if (auto* combo = qobject_cast<QComboBox*>(focused)) {
    line_ = combo->lineEdit();
  } else {
    line_ = qobject_cast<QLineEdit*>(focused);
  }
  if (line_ != nullptr)
    textWatch_ = connect(line_, &QLineEdit::textChanged, this, &SteadyCaretForLongLines::apply);
  apply();
}

void SteadyCaretForLongLines::apply() {
  const bool steady = line_ != nullptr && line_->text().size() > kLongLine;
  if (steady == steady_) return;
  QStyleHints* hints = QGuiApplication::styleHints();
  // The user's flash time is read anew each time the cursor is stilled, in case the desktop
  // changed it meanwhile.
  if (steady) userFlashTime_ = hints->cursorFlashTime();
  steady_ = steady;
  hints->setCursorFlashTime(steady ? 0 : userFlashTime_);
}
