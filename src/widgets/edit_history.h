#pragma once

// The undo and redo steps of a line of text.

#include <optional>
#include <vector>

#include <QString>

// One change of the text: `removed` at `from` replaced by `inserted`, with the cursor and the
// selection's anchor as they stood before it.
struct TextChange {
  qsizetype from = 0;
  QString removed;
  QString inserted;
  qsizetype cursorBefore = 0;
  qsizetype anchorBefore = 0;
};

class EditHistory {
 public:
  // Typing and deleting key by key make one step, as long as nothing else happens between keys.
  enum class Kind { Typing, DeleteBackward, DeleteForward, Other };

  void record(TextChange change, Kind kind);
  // The next change starts a step of its own (the cursor moved, the selection changed).
  void separate() { separated_ = true; }
  void clear();

  bool canUndo() const { return !done_.empty(); }
  bool canRedo() const { return !undone_.empty(); }
  // The step to take back (or to do again), moved to the other list.
  std::optional<TextChange> takeUndo();
  std::optional<TextChange> takeRedo();

 private:
  bool merge(const TextChange& change, Kind kind);
  std::optional<TextChange> moveLast(std::vector<TextChange>& from, std::vector<TextChange>& to);

  std::vector<TextChange> done_;
  std::vector<TextChange> undone_;
  Kind lastKind_ = Kind::Other;
  bool separated_ = true;
};
