// Speed of the Life engine: generations and cell updates per second on a busy soup, on a field
// of still lifes and on a sparse field, and the cost of one edit.
//
// The 4096 x 4096 soup is a fixed-seed random one, or the RLE file named by CELLARION_SOUP_RLE,
// so that the engine can run the very soup that a Golly comparison runs. A 4096 x 4094 soup
// (scripts/bench-fields.py soup-0.5 4096 4094) is placed in rows 1 to 4094 and then evolves cell
// for cell as in Golly's 4096 x 4094 bounded grid.
//
// CELLARION_RLE names a pattern of any size for BM_Rle, which runs it on a field two rows
// taller, between the frozen top and bottom rows, over the generations that
// CELLARION_RLE_WINDOW gives as "FIRST LAST" (default "100 300"), as scripts/peer-bgolly.sh
// times Golly. With CELLARION_RLE_POPULATION set it first runs to generation LAST and reports
// the field's population there. scripts/bench-vs-golly.sh runs the two side by side.
//
// CELLARION_BENCH_ITERATIONS=N runs every benchmark once for exactly N iterations: two runs
// under callgrind with different N give the instructions of one step, free of machine load.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/lifegame.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Every cell live with probability 1/2, from a fixed seed.
Cells RandomSoup(int width, int height) {
  std::mt19937_64 random(1);
  Cells live;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 64) {
      const std::uint64_t bits = random();
      for (int k = 0; k < 64 && x + k < width; ++k) {
        if ((bits >> k) & 1) {
          live.emplace_back(x + k, y);
        }
      }
    }
  }
  return live;
}

// The live cells of an RLE pattern, and the size its header gives: '#' lines are skipped,
// then <count>b is dead, <count>o (or any other letter) live, <count>$ ends rows, '!' ends.
struct Pattern {
  Cells live;
  int width = 0;
  int height = 0;
};

Pattern ReadRle(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  Pattern pattern;
  int x = 0;
  int y = 0;
  int count = 0;  // a run count may be split across lines
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    if (line[0] == 'x') {
      std::sscanf(line.c_str(), "x = %d, y = %d", &pattern.width, &pattern.height);
      continue;
    }
    for (const char c : line) {
      if (c >= '0' && c <= '9') {
        count = 10 * count + (c - '0');
        continue;
      }
      const int n = count == 0 ? 1 : count;
      count = 0;
      if (c == '!') {
        return pattern;
      } else if (c == '$') {
        y += n;
        x = 0;
      } else if (c == 'b') {
        x += n;
      } else if (c >= 'A') {
        for (int k = 0; k < n; ++k) {
          pattern.live.emplace_back(x++, y);
        }
      }
    }
  }
  return pattern;
}

// 2 x 2 blocks every 4 cells in both directions, clear of the top and bottom rows.
Cells Blocks(int width, int height) {
  Cells live;
  for (int y = 1; y + 2 < height; y += 4) {
    for (int x = 1; x + 1 < width; x += 4) {
      live.insert(live.end(), {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}});
    }
  }
  return live;
}

