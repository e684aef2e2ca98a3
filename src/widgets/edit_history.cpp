#include "widgets/edit_history.h"

#include <utility>

void EditHistory::record(TextChange change, Kind kind) {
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
  return moveLast(done_, undone_);
}

std::optional<TextChange> EditHistory::takeRedo() {
  return moveLast(undone_, done_);
}

// Undoing and redoing move a change from one list to the other; the next edit starts anew.
std::optional<TextChange> EditHistory::moveLast(std::vector<TextChange>& from,
                                                std::vector<TextChange>& to) {
  if (from.empty()) return std::nullopt;
  to.push_back(std::move(from.back()));
  from.pop_back();
  separated_ = true;
  return to.back();
}
