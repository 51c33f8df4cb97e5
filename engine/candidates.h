// Candidates written by the step: Spread's rule for the rows next to a row whose Changed range
// was written since the last step began, four neighbouring rows at once where AVX2 has room for
// their ranges in one register.

#ifndef CELLARION_ENGINE_CANDIDATES_H
#define CELLARION_ENGINE_CANDIDATES_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/lifegame.h"
#include "engine/rowranges.h"
#include "engine/rowsummaries.h"

namespace lifeengine {

#if defined(__x86_64__) || defined(__i386__)
// Spread's rule for the rows i .. i + 3 of `to` from the rows i - 1 .. i + 4 of `from`, a range
// being two lanes, First and then Last: the minimum of the three Firsts and the maximum of the
// three Lasts, one word wider and clamped to the field words.
[[gnu::target("avx2")]] inline void SpreadFourRows(const TRowRange* from, TRowRange* to,
                                                   std::int32_t i, std::int32_t limit) {
  const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i - 1));
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
  const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 1));
  const __m256i least = _mm256_min_epi32(_mm256_min_epi32(above, here), below);
  const __m256i most = _mm256_max_epi32(_mm256_max_epi32(above, here), below);
  const __m256i wider = _mm256_add_epi32(_mm256_blend_epi32(least, most, 0xAA),
                                         _mm256_setr_epi32(-1, 1, -1, 1, -1, 1, -1, 1));
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  const std::int32_t end = limit - 2;
  const __m256i low = _mm256_setr_epi32(1, kLeast, 1, kLeast, 1, kLeast, 1, kLeast);
  const __m256i high = _mm256_setr_epi32(kMost, end, kMost, end, kMost, end, kMost, end);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                      _mm256_min_epi32(_mm256_max_epi32(wider, low), high));
}
#endif

// Rows of `to` by Spread's rule from `from`, for every row in summary word k of `rows`, which
// holds only rows 1 .. Count - 2. With Four, a row and the three after it are written together
// where they lie in rows 1 .. Count - 2: the rows among them that `rows` does not hold get the
// range they hold already, since no row next to them has had its range written.
template <bool Four>
[[gnu::always_inline]] inline void SpreadRows(const TRangeSet& from, TRangeSet& to,
                                              std::uint32_t rows, std::size_t k) {
  const auto base = static_cast<std::int32_t>(k * kRowsPerWord);
  while (rows != 0) {
    const int r = std::countr_zero(rows);
    const std::int32_t i = base + r;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (Four) {
      if (i + 3 <= from.Count - 2) {
        SpreadFourRows(from.Ranges, to.Ranges, i, from.Limit);
        rows = r + 4 < kRowsPerWord ? rows & ~0u << (r + 4) : 0;
        continue;
      }
    }
#endif
    to.Ranges[i] = SpreadRow(from.Ranges, i, from.Limit);
    rows &= rows - 1;
  }
}

// Candidates.Spread(Changed) for the rows whose range it can change: those next to a row marked
// in `dirty`, in the summary words `words`.
template <bool Four>
[[gnu::always_inline]] inline void SpreadCandidates(const TRangeSet& from, TRangeSet& to,
                                                    const std::uint32_t* dirty,
                                                    const TWordSet& words) {
  const std::size_t count = SummaryWords(from.Count);
  words.ForEach(
      [&](std::size_t k) { SpreadRows<Four>(from, to, RowsNear(dirty, k, count, from.Count), k); });
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_CANDIDATES_H
