// Row summaries: a bit for each row, bit y % 32 of word y / 32, and the operations that find and
// visit the rows they mark.

#ifndef CELLARION_ENGINE_ROWSUMMARIES_H
#define CELLARION_ENGINE_ROWSUMMARIES_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace lifeengine {

constexpr int kRowsPerWord = 32;

inline std::size_t SummaryWords(std::int32_t height) {
  return (static_cast<std::size_t>(height) + kRowsPerWord - 1) / kRowsPerWord;
}

// Rows are never negative: as unsigned, the division is a shift.
inline void MarkRow(std::uint32_t* rows, std::int32_t y) {
  const auto row = static_cast<std::uint32_t>(y);
  rows[row / kRowsPerWord] |= std::uint32_t{1} << (row % kRowsPerWord);
}
inline bool RowMarked(const std::uint32_t* rows, std::int32_t y) {
  const auto row = static_cast<std::uint32_t>(y);
  return (rows[row / kRowsPerWord] >> (row % kRowsPerWord) & 1) != 0;
}
inline void ClearRow(std::uint32_t* rows, std::int32_t y) {
  const auto row = static_cast<std::uint32_t>(y);
  rows[row / kRowsPerWord] &= ~(std::uint32_t{1} << (row % kRowsPerWord));
}
inline void MarkRowIf(std::uint32_t* rows, std::int32_t y, bool marked) {
  if (marked) {
    MarkRow(rows, y);
  } else {
    ClearRow(rows, y);
  }
}

// The bits of word k for the rows first .. last.
inline std::uint32_t RowsBetween(std::size_t k, std::int32_t first, std::int32_t last) {
  const std::int64_t base = static_cast<std::int64_t>(k) * kRowsPerWord;
  const std::int64_t low = std::max<std::int64_t>(first - base, 0);
  const std::int64_t high = std::min<std::int64_t>(last - base, kRowsPerWord - 1);
  if (high < low) {
    return 0;
  }
  return (~std::uint32_t{0} >> (kRowsPerWord - 1 - (high - low))) << low;
}

// The bits of word k for the rows 1 .. height - 2 that are in a summary or next to a row in it,
// from the summary's words k - 1, k and k + 1 (zero where there is none). Only the first word
// and the last one can hold bits for other rows.
inline std::uint32_t RowsNear(std::uint32_t above, std::uint32_t here, std::uint32_t below,
                              std::size_t k, std::size_t words, std::int32_t height) {
  const std::uint32_t near =
      here | here << 1 | here >> 1 | above >> (kRowsPerWord - 1) | below << (kRowsPerWord - 1);
  if (k == 0 || k + 1 == words) {
    return near & RowsBetween(k, 1, height - 2);
  }
  return near;
}

inline std::uint32_t RowsNear(const std::uint32_t* rows, std::size_t k, std::size_t words,
                              std::int32_t height) {
  return RowsNear(k > 0 ? rows[k - 1] : 0, rows[k], k + 1 < words ? rows[k + 1] : 0, k, words,
                  height);
}

// A set of summary words, bit k % 64 of Bits[k / 64] for word k: a field of at most 4096 rows
// has at most 128 of them.
struct TWordSet {
  std::uint64_t Bits[2];

  bool Any() const { return (Bits[0] | Bits[1]) != 0; }
  void Add(std::size_t k) { Bits[k / 64] |= std::uint64_t{1} << (k % 64); }
  // Calls visit(k) for every word k of the set, in ascending order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::uint64_t bits = Bits[half]; bits != 0; bits &= bits - 1) {
        visit(64 * half + static_cast<std::size_t>(std::countr_zero(bits)));
      }
    }
  }
};

// The words of `marked` and those beside them that hold a row next to a row of either summary
// in a marked word: the word before where a word's first row is marked, the word after where its
// last row is. A marked word's neighbours need a visit only for those rows.
inline TWordSet WordsNear(const TWordSet& marked, const std::uint32_t* first,
                          const std::uint32_t* second, std::size_t words) {
  TWordSet near = marked;
  marked.ForEach([&](std::size_t k) {
    const std::uint32_t rows = first[k] | second[k];
    if ((rows & 1) != 0 && k > 0) {
      near.Add(k - 1);
    }
    if (rows >> (kRowsPerWord - 1) != 0 && k + 1 < words) {
      near.Add(k + 1);
    }
  });
  return near;
}

// Calls visit(y) for the row of every bit set in `bits`, word k of a summary, in ascending order.
template <typename Visit>
void ForEachRow(std::uint32_t bits, std::size_t k, Visit visit) {
  for (; bits != 0; bits &= bits - 1) {
    visit(static_cast<std::int32_t>(k * kRowsPerWord) + std::countr_zero(bits));
  }
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_ROWSUMMARIES_H
