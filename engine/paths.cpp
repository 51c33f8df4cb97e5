// The table of the step's paths: for each, the bits types of its blocks, widest first, the
// processor features it needs, and its entry functions, compiled for its instruction set. A new
// path is one line of entries and one row of the table.

#include "engine/paths.h"

#include <algorithm>
#include <bit>

#include "engine/activity.h"
#include "engine/bands.h"
#include "engine/bits.h"
#include "engine/candidates.h"
#include "engine/neighbours.h"
#include "engine/step.h"

namespace {

using namespace lifeengine;

template <typename... V>
struct TPath {
  // Whether the columns of a run of whole blocks are whole blocks too, 8 or 16 words from a
  // block's first word, whose lanes are bytes of TChangedWords as it stores them: where the
  // widest columns are at least a block wide, a run of whole blocks takes them or, where it is
  // one block, the block-wide ones, and its last column ends at the end of a block. Only the
  // last column of a run that ends in a part block at the field's right end is of another kind.
  static constexpr bool kBlockColumns =
      std::endian::native == std::endian::little && std::max({V::Words...}) >= kBlockWords;

  template <typename Keep>
  [[gnu::always_inline]] static void Evaluate(const TBand& band, TRowRange words, int fieldWords,
                                              const Keep& keep) {
    EvaluateWords<V...>(band, words, fieldWords, keep);
  }
  [[gnu::always_inline]] static void Refresh(const TShiftedRow& row, TRowRange words, int stride) {
    RefreshWords<V...>(row, words.First, words.Last, stride);
  }
  // Four rows' ranges at once where a register of the path holds them.
  static constexpr bool kFourRanges = std::max({V::Bytes...}) >= 4 * sizeof(TRowRange);
};

TShiftedRow ShiftedRowOf(const TLifeGame& game, std::int32_t y) {
  const std::size_t row = static_cast<std::size_t>(y) * game.Stride;
  return {game.Cells + row, game.EastCells + row, game.WestCells + row};
}

// A path's entry functions, Evaluate<Name>, RefreshWords<Name> and SpreadCandidates<Name>,
// with the attributes that give them its instruction set.
#define CELLARION_PATH_ENTRIES(Name, ...)                                                          \
  [[__VA_ARGS__]] void Evaluate##Name(TLifeGame& game, const TWordSet& words) {                    \
    TLifeStep::Evaluate<T##Name##Path>(game, words);                                               \
  }                                                                                                \
  [[__VA_ARGS__]] void RefreshWords##Name(const TLifeGame& game, std::int32_t y,                   \
                                          TRowRange words) {                                       \
    T##Name##Path::Refresh(ShiftedRowOf(game, y), words, game.Stride);                             \
  }                                                                                                \
  [[__VA_ARGS__]] void SpreadCandidates##Name(const TRangeSet& from, TRangeSet& to,                \
                                              const std::uint32_t* dirty, const TWordSet& words) { \
    SpreadCandidates<T##Name##Path::kFourRanges>(from, to, dirty, words);                          \
  }

bool Always() {
  return true;
}

using TScalarPath = TPath<TDoubleWord, TWord>;
CELLARION_PATH_ENTRIES(Scalar, )

#if defined(__x86_64__) || defined(__i386__)

// The entry functions of the wider paths also take the bit-manipulation instructions (tzcnt,
// shlx and the like) that every processor with AVX2 has, for the row and block bookkeeping
// around the adder; the AVX-512 one takes AVX-512VL as well, which gives its narrower blocks 32
// registers and three-input operations too.
bool BitManipulation() {
  return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
bool HasSse2() {
  return __builtin_cpu_supports("sse2");
}
bool HasAvx2() {
  return __builtin_cpu_supports("avx2") && BitManipulation();
}
bool HasAvx512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         BitManipulation();
}

using TSse2Path = TPath<TSse2Bits, TWord>;
using TAvx2Path = TPath<TAvx2Bits, TSse2Bits, TWord>;
using TAvx512Path = TPath<TAvx512Bits, TAvx2Bits, TSse2Bits, TWord>;
CELLARION_PATH_ENTRIES(Sse2, gnu::target("sse2"))
CELLARION_PATH_ENTRIES(Avx2, gnu::target("avx2,bmi,bmi2"))
CELLARION_PATH_ENTRIES(Avx512, gnu::target("avx512f,avx512vl,bmi,bmi2"))

#endif

// Narrowest first.
constexpr TStepKernel kKernels[] = {
    {TStepPath::Scalar, &Always, &RefreshWordsScalar, &SpreadCandidatesScalar, &EvaluateScalar},
#if defined(__x86_64__) || defined(__i386__)
    {TStepPath::Sse2, &HasSse2, &RefreshWordsSse2, &SpreadCandidatesSse2, &EvaluateSse2},
    {TStepPath::Avx2, &HasAvx2, &RefreshWordsAvx2, &SpreadCandidatesAvx2, &EvaluateAvx2},
    {TStepPath::Avx512, &HasAvx512, &RefreshWordsAvx512, &SpreadCandidatesAvx512, &EvaluateAvx512},
#endif
};

const TStepKernel* Find(TStepPath path) {
  for (const TStepKernel& kernel : kKernels) {
    if (kernel.Path == path) {
      return &kernel;
    }
  }
  return nullptr;
}

TStepPath WidestPath() {
  TStepPath widest = TStepPath::Scalar;
  for (const TStepKernel& kernel : kKernels) {
    if (TLifeGame::Supports(kernel.Path)) {
      widest = kernel.Path;
    }
  }
  return widest;
}

}  // namespace

const TStepKernel& KernelFor(TStepPath path) {
  const TStepKernel* kernel = Find(path);
  return kernel != nullptr ? *kernel : kKernels[0];
}

TStepPath TLifeGame::Path = WidestPath();

bool TLifeGame::Supports(TStepPath path) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
#endif
  const TStepKernel* kernel = Find(path);
  return kernel != nullptr && kernel->Supported();
}
