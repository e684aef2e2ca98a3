#include "markup/color/nearest_entry.h"

#include <algorithm>
#include <cstddef>

namespace tamrela {

NearestEntrySearch::NearestEntrySearch(int first, int end, Rgb (*colorOf)(int)) {
  for (int index = first; index < end; ++index)
    entries_.push_back({ToOkLab(colorOf(index)), index});
  std::sort(entries_.begin(), entries_.end(), [](const LabEntry& x, const LabEntry& y) {
    return x.lab.lightness < y.lab.lightness ||
           (x.lab.lightness == y.lab.lightness && x.index < y.index);
  });
}

// Entries whose lightness alone puts them farther than the best found so far are passed over:
// the search starts at the entries of the colour's lightness and goes out both ways.
int NearestEntrySearch::Nearest(const Rgb& color) const {
  const OkLab lab = ToOkLab(color);
  const std::size_t count = entries_.size();
  const auto start =
      static_cast<std::size_t>(std::lower_bound(entries_.begin(), entries_.end(), lab.lightness,
                                                [](const LabEntry& entry, double lightness) {
                                                  return entry.lab.lightness < lightness;
                                                }) -
                               entries_.begin());
  int nearest = -1;
  double best = 0;
  const auto consider = [&](const LabEntry& entry) {
    const double distance = DistanceSquared(lab, entry.lab);
    if (nearest < 0 || distance < best || (distance == best && entry.index < nearest)) {
      best = distance;
      nearest = entry.index;
    }
  };
  std::size_t up = start;
  std::size_t down = start;
  for (bool going = true; going;) {
    going = false;
    if (up < count) {
      const double gap = entries_[up].lab.lightness - lab.lightness;
      if (nearest < 0 || gap * gap <= best) {
        consider(entries_[up++]);
        going = true;
      }
    }
    if (down > 0) {
      const double gap = lab.lightness - entries_[down - 1].lab.lightness;
      if (nearest < 0 || gap * gap <= best) {
        consider(entries_[--down]);
        going = true;
      }
    }
  }
  return nearest;
}

}  // namespace tamrela
