// Bands: neighbouring rows evaluated together, a column of words at a time, from the current
// generation into the plane that holds the one before it.

#ifndef CELLARION_ENGINE_BANDS_H
#define CELLARION_ENGINE_BANDS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/activity.h"
#include "engine/adder.h"
#include "engine/lifegame.h"
#include "engine/neighbours.h"

namespace lifeengine {

// `Count` rows from `Top` down, with the same blocks. Cells is the current generation, and Next
// the plane that holds the generation before it and receives the next one.
struct TBand {
  const std::uint8_t* Cells;
  std::uint8_t* Next;
  std::size_t Stride;
  std::int32_t Top;
  int Count;
};

// What the evaluation of a row found, among the words it evaluated: the words whose new state
// differs from the current one, and those whose new state differs from the one two generations
// back, which the new one replaces in Next.
struct TRowChanges {
  TChangedWords Changed;
  TChangedWords Renewed;
};

// Keeps what a column found in a row in the row's TRowChanges.
struct TAddChanges {
  TRowChanges* Changes;
  struct TColumn {
    TRowChanges* Changes;
    int First;
    [[gnu::always_inline]] void operator()(int r, unsigned changed, unsigned renewed) const {
      Changes[r].Changed.Add(changed, First);
      Changes[r].Renewed.Add(renewed, First);
    }
  };
  static constexpr bool kPartColumns = false;
  [[gnu::always_inline]] TColumn Column(int j, int) const { return {Changes, j}; }
};

// Evaluates the words j .. j + V::Words - 1 of the band's rows, stores the new words in Next and
// hands column(r, changed, renewed) the lanes of row Top + r whose new word differs from the
// current one and from the one it replaced. Going down the column, each row's neighbours and the
// count of its three cells are found once and serve the row itself and the rows above and below
// it.
template <typename V, typename Column>
[[gnu::always_inline]] inline void EvaluateColumn(const TBand& band, int j, const Column& column) {
  const std::uint8_t* const cells = band.Cells;
  std::uint8_t* const next = band.Next;
  const std::size_t stride = band.Stride;
  std::size_t at = static_cast<std::size_t>(band.Top) * stride + 4 * static_cast<std::size_t>(j);
  // The loop keeps its values in plain variables, not in the structs, which the compiler would
  // otherwise keep on the stack.
  const TCount<V> top = CountThree(NeighboursAt<V>(cells, at - stride));
  V aboveLow = top.Low;
  V aboveHigh = top.High;
  const TNeighbours<V> first = NeighboursAt<V>(cells, at);
  V west = first.West;
  V here = first.Here;
  V east = first.East;
  // The count of row Top, which only a second row needs.
  const TCount<V> second = band.Count > 1 ? CountThree(first) : top;
  V hereLow = second.Low;
  V hereHigh = second.High;
  for (int r = 0; r < band.Count; ++r, at += stride) {
    // A column goes down the rows across cache lines, which the processor's own prefetching does
    // not foresee: the line that the next column reads beyond this one's is fetched now.
    __builtin_prefetch(cells + at + stride + 2 * V::Bytes);
    __builtin_prefetch(next + at + 2 * V::Bytes - 1, 1);
    const TNeighbours<V> below = NeighboursAt<V>(cells, at + stride);
    const TCount<V> belowCount = CountThree(below);
    const V v = NextCells({aboveLow, aboveHigh}, belowCount, {west, here, east});
    const V old = V::Load(next + at);
    v.Store(next + at);
    column(r, Differs(v, here), Differs(v, old));
    aboveLow = hereLow;
    aboveHigh = hereHigh;
    hereLow = belowCount.Low;
    hereHigh = belowCount.High;
    west = below.West;
    here = below.Here;
    east = below.East;
  }
}

// Evaluates the column of words j .. j + V::Words - 1 of the run `words`, with the column of
// `keep` for it: Column(j, V::Words), or, in a run with columns that are not whole blocks
// (Mixed), PartColumn(j, words) for those.
template <typename V, bool Mixed, typename Keep>
[[gnu::always_inline]] inline void EvaluateColumnOf(const TBand& band, int j, TRowRange words,
                                                    const Keep& keep) {
  if constexpr (Mixed) {
    if (!Keep::Whole(j, V::Words)) {
      EvaluateColumn<V>(band, j, keep.PartColumn(j, words));
      return;
    }
  }
  EvaluateColumn<V>(band, j, keep.Column(j, V::Words));
}

// The columns of V that cover the run `words`, the last one ending at the end of the run and
// overlapping the one before.
template <typename V, bool Mixed, typename Keep>
[[gnu::always_inline]] inline void EvaluateColumns(const TBand& band, TRowRange words,
                                                   const Keep& keep) {
  const int last = words.Last + 1 - V::Words;
  for (int j = words.First;; j += V::Words) {
    j = std::min(j, last);
    EvaluateColumnOf<V, Mixed>(band, j, words, keep);
    if (j == last) {
      return;
    }
  }
}

// Evaluates the words in `words` of the band's rows, stores the new ones in Next and hands `keep`
// what they changed. The words are covered by columns of the widest of V, Narrower...
// that fits in the field words 1 .. fieldWords and is needed for the range, the last column
// ending at the end of the range and overlapping the one before, which stores the same new words
// again: there Next holds them already, so they add nothing to Renewed that the first store has
// not. Every word is stored, changed or not, which costs less than a branch on change that a busy
// field cannot predict. Where a keep has columns for those that are not whole blocks
// (kPartColumns), a run whose last column is whole has only whole ones, and only another run
// looks at each column.
template <typename V, typename... Narrower, typename Keep>
[[gnu::always_inline]] inline void EvaluateWords(const TBand& band, TRowRange words, int fieldWords,
                                                 const Keep& keep) {
  if constexpr (sizeof...(Narrower) > 0) {
    constexpr int next = std::max({Narrower::Words...});
    if (fieldWords < V::Words || words.Last - words.First + 1 <= next) {
      EvaluateWords<Narrower...>(band, words, fieldWords, keep);
      return;
    }
  }
  if constexpr (Keep::kPartColumns) {
    if (!Keep::Whole(words.Last + 1 - V::Words, V::Words)) {
      EvaluateColumns<V, true>(band, words, keep);
      return;
    }
  }
  EvaluateColumns<V, false>(band, words, keep);
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_BANDS_H
