// A Life field evaluated the plain way, one cell at a time, for the engine's tests and fuzz
// targets to compare the engine with: the rule applied to every cell of rows 1 to height - 2,
// rows 0 and height - 1 kept as they are, and everything left and right of the field dead.

#ifndef CELLARION_TESTS_REFERENCEFIELD_H
#define CELLARION_TESTS_REFERENCEFIELD_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lifetest {

class ReferenceField {
 public:
  ReferenceField(int width, int height)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Get(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
  void Set(int x, int y, int live) {
    cells_[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::uint8_t>(live);
  }

  void Step() {
    std::vector<std::uint8_t> next = cells_;
    for (int y = 1; y < height_ - 1; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int n = Neighbours(x, y);
        next[static_cast<std::size_t>(y) * width_ + x] = n == 3 || (n == 2 && Get(x, y) == 1);
      }
    }
    cells_ = std::move(next);
  }

 private:
  int Neighbours(int x, int y) const {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx != 0 || dy != 0) && 0 <= x + dx && x + dx < width_) {
          n += Get(x + dx, y + dy);
        }
      }
    }
    return n;
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> cells_;
};

}  // namespace lifetest

#endif  // CELLARION_TESTS_REFERENCEFIELD_H
