// The step's driver: the rows and bands one generation evaluates, and what it records of each row
// it evaluates. It is compiled into each path's entry function (paths.cpp).

#ifndef CELLARION_ENGINE_STEP_H
#define CELLARION_ENGINE_STEP_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/activity.h"
#include "engine/bands.h"
#include "engine/lifegame.h"
#include "engine/neighbours.h"
#include "engine/rowranges.h"
#include "engine/rowsummaries.h"

// The evaluation of one generation on one path. It reads only the current plane and writes only
// the other one, so the words of a step can be evaluated in any order. Row i evaluates the
// active blocks of rows i - 1 .. i + 1, and then replaces its own blocks by those around the
// words whose new state differs from the one two generations back. Neighbouring rows with the
// same blocks are evaluated as one band, a column at a time, so that each row is read once for
// the three rows it serves.
struct TLifeStep {
  using TBlocks = lifeengine::TBlocks;
  using TChangedWords = lifeengine::TChangedWords;
  using TRowChanges = lifeengine::TRowChanges;

  // The last row evaluated, and the blocks it had before the step replaced them; and the most
  // rows of the field that a band holds, worked out once a step.
  struct TProgress {
    std::int32_t Previous = -1;
    TBlocks PreviousBlocks = 0;
    int BandRows = 1;
  };
  // A band lies within the rows of one summary word, and its rows of the plane it reads and the
  // one it writes fill at most half of a first-level cache of 32 KiB, so that each of its columns
  // finds there the lines that the column before brought in.
  static constexpr int kBandRows = lifeengine::kRowsPerWord;
  static constexpr int kBandBytes = 16 * 1024;

