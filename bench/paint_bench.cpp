// Speed of the field window on the screen: a full repaint of the field, and generations per
// second while running, each one painted before the next is asked for, as the program runs.
// Each case also gives the program's resident memory (VmRSS) while its window is shown.
//
// The window system is Qt's offscreen one unless QT_QPA_PLATFORM names another (xcb under Xvfb,
// for example). The window is a top-level one of the field and its counter line, or of a given
// size that shows only the top-left part of a larger field.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "platform/application.h"
#include "platform/winapi.h"
#include "window/lifewindow.h"

namespace {

// Every cell live with probability 1/2, from a fixed seed.
void SeedSoup(TLifeGame& game) {
  std::mt19937 random(1);
  for (int y = 0; y < game.Height; ++y) {
    for (int x = 0; x < game.Width; ++x) {
      if ((random() & 1) != 0) {
        game.SetCell(x, y);
      }
    }
  }
}

// The process's resident memory in MiB, from /proc/self/status.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stod(line.substr(6)) / 1024;
    }
  }
  return 0;
}

// Runs the application's loop for a moment, so that the window system has shown the window.
void LetTheWindowAppear() {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) {
    TApplication::Current()->PumpWaitingMessages();
  }
}

// A field window on the screen holding a soup that has run for 100 generations: busy
// everywhere, past its first explosive steps. A window size of 0 fits the whole field and its
// counter line.
class TShownSoup {
 public:
  TShownSoup(int width, int height, int windowWidth = 0, int windowHeight = 0)
      : Width(width), Height(height) {
    Restart();
    int fitWidth = std::max<int>(width, Window.GenerationRect.right);
    int fitHeight = static_cast<int>(Window.GenerationRect.bottom);
    Window.Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, windowWidth ? windowWidth : fitWidth,
                              windowHeight ? windowHeight : fitHeight};
    Window.Create();
    Repaint();
    LetTheWindowAppear();
  }

  void Restart() {
    Window.Game.Resize(Width, Height);
    Window.LayoutGenerationRect();
    SeedSoup(Window.Game);
    for (int g = 0; g < 100; ++g) {
      Window.Game.NextGeneration();
    }
  }

  void Repaint() {
    InvalidateRect(Window.HWindow, nullptr, FALSE);
    UpdateWindow(Window.HWindow);
  }

  TLifeWindow Window;

 private:
  int Width;
  int Height;
};

void BM_FullRepaint(benchmark::State& state) {
  TShownSoup soup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    soup.Repaint();
  }
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0) * state.range(1),
                         benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FullRepaint)
    ->Args({480, 320})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One pass of the application's loop per iteration: the idle hook posts the step, the pump
// handles it, and the step paints the bands it changed. Every 200 generations the soup starts
// again from generation 100, outside the timing, so the timing sees it at the same stage.
void BM_RunningPainted(benchmark::State& state) {
  TShownSoup soup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
  TApplication* app = TApplication::Current();
  SendMessage(soup.Window.HWindow, WM_COMMAND, CM_START, 0);
  int stepped = 0;
  for (auto _ : state) {
    soup.Window.IdleAction(0);
    app->PumpWaitingMessages();
    if (++stepped == 200) {
      state.PauseTiming();
      soup.Restart();
      soup.Repaint();
      stepped = 0;
      state.ResumeTiming();
    }
  }
  state.counters["gens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["VmRSS_MiB"] = ResidentMiB();
}
// The engine alone on the same cells, for the ratio of painted to unpainted generations: the
// same soup and the same restarts, with no window and no loop.
void BM_RunningEngine(benchmark::State& state) {
  TLifeGame game;
  int stepped = 200;
  for (auto _ : state) {
    if (stepped == 200) {
      state.PauseTiming();
      game.Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
      SeedSoup(game);
      for (int g = 0; g < 100; ++g) {
        game.NextGeneration();
      }
      stepped = 0;
      state.ResumeTiming();
    }
    game.NextGeneration();
    ++stepped;
  }
  state.counters["gens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunningEngine)
    ->Args({480, 320})
    ->Args({4096, 4096})
    ->Args({2048, 2048})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Field width and height, then the window's (0: the whole field).
BENCHMARK(BM_RunningPainted)
    ->Args({480, 320, 0, 0})
    ->Args({4096, 4096, 0, 0})
    ->Args({2048, 2048, 1280, 1024})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication app;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
