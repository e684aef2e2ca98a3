// The mouse and the context menu of the line, as QLineEdit has them.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>

#include "widgets/text_line.h"

namespace {

// The entry's text with its shortcut after a tab, as QLineEdit's menu shows it.
QString withShortcut(const char* text, QKeySequence::StandardKey key) {
  QString shown = QCoreApplication::translate("QLineEdit", text);
  if (!QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) {
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!keys.isEmpty()) shown.append(u'\t').append(keys);
  }
  return shown;
}

QAction* addEntry(QMenu* menu, const QString& text, const char* icon, bool enabled) {
  QAction* action = menu->addAction(text);
  action->setEnabled(enabled);
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
  if (!themed.isNull()) action->setIcon(themed);
  return action;
}

}  // namespace

// A press places the cursor (Shift extends the selection); a third click soon after a double
// click selects everything.
void TextLine::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return;
  finishComposition();
  const QPoint place = event->position().toPoint();
  if (tripleClickTimer_.isActive() &&
      (place - tripleClickPlace_).manhattanLength() < QApplication::startDragDistance()) {
    selectAll();
    return;
  }
  dragging_ = event->button() == Qt::LeftButton;
  moveCursor(positionAt(place), (event->modifiers() & Qt::ShiftModifier) != 0);
  restartBlinking();
}

// Dragging past an edge moves the cursor out of the view, which scrolls to follow it.
void TextLine::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !dragging_) return;
  finishComposition();
  moveCursor(positionAt(event->position().toPoint()), true);
}

// The left button's selection goes to the X selection; the middle button pastes that there.
void TextLine::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return;
  if (event->button() == Qt::LeftButton) {
    copyToSelectionClipboard();
  } else if (event->button() == Qt::MiddleButton && !readOnly_) {
    finishComposition();
    deselect();
    const QString pasted = clipboard->text(QClipboard::Selection);
    if (!pasted.isEmpty()) {
      history_.separate();
      insertTyped(pasted, EditHistory::Kind::Other);
    }
  }
}

void TextLine::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  finishComposition();
  selectWordAt(positionAt(event->position().toPoint()));
  copyToSelectionClipboard();
  tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
  tripleClickPlace_ = event->position().toPoint();
}

void TextLine::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// QLineEdit's entries, with its own translated texts; a read-only line has only Copy and Select
// All.
QMenu* TextLine::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  if (!readOnly_) {
    connect(
        addEntry(menu, withShortcut("&Undo", QKeySequence::Undo), "edit-undo", isUndoAvailable()),
        &QAction::triggered, this, &TextLine::undo);
    connect(
        addEntry(menu, withShortcut("&Redo", QKeySequence::Redo), "edit-redo", isRedoAvailable()),
        &QAction::triggered, this, &TextLine::redo);
    menu->addSeparator();
    connect(addEntry(menu, withShortcut("Cu&t", QKeySequence::Cut), "edit-cut", hasSelectedText()),
            &QAction::triggered, this, &TextLine::cut);
  }
  connect(addEntry(menu, withShortcut("&Copy", QKeySequence::Copy), "edit-copy", hasSelectedText()),
          &QAction::triggered, this, &TextLine::copy);
  if (!readOnly_) {
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    connect(addEntry(menu, withShortcut("&Paste", QKeySequence::Paste), "edit-paste", canPaste),
            &QAction::triggered, this, &TextLine::paste);
    connect(addEntry(menu, QCoreApplication::translate("QLineEdit", "Delete"), "edit-delete",
                     hasSelectedText()),
            &QAction::triggered, this, [this] { removeSelection(EditHistory::Kind::Other); });
  }
  menu->addSeparator();
  const bool allSelected = selectionStart() == 0 && selectionEnd() == text_.size();
  connect(addEntry(menu, withShortcut("Select All", QKeySequence::SelectAll), "edit-select-all",
                   !text_.isEmpty() && !allSelected),
          &QAction::triggered, this, &TextLine::selectAll);
  return menu;
}