// Eight gliders around the centre, two flying in each diagonal direction.
Cells Gliders(int width, int height) {
  const Cells shapes[4] = {{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                           {{1, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
                           {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}},
                           {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 2}}};
  Cells live;
  for (int k = 0; k < 8; ++k) {
    const int x0 = width / 2 + (k - 4) * 97;
    const int y0 = height / 2 + ((k * 37) % 8 - 4) * 53;
    for (const auto& [x, y] : shapes[k % 4]) {
      live.emplace_back(x0 + x, y0 + y);
    }
  }
  return live;
}

void Place(TLifeGame& game, const Cells& cells, int top = 0) {
  for (const auto& [x, y] : cells) {
    if (0 <= x && x < game.Width && 0 <= y + top && y + top < game.Height) {
      game.SetCell(x, y + top);
    }
  }
}

void ReportRates(benchmark::State& state, const TLifeGame& game) {
  const double generations = static_cast<double>(state.iterations());
  state.counters["gens/s"] = benchmark::Counter(generations, benchmark::Counter::kIsRate);
  state.counters["cells/s"] =
      benchmark::Counter(generations * game.Width * game.Height, benchmark::Counter::kIsRate,
                         benchmark::Counter::kIs1000);
}

// The live cells of the field.
Cells LiveCells(const TLifeGame& game) {
  Cells live;
  for (int y = 0; y < game.Height; ++y) {
    for (int x = 0; x < game.Width; ++x) {
      if (game.GetCell(x, y) != 0) {
        live.emplace_back(x, y);
      }
    }
  }
  return live;
}

// Steps the field through `warmup` untimed generations, then times it, going back to
// generation `warmup` after every `window` timed generations, so that the timing sees the
// pattern in the same stage of its life however many iterations the library asks for. The field
// goes back by being drawn again, as edits, and stepped once from the generation before, which
// leaves it as it was there, the engine's own tracking included; generation 0 is what was drawn.
void RunWindow(benchmark::State& state, TLifeGame& game, int warmup, int window) {
  for (int g = 1; g < warmup; ++g) {
    game.NextGeneration();
  }
  const Cells before = LiveCells(game);
  const auto restore = [&] {
    game.Resize(game.Width, game.Height);
    Place(game, before);
    if (warmup > 0) {
      game.NextGeneration();
    }
  };
  restore();
  int stepped = 0;
  for (auto _ : state) {
    game.NextGeneration();
    if (++stepped == window) {
      state.PauseTiming();
      restore();
      stepped = 0;
      state.ResumeTiming();
    }
  }
  ReportRates(state, game);
}

void FixIterations(benchmark::internal::Benchmark* registered) {
  if (const char* iterations = std::getenv("CELLARION_BENCH_ITERATIONS")) {
    registered->Iterations(std::atoll(iterations));
  }
}

void Configure(benchmark::internal::Benchmark* registered) {
  registered->Unit(benchmark::kMicrosecond);
  FixIterations(registered);
}

// A 50 % soup, timed over generations 100 to 300 while it is still busy everywhere, on each
// step path the processor supports (the third argument, 0 Scalar, 1 Sse2, 2 Avx2, 3 Avx512).
void BM_Soup(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const TStepPath saved = TLifeGame::Path;
  TLifeGame::Path = static_cast<TStepPath>(state.range(2));
  TLifeGame game;
  game.Resize(width, height);
  const char* rle = std::getenv("CELLARION_SOUP_RLE");
  if (rle != nullptr && width == 4096 && height == 4096) {
    // A pattern two rows shorter than the field goes between the frozen top and bottom rows,
    // where it evolves exactly as in Golly's bounded grid of its size.
    const Pattern pattern = ReadRle(rle);
    Place(game, pattern.live, (height - pattern.height) / 2);
    state.SetLabel(rle);
  } else {
    Place(game, RandomSoup(width, height));
  }
  RunWindow(state, game, 100, 200);
  TLifeGame::Path = saved;
}
BENCHMARK(BM_Soup)
    ->Apply([](benchmark::internal::Benchmark* registered) {
      for (TStepPath path :
           {TStepPath::Scalar, TStepPath::Sse2, TStepPath::Avx2, TStepPath::Avx512}) {
        if (TLifeGame::Supports(path)) {
          for (const auto& [width, height] : {std::pair{480, 320}, std::pair{4096, 4096}}) {
            registered->Args({width, height, static_cast<int>(path)});
          }
        }
      }
    })
    ->Apply(Configure);

// Nothing changes: the cost of a step is a look at the row summaries.
void BM_StillLifes(benchmark::State& state) {
  TLifeGame game;
  game.Resize(4096, 4096);
  Place(game, Blocks(4096, 4096));
  RunWindow(state, game, 2, 1 << 30);
}
BENCHMARK(BM_StillLifes)->Apply(Configure);

// A few gliders on a large empty field.
void BM_Gliders(benchmark::State& state) {
  TLifeGame game;
  game.Resize(4096, 4096);
  Place(game, Gliders(4096, 4096));
  RunWindow(state, game, 1, 4000);
}
BENCHMARK(BM_Gliders)->Apply(Configure);

// The population of the pattern drawn on `game` after `generations` steps; the field is drawn
// again afterwards.
void ReportPopulation(benchmark::State& state, TLifeGame& game, const Cells& pattern,
                      int generations) {
  for (int g = 0; g < generations; ++g) {
    game.NextGeneration();
  }
  state.counters["population"] = static_cast<double>(LiveCells(game).size());
  game.Resize(game.Width, game.Height);
  Place(game, pattern, 1);
}

// The pattern of an RLE file in rows 1 to its height, on a field of its width and two rows more,
// timed as scripts/peer-bgolly.sh times Golly: over the window of CELLARION_RLE_WINDOW, by the
// wall clock.
void BM_Rle(benchmark::State& state, const std::string& path) {
  int first = 100;
  int last = 300;
  if (const char* window = std::getenv("CELLARION_RLE_WINDOW")) {
    std::sscanf(window, "%d %d", &first, &last);
  }
  const Pattern pattern = ReadRle(path);
  TLifeGame game;
  game.Resize(pattern.width, pattern.height + 2);
  Place(game, pattern.live, 1);
  if (std::getenv("CELLARION_RLE_POPULATION") != nullptr) {
    ReportPopulation(state, game, pattern.live, last);
  }
  state.SetLabel(std::to_string(game.Width) + "x" + std::to_string(game.Height) + " " + path);
  RunWindow(state, game, first, last - first);
}

// One SetCell on a random cell of the default field; every other pass over the cells clears
// them again, so that each call flips a cell.
void BM_SetCell(benchmark::State& state) {
  TLifeGame game;
  game.Resize(480, 320);
  std::mt19937 random(1);
  std::vector<std::pair<int, int>> points(4096);
  for (auto& [x, y] : points) {
    x = static_cast<int>(random() % 480);
    y = static_cast<int>(random() % 320);
  }
  std::size_t i = 0;
  bool set = true;
  for (auto _ : state) {
    const auto [x, y] = points[i];
    if (set) {
      game.SetCell(x, y);
    } else {
      game.ClearCell(x, y);
    }
    if (++i == points.size()) {
      i = 0;
      set = !set;
    }
  }
  state.counters["edits/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetCell)->Apply(FixIterations);

}  // namespace

int main(int argc, char** argv) {
  if (const char* rle = std::getenv("CELLARION_RLE")) {
    benchmark::internal::Benchmark* registered =
        benchmark::RegisterBenchmark("BM_Rle", BM_Rle, std::string(rle));
    Configure(registered->UseRealTime());
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
