// The shifting kernels: the cells of a plane row with their left and right neighbours at their
// own bit positions, computed from the row as the step reads it, and the refresh of EastCells and
// WestCells from a row of the current generation.

#ifndef CELLARION_ENGINE_NEIGHBOURS_H
#define CELLARION_ENGINE_NEIGHBOURS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/bits.h"

namespace lifeengine {

// The kernels are templates over the bits type and always inlined, so that each path's entry
// function, compiled for its instruction set, holds the whole loop.

// The cells at byte `at` of a plane row and their two neighbours in the row:
//   west[b] = row[b] >> 1 | row[b - 1] << 7      (each cell's left neighbour)
//   east[b] = row[b] << 1 | row[b + 1] >> 7      (each cell's right neighbour)
// The masks keep each shifted bit in its own byte and take the bit that crosses a byte edge from
// the neighbouring byte, loaded one byte off. So the bytes keep plane order, most significant
// bit leftmost, however wide V is and whatever the machine's byte order.
template <typename V>
struct TNeighbours {
  V West;
  V Here;
  V East;
};

template <typename V>
[[gnu::always_inline]] inline V WestAt(const std::uint8_t* row, std::size_t at, V here) {
  return Select(V::Repeat(0x7F), ShiftRight(here, 1), ShiftLeft(V::Load(row + at - 1), 7));
}
template <typename V>
[[gnu::always_inline]] inline V EastAt(const std::uint8_t* row, std::size_t at, V here) {
  return Select(V::Repeat(0xFE), ShiftLeft(here, 1), ShiftRight(V::Load(row + at + 1), 7));
}
template <typename V>
[[gnu::always_inline]] inline TNeighbours<V> NeighboursAt(const std::uint8_t* row, std::size_t at) {
  const V here = V::Load(row + at);
  return {WestAt(row, at, here), here, EastAt(row, at, here)};
}

// One row of the current generation and the same rows of the shifted planes it refreshes.
struct TShiftedRow {
  const std::uint8_t* Cells;
  std::uint8_t* East;
  std::uint8_t* West;
};

template <typename V>
[[gnu::always_inline]] inline void RefreshBlock(const TShiftedRow& row, int b) {
  const V here = V::Load(row.Cells + b);
  WestAt(row.Cells, b, here).Store(row.West + b);
  EastAt(row.Cells, b, here).Store(row.East + b);
}

// Refreshes bytes begin .. end - 1 of a row with blocks of the widest of V, Narrower... that the
// span fills, the last block ending at end and overlapping the one before: refreshing a byte twice
// writes the same values. The caller keeps 1 <= begin, end <= Stride - 1 and end - begin >= 4,
// the narrowest block.
template <typename V, typename... Narrower>
[[gnu::always_inline]] inline void RefreshBytes(const TShiftedRow& row, int begin, int end) {
  if constexpr (sizeof...(Narrower) > 0) {
    if (end - begin < V::Bytes) {
      RefreshBytes<Narrower...>(row, begin, end);
      return;
    }
  }
  const int last = end - V::Bytes;
  for (int b = begin;; b += V::Bytes) {
    b = std::min(b, last);
    RefreshBlock<V>(row, b);
    if (b == last) {
      return;
    }
  }
}

// Brings the shifted planes of words first .. last of a row of `stride` bytes up to date. Those
// words move bits into the byte before them (EastCells) and the byte after them (WestCells), so
// the bytes refreshed reach one beyond each end, at least four bytes after the clamping to the
// row.
template <typename... V>
[[gnu::always_inline]] inline void RefreshWords(const TShiftedRow& row, int first, int last,
                                                int stride) {
  const int begin = std::max(4 * first - 1, 1);
  const int end = std::min(4 * last + 4, stride - 2) + 1;
  RefreshBytes<V...>(row, begin, end);
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_NEIGHBOURS_H
