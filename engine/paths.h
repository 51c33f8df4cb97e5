// The step's paths: each one the step's kernels compiled for one instruction set.

#ifndef CELLARION_ENGINE_PATHS_H
#define CELLARION_ENGINE_PATHS_H

#include <cstddef>
#include <cstdint>

#include "engine/lifegame.h"
#include "engine/rowsummaries.h"

struct TStepKernel {
  TStepPath Path;
  bool (*Supported)();
  // Brings the shifted planes of the words `words` of row y of the current generation up to date.
  void (*RefreshWords)(const TLifeGame& game, std::int32_t y, TRowRange words);
  // Candidates.Spread(Changed) for the rows next to a row marked in `dirty`, in the summary words
  // `words`.
  void (*SpreadCandidates)(const TRangeSet& from, TRangeSet& to, const std::uint32_t* dirty,
                           const lifeengine::TWordSet& words);
  // Evaluates the rows with active blocks and the rows beside them, in the summary words `words`.
  void (*Evaluate)(TLifeGame& game, const lifeengine::TWordSet& words);
};

// The kernel of a supported path.
const TStepKernel& KernelFor(TStepPath path);

#endif  // CELLARION_ENGINE_PATHS_H
