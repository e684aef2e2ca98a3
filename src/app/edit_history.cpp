/*
 * Keeps undo and redo as two stacks of text changes; undoing or redoing moves the top change
 * across and returns a copy of it. Consecutive edits of one kind can merge into the top change
 * until separated_ is set, which undo, redo, clear and an Other edit do.
 */
#include "app/edit_history.h"

#include <utility>

void EditHistory::record(TextChange change, Kind kind) {
  // Undone changes hold positions in the text before this edit, so redoing them afterwards could
  // hit the wrong place.
  undone_.clear();
  if (!merge(change, kind)) done_.push_back(std::move(change));
  lastKind_ = kind;
  separated_ = kind == Kind::Other;
}

// A typed character joins the text typed just before it; a character deleted joins the ones
// deleted just before it on the same side of the cursor.
bool EditHistory::merge(const TextChange& change, Kind kind) {
  if (separated_ || done_.empty() || kind != lastKind_ || kind == Kind::Other) return false;
  TextChange& last = done_.back();
  switch (kind) {
    case Kind::Typing:
      if (!change.removed.isEmpty() || change.from != last.from + last.inserted.size())
        return false;
      last.inserted += change.inserted;
      return true;
    case Kind::DeleteBackward:
      // Backspacing c, then b, from abc gives from 2, then 1: 1 + 1 equals 2, so the entry becomes
      // from 1, removed bc.
      if (!last.inserted.isEmpty() || change.from + change.removed.size() != last.from)
        return false;
      last.from = change.from;
      last.removed.prepend(change.removed);
      return true;
    case Kind::DeleteForward:
      if (!last.inserted.isEmpty() || change.from != last.from) return false;
      last.removed += change.removed;
      return true;
    case Kind::Other:
      break;
  }
  return false;
}

void EditHistory::clear() {
  done_.clear();
  undone_.clear();
  separated_ = true;
}

std::optional<TextChange> EditHistory::takeUndo() {
  if (done_.empty()) return std::nullopt;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  separated_ = true;
  return undone_.back();
}

std::optional<TextChange> EditHistory::takeRedo() {
  if (undone_.empty()) return std::nullopt;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  separated_ = true;
  return done_.back();
}
