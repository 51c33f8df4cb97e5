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

// The bits of word k for the rows 1 .. height - 2 that are in `rows` or next to a row in it. Only
// the first word and the last one can hold bits for other rows.
inline std::uint32_t RowsNear(const std::uint32_t* rows, std::size_t k, std::size_t words,
                              std::int32_t height) {
  const std::uint32_t above = k > 0 ? rows[k - 1] >> (kRowsPerWord - 1) : 0;
  const std::uint32_t below = k + 1 < words ? rows[k + 1] << (kRowsPerWord - 1) : 0;
  const std::uint32_t near = rows[k] | rows[k] << 1 | rows[k] >> 1 | above | below;
  if (k == 0 || k + 1 == words) {
    return near & RowsBetween(k, 1, height - 2);
  }
  return near;
}

// Of the words from .. to - 1 of two summaries, the words from one before the first to one after
// the last that has a bit set in either, as begin .. end - 1 within 0 .. words - 1; begin = end
// = 0 when none has one.
inline std::pair<std::size_t, std::size_t> MarkedWords(const std::uint32_t* a,
                                                       const std::uint32_t* b, std::size_t from,
                                                       std::size_t to, std::size_t words) {
  std::size_t begin = from;
  while (begin < to && (a[begin] | b[begin]) == 0) {
    ++begin;
  }
  if (begin == to) {
    return {0, 0};
  }
  std::size_t end = to;
  while ((a[end - 1] | b[end - 1]) == 0) {
    --end;
  }
  return {begin > 0 ? begin - 1 : 0, std::min(end + 1, words)};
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
