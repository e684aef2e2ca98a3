/*
 * Answers assistive tools' questions about a TextLine and passes their edits on to it. Qt calls
 * the registered factory with a widget's class name, and the factory wraps a matching widget in an
 * interface object. That object keeps no copy of the text, cursor or selection: each query reads
 * the widget's current state, and each change goes through the widget's public methods.
 */
#include "widgets/text_line_accessible.h"

#include <algorithm>

#include <QAccessibleWidget>

#include "widgets/text_line.h"

namespace {

// The line as QLineEdit's accessible interface presents it. The text queries work on the whole
// string: they are asked only when an assistive tool asks.
class TextLineAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit TextLineAccessible(TextLine* line)
      : QAccessibleWidget(line, QAccessible::EditableText) {}

  // The caller gets a bare void pointer and casts it to the interface it asked for, so each branch
  // must first convert to that exact base: with several bases, their addresses within the object
  // differ.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return line()->text();
    return QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value && !line()->isReadOnly()) line()->setText(text);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !line()->isReadOnly();
    state.readOnly = line()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  // The text interface.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !line()->hasSelectedText()) return;
    *start = line()->selectionStart();
    *end = line()->selectionEnd();
  }
  int selectionCount() const override { return line()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) line()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    // The line takes a signed length, not an end: start 5 and end 2 give -3, which selects
    // backwards and leaves the cursor at 2.
    if (index == 0) line()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return line()->cursorPosition(); }
  void setCursorPosition(int position) override { line()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString all = line()->text();
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    // The lower bound is the clamped start, so reversed offsets give an empty string: in a text of
    // 10 units, 8 to 3 becomes 8 to 8.
    end = std::clamp(end, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
  }
  // Counts UTF-16 units, as the offsets do, so an emoji outside the basic plane counts as two.
  int characterCount() const override { return static_cast<int>(line()->text().size()); }
  QRect characterRect(int offset) const override {
    const QRect place = line()->characterRect(offset);
    // Tools work in screen coordinates. An out-of-view cluster stays an empty rectangle instead of
    // being moved to a screen position.
    return place.isValid() ? QRect(line()->mapToGlobal(place.topLeft()), place.size()) : QRect();
  }
  int offsetAtPoint(const QPoint& point) const override {
    return line()->cursorPositionAt(line()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int) override { line()->setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // The editable text interface.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (line()->isReadOnly()) return;
    // Equal offsets select nothing, which makes insertText a plain insertion at that place.
    line()->setSelection(start, end - start);
    line()->insert(text);
  }

 private:
  TextLine* line() const { return static_cast<TextLine*>(widget()); }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
  // The name check is what makes the downcast below valid.
  if (className == QLatin1StringView("TextLine") && object != nullptr && object->isWidgetType())
    return new TextLineAccessible(static_cast<TextLine*>(object));
  // Null lets Qt go on to its other factories.
  return nullptr;
}

}  // namespace

void installTextLineAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&makeInterface);
    return true;
  }();
  (void)installed;
}
