#pragma once

// A single-line text edit for long lines of any script: it lays out and draws only what it shows.

#include <memory>

#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "widgets/edit_history.h"
#include "widgets/line_segments.h"

class QMenu;
class QStyleOptionFrame;

// Edits like QLineEdit, with QLineEdit's names, but the text is cut into short segments, each laid
// out on its own when first shown (line_segments.h), and the view starts in a segment rather than
// at an x of the whole line. A key, a paint or a cursor move lays out a few segments around the
// cursor, however long the line: QLineEdit lays out and measures its whole text on every change
// and paint, which with colour emoji (bitmaps decoded at each measure) took a tenth of a second a
// key at 2,000 characters. A right-to-left run is ordered within its segment, and segments run
// left to right.
class TextLine : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
  Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)

 public:
  explicit TextLine(QWidget* parent = nullptr);
  ~TextLine() override;

  QString text() const { return text_; }
  int maxLength() const { return maxLength_; }
  void setMaxLength(int length);
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  int cursorPosition() const { return static_cast<int>(cursor_); }
  void setCursorPosition(int position);
  bool hasSelectedText() const { return cursor_ != anchor_; }
  QString selectedText() const;
  // -1 without a selection.
  int selectionStart() const;
  int selectionEnd() const;
  int selectionLength() const;
  // Selects `length` units from `start`, backwards when `length` is negative; the cursor ends
  // at `start + length`.
  void setSelection(int start, int length);
  bool isUndoAvailable() const { return history_.canUndo(); }
  bool isRedoAvailable() const { return history_.canRedo(); }

  // Undo, Redo, Cut, Copy, Paste, Delete and Select All, as QLineEdit's menu has them. The caller
  // owns the menu.
  QMenu* createStandardContextMenu();
  // Where the text cursor is drawn.
  QRect cursorRect() const;
  // Where the text is drawn, inside the frame.
  QRect textArea() const;
  // The text position nearest to a point of the widget.
  int cursorPositionAt(const QPoint& place) const { return static_cast<int>(positionAt(place)); }
  // Where the cluster at `position` is drawn, or an empty rectangle when it is out of view.
  QRect characterRect(int position) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 public slots:
  void setText(const QString& text);
  void clear();
  void selectAll();
  void deselect();
  void insert(const QString& text);
  void undo();
  void redo();
  void cut();
  void copy() const;
  void paste();

 signals:
  void textChanged(const QString& text);
  void textEdited(const QString& text);
  void cursorPositionChanged(int oldPosition, int newPosition);
  void selectionChanged();
  void returnPressed();
  void editingFinished();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // A point of the line: a segment and an x in it.
  struct ViewPoint {
    int segment = 0;
    qreal x = 0;
  };

  // Editing (text_line.cpp).
  void replaceText(qsizetype from, qsizetype removed, const QString& inserted,
                   EditHistory::Kind kind, bool edited = true);
  void applyChange(const TextChange& change, bool forward);
  void insertTyped(const QString& text, EditHistory::Kind kind);
  void removeSelection(EditHistory::Kind kind);
  void moveCursor(qsizetype position, bool extend);
  void setCursorAndAnchor(qsizetype cursor, qsizetype anchor);
  void finishComposition();
  static QString cutToRoom(const QString& text, qsizetype room);
  void copyToSelectionClipboard() const;

  // Input methods (text_line_input.cpp).
  void showPreedit(const QInputMethodEvent& event);

  // Keys (text_line_keys.cpp).
  bool runStandardKey(QKeyEvent* event);
  bool runMoveKey(QKeyEvent* event);
  bool runDeleteKey(QKeyEvent* event);
  void backspace();
  void deleteForward();
  qsizetype nextWord(qsizetype position) const;
  qsizetype previousWord(qsizetype position) const;
  void selectWordAt(qsizetype position);
  bool atWordSeparator(qsizetype position) const;

  // The view and its painting (text_line_view.cpp).
  void initStyleOption(QStyleOptionFrame* option) const;
  ViewPoint pointOf(qsizetype position) const;
  ViewPoint cursorPoint() const;
  ViewPoint back(ViewPoint point, qreal distance) const;
  bool within(ViewPoint from, ViewPoint to, qreal distance) const;
  qreal distanceToEnd(ViewPoint from, qreal limit) const;
  ViewPoint viewPoint() const;
  void setViewPoint(ViewPoint point) const;
  qreal offsetBetween(ViewPoint from, ViewPoint to) const;
  void scrollToCursor() const;
  void viewChanged();
  void followChange(qsizetype from, qsizetype removed, qsizetype inserted);
  qsizetype positionAt(QPoint place) const;
  int baseline() const;
  void drawSegment(QPainter& painter, int index, qreal x) const;
  void restartBlinking();
  QRect cursorUpdateRect() const;

  QString text_;
  LineSegments segments_{text_};
  EditHistory history_;
  qsizetype cursor_ = 0;
  qsizetype anchor_ = 0;
  int maxLength_ = 32767;
  bool readOnly_ = false;

  // The input method's text being composed, and its cursor in it.
  QString preedit_;
  int preeditCursor_ = 0;

  // The view's left edge: `viewShift_` pixels right of the text position `viewStart_`, worked
  // out anew before use when `viewStale_`. A position, unlike a segment's index, stays put when
  // the segments before it are cut anew.
  mutable qsizetype viewStart_ = 0;
  mutable qreal viewShift_ = 0;
  mutable bool viewStale_ = true;

  QBasicTimer blinkTimer_;
  bool cursorShown_ = true;
  QBasicTimer tripleClickTimer_;
  QPoint tripleClickPlace_;
  bool dragging_ = false;
};
