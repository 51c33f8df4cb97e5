// Activity within a row: the blocks of 256 cells that the next step evaluates, and the bit sets
// of a row's field words in which the step finds changes.

#ifndef CELLARION_ENGINE_ACTIVITY_H
#define CELLARION_ENGINE_ACTIVITY_H

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/lifegame.h"

namespace lifeengine {

// Bit b of a row's block mask stands for the field words 8b + 1 .. 8b + 8, 256 cells, so a row
// of 4096 cells has 16 blocks.
constexpr int kBlockWords = 8;
using TBlocks = std::uint16_t;

// For the 16 bytes of low and high (byte k of high as byte 8 + k): bit k of Any set where byte k
// is not zero, of First where its lowest bit is set, of Last where its highest bit is set.
struct TByteBits {
  unsigned Any;
  unsigned First;
  unsigned Last;
};

inline TByteBits BytesOf(std::uint64_t low, std::uint64_t high) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  const auto mask = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
  return {~mask(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) & 0xFFFF,
          mask(_mm_slli_epi64(bytes, 7)), mask(bytes)};
#else
  // The low bit of byte k moves to bit 56 + k; no two of the partial products share a bit.
  const auto lowBits = [](std::uint64_t x) {
    return static_cast<unsigned>(((x & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
  };
  const auto any = [&](std::uint64_t x) {
    x |= x >> 4;
    x |= x >> 2;
    x |= x >> 1;
    return lowBits(x);
  };
  return {any(low) | any(high) << 8, lowBits(low) | lowBits(high) << 8,
          lowBits(low >> 7) | lowBits(high >> 7) << 8};
#endif
}

// A set of the field words of one row, bit w - 1 for word w (a row has at most 128). The step
// adds, for each block it evaluates, the lanes in which its new words differ from others, which
// it has in registers, so the row's changes are known without reading its new words back.
class TChangedWords {
 public:
  TChangedWords() = default;
  // The set kept for a row in four 32-bit words of `words`.
  static TChangedWords Load(const std::uint32_t* words) {
    TChangedWords set;
    std::memcpy(set.Bits, words, sizeof set.Bits);
    return set;
  }
  void Store(std::uint32_t* words) const { std::memcpy(words, Bits, sizeof Bits); }

  // Adds the lanes of a block of at most 16 words whose lane 0 is word `first`.
  void Add(unsigned lanes, int first) {
    const unsigned at = static_cast<unsigned>(first - 1);
    const std::uint64_t bits = lanes;
    if (at < 64) {
      Bits[0] |= bits << at;
      if (at > 48) {
        Bits[1] |= bits >> (64 - at);
      }
    } else {
      Bits[1] |= bits << (at - 64);
    }
  }
  // Adds the words of `words`, which is not empty.
  void Add(TRowRange words) {
    Bits[0] |= Between(words.First - 1, words.Last - 1);
    Bits[1] |= Between(words.First - 65, words.Last - 65);
  }
  // The words of `covered` take their state from `from`; the others keep theirs.
  void Replace(const TChangedWords& covered, const TChangedWords& from) {
    for (int k = 0; k < 2; ++k) {
      Bits[k] = (Bits[k] & ~covered.Bits[k]) | from.Bits[k];
    }
  }
  bool Any() const { return (Bits[0] | Bits[1]) != 0; }
  bool operator!=(const TChangedWords& other) const {
    return ((Bits[0] ^ other.Bits[0]) | (Bits[1] ^ other.Bits[1])) != 0;
  }
  // The first and the last word; the set has one.
  TRowRange Words() const {
    const int first = Bits[0] != 0 ? std::countr_zero(Bits[0]) : 64 + std::countr_zero(Bits[1]);
    const int last = Bits[1] != 0 ? 64 + std::bit_width(Bits[1]) : std::bit_width(Bits[0]);
    return {first + 1, last};
  }
  // The blocks that hold a word of the set or a field word beside one, of the field words
  // 1 .. fieldWords: a block's first word has the block before it beside it, its last word the
  // block after it.
  unsigned Around(int fieldWords) const {
    const TByteBits bytes = BytesOf(Bits[0], Bits[1]);
    return (bytes.Any | bytes.First >> 1 | bytes.Last << 1) & FieldBlocks(fieldWords);
  }
  // The blocks of the field words 1 .. fieldWords.
  static unsigned FieldBlocks(int fieldWords) {
    return ~(~0u << ((fieldWords + kBlockWords - 1) / kBlockWords));
  }

 private:
  // Bits first .. last of a 64-bit word, clamped to it.
  static std::uint64_t Between(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, 63);
    if (last < first) {
      return 0;
    }
    return (~std::uint64_t{0} >> (63 - (last - first))) << first;
  }

  // Zero where the set is made as a value (TChangedWords{}), indeterminate where it is only
  // declared, so that an array of them costs nothing until it is used.
  std::uint64_t Bits[2];
};

// For the renewed lanes of a block's eight words, byte v of them: the blocks that they give the
// row's next step, as bits 0 to 2 for the block before, the block and the block after it. A
// block's first word has the block before it beside it, its last word the block after it.
inline constexpr std::array<std::uint8_t, 256> kLaneBlocks = [] {
  std::array<std::uint8_t, 256> blocks{};
  for (unsigned v = 1; v < 256; ++v) {
    blocks[v] = static_cast<std::uint8_t>(2 | (v & 1) | (v >> 7) << 2);
  }
  return blocks;
}();

// A band's records kept as its columns find them, on a little-endian machine, where
// TChangedWords stores the words of block b in byte b of a row's kept words, word 8b + 1 + k in
// bit k. A column of whole blocks, 8 or 16 words from a block's first word, stores its changed
// lanes into those bytes as they are, and adds the row's next blocks from a table of each block's
// renewed lanes, block k as bit k + 1 (so that the block before block 0 has a bit, bit 0, which
// the row's record drops). A last column that overlaps the one before stores the same bytes
// again, and renews none of the words they share.
struct TKeepInBlocks {
  std::uint8_t* Kept;   // 16 bytes a row, from the band's first row on
  std::uint32_t* Rows;  // for each row of the band

  static constexpr bool kPartColumns = true;
  static bool Whole(int j, int width) {
    return (j - 1) % kBlockWords == 0 && width % kBlockWords == 0;
  }

  struct TColumn {
    std::uint8_t* Kept;
    std::uint32_t* Rows;
    int Block;
    int Bytes;
    [[gnu::always_inline]] void operator()(int r, unsigned changed, unsigned renewed) const {
      std::memcpy(Kept + 16 * static_cast<std::size_t>(r), &changed,
                  static_cast<std::size_t>(Bytes));
      unsigned blocks = kLaneBlocks[renewed & 0xFF];
      if (Bytes > 1) {
        blocks |= static_cast<unsigned>(kLaneBlocks[renewed >> kBlockWords & 0xFF]) << 1;
      }
      Rows[r] |= blocks << Block;
    }
  };
  // A column of `width` words (8 or 16) from word j, the first word of a block.
  [[gnu::always_inline]] TColumn Column(int j, int width) const {
    const int block = (j - 1) / kBlockWords;
    return {Kept + block, Rows, block, width / kBlockWords};
  }

  // Any other column, the last one of a run that ends in a part block at the field's right end,
  // which starts inside the block before, works on the eight bytes of the row from byte Offset
  // on, where its lanes lie from bit Shift on: it replaces the bits of its run's words and adds
  // its changes to the others', as a band that gathers its changes first does. There they are
  // the same, since a word outside the evaluated blocks changes as it did in the step before,
  // and the column before has stored them already where it is inside them.
  struct TPartColumn {
    std::uint8_t* Kept;
    std::uint32_t* Rows;
    int Offset;
    int Shift;
    std::uint64_t Covered;
    [[gnu::always_inline]] void operator()(int r, unsigned changed, unsigned renewed) const {
      std::uint8_t* const at = Kept + 16 * static_cast<std::size_t>(r);
      std::uint64_t words;
      std::memcpy(&words, at, sizeof words);
      words = (words & ~Covered) | std::uint64_t{changed} << Shift;
      std::memcpy(at, &words, sizeof words);
      const TByteBits bytes = BytesOf(std::uint64_t{renewed} << Shift, 0);
      Rows[r] |= (bytes.Any << 1 | bytes.First | bytes.Last << 2) << Offset;
    }
  };
  // A column from word j, not of whole blocks, of the run of blocks `words`.
  [[gnu::always_inline]] TPartColumn PartColumn(int j, TRowRange words) const {
    const int offset = std::min((j - 1) / kBlockWords, kBlockWords);
    const int base = 1 + kBlockWords * offset;
    const int first = std::max(j, words.First) - base;
    const int last = words.Last - base;
    const std::uint64_t covered = (~std::uint64_t{0} >> (63 - (last - first))) << first;
    return {Kept + offset, Rows, offset, j - base, covered};
  }
};

// The blocks holding word w and the field words beside it, of the field words 1 .. fieldWords.
inline TBlocks BlocksAround(int w, int fieldWords) {
  const int left = std::max(w - 1, 1);
  const int right = std::min(w + 1, fieldWords);
  return static_cast<TBlocks>(1u << (left - 1) / kBlockWords | 1u << (right - 1) / kBlockWords);
}

// Takes the first run of neighbouring blocks out of `blocks`, which is not empty, and returns
// its field words.
inline TRowRange TakeBlockRun(unsigned& blocks, int fieldWords) {
  const int first = std::countr_zero(blocks);
  const int end = first + std::countr_one(blocks >> first);
  blocks &= ~0u << end;
  return {kBlockWords * first + 1, std::min(kBlockWords * end, fieldWords)};
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_ACTIVITY_H
