// The counting kernel: the bit-sliced adder that gives the next state of cells from their three
// rows of neighbours.

#ifndef CELLARION_ENGINE_ADDER_H
#define CELLARION_ENGINE_ADDER_H

#include "engine/bits.h"
#include "engine/neighbours.h"

namespace lifeengine {

// The number of live cells among three, as its low and its high bit.
template <typename V>
struct TCount {
  V Low;
  V High;
};

template <typename V>
[[gnu::always_inline]] inline TCount<V> CountThree(const TNeighbours<V>& n) {
  return {Xor3(n.West, n.Here, n.East), Majority(n.West, n.Here, n.East)};
}

// The next state of cells, from the counts of the three cells above and the three below each
// and from the cells and their neighbours beside them. The adder is bit-sliced: every bit
// position counts its own cell's eight live neighbours, which the shifts bring to the cell's own
// bit position. A full adder sums the three low bits into `ones` and a carry. The count is then
// ones + 2 k for the number k of the three high bits and the carry that are set, and the rule
// needs only to know whether k is 1: the count is then 2 or 3, and the cell lives where it is 3
// (ones) or where it is 2 and the cell is live. Of the four, k is 1 where the parity of the first
// three differs from the carry and no two of the first three are set.
template <typename V>
[[gnu::always_inline]] inline V NextCells(const TCount<V>& above, const TCount<V>& below,
                                          const TNeighbours<V>& cells) {
  const V sideLow = cells.West ^ cells.East;
  const V sideHigh = cells.West & cells.East;
  const V ones = Xor3(above.Low, below.Low, sideLow);
  const V onesCarry = Majority(above.Low, below.Low, sideLow);
  const V oddHigh = Xor3(above.High, below.High, sideHigh);
  const V manyHigh = Majority(above.High, below.High, sideHigh);
  return OrAnd(ones, cells.Here, XorAndNot(oddHigh, onesCarry, manyHigh));
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_ADDER_H
