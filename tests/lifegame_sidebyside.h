// One field for each step path the processor supports, all given the same edits and steps, beside
// a cell-by-cell reference: the scalar field is compared with the reference and with the Changed
// and Candidates tables the edits and steps must leave, and every other field with the scalar
// one, byte for byte in all four planes, and by its invariants.

#ifndef CELLARION_TESTS_LIFEGAME_SIDEBYSIDE_H
#define CELLARION_TESTS_LIFEGAME_SIDEBYSIDE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/lifegame.h"
#include "tests/lifegame_testing.h"
#include "tests/referencefield.h"

namespace lifetest {

inline ::testing::AssertionResult SameCells(const TLifeGame& game,
                                            const ReferenceField& reference) {
  for (int y = 0; y < game.Height; ++y) {
    for (int x = 0; x < game.Width; ++x) {
      if (game.GetCell(x, y) != reference.Get(x, y)) {
        return ::testing::AssertionFailure()
               << "cell (" << x << ", " << y << ") is " << game.GetCell(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every byte of the four planes, both range tables and the row summary of `game` against
// `other`'s. Every path lets the shifted planes lag within the Changed ranges and brings up to
// date the same bytes, so they agree even where they lag.
inline ::testing::AssertionResult SameField(const TLifeGame& game, const TLifeGame& other) {
  const std::size_t bytes = static_cast<std::size_t>(game.Height) * game.Stride;
  const std::pair<const char*, std::pair<const std::uint8_t*, const std::uint8_t*>> planes[] = {
      {"Cells", {game.Cells, other.Cells}},
      {"ShadowCells", {game.ShadowCells, other.ShadowCells}},
      {"EastCells", {game.EastCells, other.EastCells}},
      {"WestCells", {game.WestCells, other.WestCells}}};
  for (const auto& [name, pair] : planes) {
    const auto [mine, theirs] = std::mismatch(pair.first, pair.first + bytes, pair.second);
    if (mine != pair.first + bytes) {
      const std::size_t at = static_cast<std::size_t>(mine - pair.first);
      return ::testing::AssertionFailure()
             << name << " differs in byte " << at % game.Stride << " of row " << at / game.Stride;
    }
  }
  if (RowsOf(game.Changed) != RowsOf(other.Changed)) {
    return ::testing::AssertionFailure() << "Changed differs";
  }
  if (RowsOf(game.Candidates) != RowsOf(other.Candidates)) {
    return ::testing::AssertionFailure() << "Candidates differs";
  }
  if (!std::equal(game.ChangedRows, game.ChangedRows + (game.Height + 31) / 32,
                  other.ChangedRows)) {
    return ::testing::AssertionFailure() << "ChangedRows differs";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameRanges(const Ranges& actual, const Ranges& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "row " << i << " is (" << actual[i].first << ", " << actual[i].second
             << "), expected (" << expected[i].first << ", " << expected[i].second << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Per row, the first to the last word that differs between two copies of a plane.
inline Ranges ChangedWords(const std::vector<std::uint8_t>& before, const TLifeGame& game) {
  const int limit = game.WordsPerRow;
  Ranges changed(game.Height, {limit - 1, -1});
  for (int y = 0; y < game.Height; ++y) {
    for (int j = 0; j < limit; ++j) {
      const int at = y * game.Stride + 4 * j;
      if (!std::equal(game.Cells + at, game.Cells + at + 4, before.begin() + at)) {
        changed[y].first = std::min(changed[y].first, j);
        changed[y].second = j;
      }
    }
  }
  return changed;
}

// What Spread gives for the field's Changed table, on a set whose rows start empty as Resize
// leaves them: the Candidates a step of the field must leave.
inline Ranges SpreadOf(const TLifeGame& game) {
  TRangeSet source;
  TRangeSet spread;
  source.Resize(game.WordsPerRow, game.Height);
  spread.Resize(game.WordsPerRow, game.Height);
  std::copy(game.Changed.Ranges, game.Changed.Ranges + game.Height, source.Ranges);
  spread.Spread(source);
  return RowsOf(spread);
}

enum class EditKind { Set, Clear, Toggle };

class FieldsOnEveryPath {
 public:
  FieldsOnEveryPath() : games_(paths_.size()) {}

  // The scalar field, which the others are compared with.
  const TLifeGame& First() const { return games_.front(); }
  const ReferenceField& Reference() const { return reference_; }

  void Resize(int width, int height) {
    for (TLifeGame& game : games_) {
      game.Resize(width, height);
    }
    reference_ = ReferenceField(First().Width, First().Height);
    expectedChanged_ = Ranges(First().Height, {First().WordsPerRow - 1, -1});
  }

  // One edit of every field, mirrored in the reference and in the expected Changed table.
  void Edit(int x, int y, EditKind kind) {
    const int live = reference_.Get(x, y);
    for (TLifeGame& game : games_) {
      if (kind == EditKind::Set) {
        game.SetCell(x, y);
      } else if (kind == EditKind::Clear) {
        game.ClearCell(x, y);
      } else {
        game.ToggleCell(x, y);
      }
    }
    if (kind == EditKind::Toggle || (kind == EditKind::Set) != (live == 1)) {
      reference_.Set(x, y, 1 - live);
      const int w = x / 32 + 1;
      expectedChanged_[y] = {std::min(expectedChanged_[y].first, w),
                             std::max(expectedChanged_[y].second, w)};
    }
  }

  // Steps every field on its own path, and the reference.
  void Step() {
    const TLifeGame& first = First();
    const std::vector<std::uint8_t> before(first.Cells, first.Cells + first.Height * first.Stride);
    expectedCandidates_ = SpreadOf(first);
    for (std::size_t p = 0; p < paths_.size(); ++p) {
      const PathScope scope(paths_[p]);
      games_[p].NextGeneration();
    }
    reference_.Step();
    expectedChanged_ = ChangedWords(before, first);
  }

  // After edits: the invariants, Changed, and every path alike.
  ::testing::AssertionResult CheckEdits() const {
    if (::testing::AssertionResult held = InvariantsHold(First()); !held) {
      return held;
    }
    if (::testing::AssertionResult same = SameRanges(RowsOf(First().Changed), expectedChanged_);
        !same) {
      return same << " in Changed";
    }
    return AllPathsAgree();
  }

  // After a step, the cells and Candidates as well.
  ::testing::AssertionResult CheckStep() const {
    if (::testing::AssertionResult same = SameCells(First(), reference_); !same) {
      return same;
    }
    if (::testing::AssertionResult same =
            SameRanges(RowsOf(First().Candidates), expectedCandidates_);
        !same) {
      return same << " in Candidates";
    }
    return CheckEdits();
  }

 private:
  ::testing::AssertionResult AllPathsAgree() const {
    for (std::size_t p = 1; p < paths_.size(); ++p) {
      if (::testing::AssertionResult same = SameField(games_[p], First()); !same) {
        return same << " on the " << PathName(paths_[p]) << " path";
      }
      if (::testing::AssertionResult held = InvariantsHold(games_[p]); !held) {
        return held << " on the " << PathName(paths_[p]) << " path";
      }
    }
    return ::testing::AssertionSuccess();
  }

  const std::vector<TStepPath> paths_ = SupportedPaths();
  std::deque<TLifeGame> games_;
  ReferenceField reference_{0, 0};
  Ranges expectedChanged_;
  Ranges expectedCandidates_;
};

}  // namespace lifetest

#endif  // CELLARION_TESTS_LIFEGAME_SIDEBYSIDE_H
