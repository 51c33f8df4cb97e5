// Arithmetic on the word ranges of a row: Spread's rule, and the parts of an old range that a
// new one leaves.

#ifndef CELLARION_ENGINE_ROWRANGES_H
#define CELLARION_ENGINE_ROWRANGES_H

#include <algorithm>
#include <cstdint>

#include "engine/lifegame.h"

namespace lifeengine {

inline bool SameRange(TRowRange a, TRowRange b) {
  return a.First == b.First && a.Last == b.Last;
}

// Spread's rule for one row: the union of the source ranges in the row and the rows above and
// below, one word wider on each side, clamped to the field words 1 .. limit - 2.
// The ranges are copied as values first: the minimum of three references compiles to branches,
// which a busy field cannot predict, the minimum of three values to conditional moves.
inline TRowRange SpreadRow(const TRowRange* from, std::int32_t i, std::int32_t limit) {
  const TRowRange above = from[i - 1];
  const TRowRange here = from[i];
  const TRowRange below = from[i + 1];
  const std::int32_t first = std::min({above.First, here.First, below.First});
  const std::int32_t last = std::max({above.Last, here.Last, below.Last});
  return {std::max(first - 1, 1), std::min(last + 1, limit - 2)};
}

// The parts of a row's old Changed range `before` outside its new one `now`, where shifted planes
// that lagged within `before` must be brought up to date; returns how many (0 to 2) it wrote.
inline int Outside(TRowRange before, TRowRange now, TRowRange parts[2]) {
  if (before.Last < before.First) {
    return 0;
  }
  if (now.Last < now.First) {
    parts[0] = before;
    return 1;
  }
  int count = 0;
  if (before.First < now.First) {
    parts[count++] = {before.First, std::min(before.Last, now.First - 1)};
  }
  if (before.Last > now.Last) {
    parts[count++] = {std::max(before.First, now.Last + 1), before.Last};
  }
  return count;
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_ROWRANGES_H
