// TRangeSet: a word range for each row, in memory from the field's allocator.

#include <cstddef>
#include <new>

#include "engine/lifegame.h"
#include "engine/rowranges.h"

// Owns one array of row ranges, which Resize replaces whole and Spread fills from another set's
// rows.
TRangeSet::~TRangeSet() {
  Release();
}

void TRangeSet::Resize(std::int32_t limit, std::int32_t count) {
  Release();
  void* block = TLifeGame::Allocator.Allocate(sizeof(TRowRange) * static_cast<std::size_t>(count));
  Ranges = new (block) TRowRange[static_cast<std::size_t>(count)];
  // Set only once the allocation has succeeded, so a throw leaves both zero; Reset reads them.
  Limit = limit;
  Count = count;
  Reset();
}

void TRangeSet::Release() {
  if (Ranges != nullptr) {
    TLifeGame::Allocator.Release(Ranges);
  }
  Ranges = nullptr;
  Limit = 0;
  Count = 0;
}

void TRangeSet::Reset() {
  for (std::int32_t i = 0; i < Count; ++i) {
    Ranges[i] = {Limit - 1, -1};
  }
}

void TRangeSet::Spread(const TRangeSet& source) {
  if (Count - 1 <= 1) {
    return;
  }
  for (std::int32_t i = 1; i < Count - 1; ++i) {
    // Source must be a different set, or row i's result would feed row i + 1. With Limit 6, three
    // empty rows {5, -1} give {4, 0}, still empty.
    Ranges[i] = lifeengine::SpreadRow(source.Ranges, i, Limit);
  }
}