  // Evaluates the rows of the summary words `words` that have active blocks or are next to a row
  // that has. Each word's rows are found from ActiveRows as it was before the step: the word
  // before it has been cleared already, the word after it not yet. A word not in `words` holds
  // no active row.
  template <typename Path>
  [[gnu::always_inline]] static void Evaluate(TLifeGame& game, const lifeengine::TWordSet& words) {
    const std::size_t summaryWords = lifeengine::SummaryWords(game.Height);
    TProgress progress;
    progress.BandRows = std::clamp(kBandBytes / (2 * game.Stride), 1, kBandRows);
    std::size_t previous = ~std::size_t{0};
    std::uint32_t previousRows = 0;
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::uint64_t bits = words.Bits[half]; bits != 0; bits &= bits - 1) {
        const std::size_t k = 64 * half + static_cast<std::size_t>(std::countr_zero(bits));
        const std::uint32_t above = previous + 1 == k ? previousRows : 0;
        const std::uint32_t below = k + 1 < summaryWords ? game.ActiveRows[k + 1] : 0;
        previous = k;
        previousRows = std::exchange(game.ActiveRows[k], 0);
        const std::uint32_t rows =
            lifeengine::RowsNear(above, previousRows, below, k, summaryWords, game.Height);
        EvaluateRows<Path>(game, k, rows, progress);
      }
    }
  }

  // The rows `rows` of summary word k, a run of neighbouring rows at a time.
  template <typename Path>
  [[gnu::always_inline]] static void EvaluateRows(TLifeGame& game, std::size_t k,
                                                  std::uint32_t rows, TProgress& progress) {
    while (rows != 0) {
      const int first = std::countr_zero(rows);
      const int count = std::countr_one(rows >> first);
      rows = first + count < kBandRows ? rows & ~0u << (first + count) : 0;
      const auto top = static_cast<std::int32_t>(k * kBandRows) + first;
      EvaluateRun<Path>(game, top, count, progress);
    }
  }

  // The neighbouring rows top .. top + count - 1, cut into bands of rows with the same blocks.
  // A band is evaluated, and its rows replace their blocks, once the row after it is known not to
  // belong to it: each row's blocks and those of the rows beside it have been read by then.
  template <typename Path>
  [[gnu::always_inline]] static void EvaluateRun(TLifeGame& game, std::int32_t top, int count,
                                                 TProgress& progress) {
    const int most = progress.BandRows;
    TBlocks above =
        progress.Previous == top - 1 ? progress.PreviousBlocks : game.ActiveBlocks[top - 1];
    TBlocks here = game.ActiveBlocks[top];
    std::int32_t bandTop = top;
    unsigned bandBlocks = 0;
    for (std::int32_t y = top; y < top + count; ++y) {
      const TBlocks below = game.ActiveBlocks[y + 1];
      const unsigned blocks = above | here | below;
      if (y > bandTop && (blocks != bandBlocks || y - bandTop == most)) {
        EvaluateBand<Path>(game, bandTop, y - bandTop, bandBlocks);
        bandTop = y;
      }
      bandBlocks = blocks;
      above = here;
      here = below;
    }
    progress.Previous = top + count - 1;
    progress.PreviousBlocks = above;
    EvaluateBand<Path>(game, bandTop, top + count - bandTop, bandBlocks);
  }

  // On a path whose columns are whole blocks wherever a band's are, a band keeps each row's
  // changed words as its columns find them; on any other, it gathers them first.
  template <typename Path>
  [[gnu::always_inline]] static void EvaluateBand(TLifeGame& game, std::int32_t top, int count,
                                                  unsigned blocks) {
    if (blocks == 0) {
      return;
    }
    const lifeengine::TBand band = {game.Cells, game.Planes[game.Current ^ 1],
                                    static_cast<std::size_t>(game.Stride), top, count};
    if (Path::kBlockColumns) {
      EvaluateInBlocks<Path>(game, band, blocks);
    } else {
      EvaluateInWords<Path>(game, band, blocks);
    }
  }

  template <typename Path>
  [[gnu::always_inline]] static void EvaluateInBlocks(TLifeGame& game,
                                                      const lifeengine::TBand& band,
                                                      unsigned blocks) {
    const int fieldWords = game.WordsPerRow - 2;
    std::uint32_t* const kept = game.ChangedWords + 4 * static_cast<std::size_t>(band.Top);
    std::uint32_t before[4 * kBandRows];
    std::copy_n(kept, 4 * band.Count, before);
    std::uint32_t rows[kBandRows];
    std::fill_n(rows, band.Count, 0u);
    const lifeengine::TKeepInBlocks keep = {reinterpret_cast<std::uint8_t*>(kept), rows};
    do {
      Path::Evaluate(band, lifeengine::TakeBlockRun(blocks, fieldWords), fieldWords, keep);
    } while (blocks != 0);
    const unsigned field = TChangedWords::FieldBlocks(fieldWords);
    for (int r = 0; r < band.Count; ++r) {
      const std::int32_t y = band.Top + r;
      const TBlocks edited = game.EditedBlocks[y];
      const TChangedWords words = TChangedWords::Load(kept + 4 * r);
      if (edited != 0 || words != TChangedWords::Load(before + 4 * r)) {
        RecordRange<Path>(game, y, words);
      }
      KeepBlocks(game, y, (rows[r] >> 1 & field) | edited);
    }
  }

  template <typename Path>
  [[gnu::always_inline]] static void EvaluateInWords(TLifeGame& game, const lifeengine::TBand& band,
                                                     unsigned blocks) {
    const int fieldWords = game.WordsPerRow - 2;
    TRowChanges changes[kBandRows];
    std::fill_n(changes, band.Count, TRowChanges{});
    TChangedWords evaluated{};
    do {
      const TRowRange words = lifeengine::TakeBlockRun(blocks, fieldWords);
      evaluated.Add(words);
      Path::Evaluate(band, words, fieldWords, lifeengine::TAddChanges{changes});
    } while (blocks != 0);
    for (int r = 0; r < band.Count; ++r) {
      RecordRow<Path>(game, band.Top + r, changes[r], evaluated);
    }
  }

  // Row y's changed words: those the step evaluated are as it found them, the others changed as
  // they did in the step before, since the words around them repeat what they were two
  // generations back. Its Changed range follows from them, and needs no look where they and the
  // range are as the last step left them, without edits since. Its blocks follow from the words
  // it renewed and the edits made before the step, which the next step evaluates again.
  template <typename Path>
  [[gnu::always_inline]] static void RecordRow(TLifeGame& game, std::int32_t y,
                                               const TRowChanges& changes,
                                               const TChangedWords& evaluated) {
    std::uint32_t* const kept = game.ChangedWords + 4 * static_cast<std::size_t>(y);
    const TChangedWords before = TChangedWords::Load(kept);
    TChangedWords words = before;
    words.Replace(evaluated, changes.Changed);
    const TBlocks edited = game.EditedBlocks[y];
    if (edited != 0 || words != before) {
      words.Store(kept);
      RecordRange<Path>(game, y, words);
    }
    const unsigned renewed =
        changes.Renewed.Any() ? changes.Renewed.Around(game.WordsPerRow - 2) : 0;
    KeepBlocks(game, y, renewed | edited);
  }

  // Row y's blocks for the next step; its edits have been taken into them.
  [[gnu::always_inline]] static void KeepBlocks(TLifeGame& game, std::int32_t y, unsigned blocks) {
    game.EditedBlocks[y] = 0;
    game.ActiveBlocks[y] = static_cast<TBlocks>(blocks);
    if (blocks != 0) {
      lifeengine::MarkRow(game.ActiveRows, y);
    }
  }

  template <typename Path>
  [[gnu::always_inline]] static void RecordRange(TLifeGame& game, std::int32_t y,
                                                 const TChangedWords& words) {
    const TRowRange now = words.Any() ? words.Words() : TRowRange{game.WordsPerRow - 1, -1};
    TRowRange& range = game.Changed.Ranges[y];
    if (!lifeengine::SameRange(now, range)) {
      RefreshOutside<Path>(game, y, range, now);
      range = now;
      lifeengine::MarkRow(game.DirtyRows, y);
      lifeengine::MarkRowIf(game.ChangedRows, y, now.Last >= now.First);
    }
  }

  // The shifted planes may lag within a row's Changed range: what lagged in its old range
  // `before` and is not in its new one `now` is brought up to date from the new generation.
  template <typename Path>
  [[gnu::always_inline]] static void RefreshOutside(const TLifeGame& game, std::int32_t y,
                                                    TRowRange before, TRowRange now) {
    TRowRange parts[2];
    const int count = lifeengine::Outside(before, now, parts);
    const std::size_t row = static_cast<std::size_t>(y) * game.Stride;
    const lifeengine::TShiftedRow planes = {game.Planes[game.Current ^ 1] + row,
                                            game.EastCells + row, game.WestCells + row};
    for (int k = 0; k < count; ++k) {
      Path::Refresh(planes, parts[k], game.Stride);
    }
  }
};

#endif  // CELLARION_ENGINE_STEP_H
