// The engine alone on the cells of a field read from a plain PBM image (P1, 1 a live cell): it
// runs the given number of generations and prints its generations per second, to set beside the
// program that ran those generations from the same cells. The same generations, not the same time:
// a soup settles, and a settled field runs many times faster than a busy one.
// Usage: engine_pace FIELD.pbm GENERATIONS

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/lifegame.h"

namespace {

// The next token of a plain PBM, past white space and comments; a pixel is a token of its own.
std::string NextToken(std::istream& in, bool pixel) {
  std::string token;
  for (char c; in.get(c);) {
    if (c == '#') {
      in.ignore(1 << 20, '\n');
    } else if (c > ' ') {
      token += c;
      if (pixel) {
        break;
      }
    } else if (!token.empty()) {
      break;
    }
  }
  return token;
}

bool ReadField(const char* path, TLifeGame& game) {
  std::ifstream in(path);
  if (NextToken(in, false) != "P1") {
    return false;
  }
  const int width = std::atoi(NextToken(in, false).c_str());
  const int height = std::atoi(NextToken(in, false).c_str());
  if (width <= 0 || height <= 0) {
    return false;
  }
  game.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (NextToken(in, true) == "1") {
        game.SetCell(x, y);
      }
    }
  }
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  TLifeGame game;
  const long generations = argc == 3 ? std::atol(argv[2]) : 0;
  if (generations <= 0 || !ReadField(argv[1], game)) {
    std::cerr << "usage: engine_pace FIELD.pbm GENERATIONS (FIELD a plain PBM)\n";
    return 2;
  }
  using TClock = std::chrono::steady_clock;
  const auto start = TClock::now();
  for (long i = 0; i < generations; ++i) {
    game.NextGeneration();
  }
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  std::printf("%ld generations in %.3f s: %.0f per second\n", generations, seconds,
              generations / seconds);
  return 0;
}
