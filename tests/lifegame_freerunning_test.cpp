// Fields drawn once and then left to run: gliders and spaceships crossing the joins of words,
// blocks, half rows and groups of rows in every direction and running into the field's edges,
// oscillators spread along rows, soup settling across joins. Every path steps them side by side
// with a cell-by-cell evaluation, and after every step the cells, Changed, Candidates and the
// invariants are checked. With no edits between steps, only what the step itself recorded of its
// changes decides what it evaluates next, so a change it fails to pass on across a join shows as
// wrong cells. The objects sit far apart along their rows, so that the blocks beside a crossing
// have nothing else to wake them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <random>
#include <string_view>
#include <vector>

#include "tests/lifegame_sidebyside.h"
#include "tests/lifegame_testing.h"
#include "tests/referencefield.h"

namespace {

using lifetest::Cell;
using lifetest::Cells;
using lifetest::EditKind;

// A shape drawn as rows of text, 'O' for a live cell, with its top left corner at (0, 0).
Cells Shape(std::initializer_list<std::string_view> rows) {
  Cells cells;
  int y = 0;
  for (const std::string_view row : rows) {
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (row[x] == 'O') {
        cells.push_back({x, y});
      }
    }
    ++y;
  }
  return cells;
}

Cell Extent(const Cells& shape) {
  Cell extent = {0, 0};
  for (const Cell& cell : shape) {
    extent = {std::max(extent.x, cell.x + 1), std::max(extent.y, cell.y + 1)};
  }
  return extent;
}

// The shape moved so that its top left corner is at (0, 0).
Cells Normalised(Cells shape) {
  Cell least = shape.front();
  for (const Cell& cell : shape) {
    least = {std::min(least.x, cell.x), std::min(least.y, cell.y)};
  }
  for (Cell& cell : shape) {
    cell = {cell.x - least.x, cell.y - least.y};
  }
  return shape;
}

// The shape after `generations` steps on a plane large enough that it meets no edge.
Cells Evolved(const Cells& shape, int generations) {
  const int margin = generations + 2;
  const Cell extent = Extent(shape);
  lifetest::ReferenceField field(extent.x + 2 * margin, extent.y + 2 * margin);
  for (const Cell& cell : shape) {
    field.Set(cell.x + margin, cell.y + margin, 1);
  }
  for (int g = 0; g < generations; ++g) {
    field.Step();
  }
  Cells cells;
  for (int y = 0; y < field.Height(); ++y) {
    for (int x = 0; x < field.Width(); ++x) {
      if (field.Get(x, y) != 0) {
        cells.push_back({x, y});
      }
    }
  }
  return Normalised(cells);
}

// How a shape is turned: x and y swapped first if Transposed, then mirrored.
struct Orientation {
  bool Transposed;
  bool MirroredX;
  bool MirroredY;
};

Cells Oriented(const Cells& shape, Orientation turn) {
  Cells cells;
  for (Cell cell : shape) {
    if (turn.Transposed) {
      cell = {cell.y, cell.x};
    }
    cells.push_back({turn.MirroredX ? -cell.x : cell.x, turn.MirroredY ? -cell.y : cell.y});
  }
  return Normalised(cells);
}

// A spaceship in its first phase, with the cells it moves in 4 generations.
struct Ship {
  Cells Shape;
  Cell Motion;
};

Ship Glider() {
  return {Shape({".O.", "..O", "OOO"}), {1, 1}};
}
Ship Lwss() {
  return {Shape({"O..O.", "....O", "O...O", ".OOOO"}), {2, 0}};
}

// A glider turned to each of its four headings, a lightweight spaceship to each of its four.
constexpr Orientation kDiagonals[] = {
    {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true}};
constexpr Orientation kOrthogonals[] = {
    {false, false, false}, {false, true, false}, {true, false, false}, {true, false, true}};

// The cells a field starts with.
class Drawing {
 public:
  const Cells& Live() const { return cells_; }

  void Add(const Cells& shape, int x, int y) {
    for (const Cell& cell : shape) {
      cells_.push_back({x + cell.x, y + cell.y});
    }
  }

  // A ship turned to `turn`, `phase` generations on, placed so that its middle passes (x, y) in
  // generation `when`, a multiple of 4.
  void Launch(const Ship& ship, Orientation turn, int phase, Cell through, int when) {
    const Cells shape = Oriented(Evolved(ship.Shape, phase), turn);
    Cell motion = turn.Transposed ? Cell{ship.Motion.y, ship.Motion.x} : ship.Motion;
    motion = {turn.MirroredX ? -motion.x : motion.x, turn.MirroredY ? -motion.y : motion.y};
    const Cell extent = Extent(shape);
    Add(shape, through.x - motion.x * when / 4 - extent.x / 2,
        through.y - motion.y * when / 4 - extent.y / 2);
  }

  // Cells of the rectangle from topLeft to bottomRight, each live with a chance of percent in 100.
  void Soup(Cell topLeft, Cell bottomRight, int percent, std::mt19937& random) {
    for (int y = topLeft.y; y <= bottomRight.y; ++y) {
      for (int x = topLeft.x; x <= bottomRight.x; ++x) {
        if (static_cast<int>(random() % 100) < percent) {
          cells_.push_back({x, y});
        }
      }
    }
  }

 private:
  Cells cells_;
};

struct RunSize {
  int width;
  int height;
  int generations;
};

// The columns 512 m + offset of the field, m = 0, 1, ..., that leave `margin` cells to either
// edge: one object every 512 columns, so that the 256-cell blocks beside each stay still.
std::vector<int> ColumnsEvery512(int offset, int margin, int width) {
  std::vector<int> columns;
  for (int x = offset; x <= width - margin; x += 512) {
    if (x >= margin) {
      columns.push_back(x);
    }
  }
  return columns;
}

// Lanes of gliders 16 rows apart, each glider crossing a row that is a multiple of 16 and a column
// join in mid-run: the joins every 512 columns, the half row among them, and every 256, and those
// 32 and 64 columns beside them. Four lanes take the 512-column joins, so that each of those is
// crossed in all four headings; along a lane the heading and the phase change from glider to
// glider.
Drawing GlidersAcrossColumnJoins(const RunSize& size) {
  constexpr int kLaneOffsets[] = {0, 0, 0, 0, 256, 256, 32, 480, 64, 448, 224, 288};
  Drawing drawing;
  int lane = 0;
  for (const int offset : kLaneOffsets) {
    const int y = 16 * (lane + 1);
    int m = 0;
    for (const int x : ColumnsEvery512(offset, 16, size.width)) {
      drawing.Launch(Glider(), kDiagonals[(lane + m) % 4], (m + lane / 4) % 4, {x, y},
                     size.generations / 2);
      ++m;
    }
    ++lane;
  }
  return drawing;
}

// Lightweight spaceships: across the 512-column joins and those 256 and 32 columns on, heading
// left and right along rows 8, 24 and 40, each straddling a join of rows; and heading up and down
// across rows 64, 80 and 96 on the 256- and 512-column joins.
Drawing SpaceshipsAcrossColumnAndRowJoins(const RunSize& size) {
  constexpr int kRows[] = {8, 24, 40};
  constexpr int kRowOffsets[] = {0, 256, 32};
  constexpr int kCrossedRows[] = {64, 80, 96};
  constexpr int kColumnOffsets[] = {256, 0, 256};
  const int when = size.generations / 2;
  Drawing drawing;
  for (int lane = 0; lane < 3; ++lane) {
    int m = 0;
    for (const int x : ColumnsEvery512(kRowOffsets[lane], 24, size.width)) {
      drawing.Launch(Lwss(), kOrthogonals[(lane + m) % 2], m % 4, {x, kRows[lane]}, when);
      ++m;
    }
    m = 0;
    for (const int x : ColumnsEvery512(kColumnOffsets[lane], 24, size.width)) {
      drawing.Launch(Lwss(), kOrthogonals[2 + (lane + m) % 2], m % 4, {x, kCrossedRows[lane]},
                     when);
      ++m;
    }
  }
  return drawing;
}

// Period-2 oscillators one every 1024 columns along rows beside the multiples of 8, 16 and 32,
// each placed a few columns to the left or right of a join of 256 columns, so that the first
// column of an object and its neighbours fall on either side of the join in turn. The rows next
// to each other take columns 256 or 512 apart.
Drawing OscillatorsAlongRows(const RunSize& size) {
  const Cells kinds[] = {Shape({"O", "O", "O"}), Shape({"OOO"}), Shape({".OOO", "OOO."}),
                         Shape({"OO..", "OO..", "..OO", "..OO"})};
  constexpr int kRows[] = {7, 8, 16, 23, 31, 32, 40, 47, 48, 56, 63, 64};
  constexpr int kRowOffsets[] = {0, 512, 256, 768};
  constexpr int kShifts[] = {-1, 0, -2, 1, -3, 2};
  Drawing drawing;
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
    int m = 0;
    for (int x = kRowOffsets[i % 4]; x < size.width - 8; x += 1024, ++m) {
      if (x >= 8) {
        const Cells& kind = kinds[(i + m) % std::size(kinds)];
        drawing.Add(kind, x + kShifts[(i + 2 * m) % std::size(kShifts)], kRows[i] - 1);
      }
    }
  }
  return drawing;
}

// Gliders and spaceships running into each of the four edges, oscillators and still lifes
// against them, and cells drawn in the first and the last row, which never change and are
// neighbours of the rows inside.
Drawing ObjectsAtTheEdges(const RunSize& size) {
  const int w = size.width;
  const int h = size.height;
  const int when = size.generations / 2;
  Drawing drawing;
  drawing.Launch(Glider(), kDiagonals[3], 0, {0, h / 4}, when);
  drawing.Launch(Glider(), kDiagonals[1], 2, {0, 3 * h / 4}, when);
  drawing.Launch(Glider(), kDiagonals[0], 1, {w - 1, h / 3}, when);
  drawing.Launch(Glider(), kDiagonals[2], 3, {w - 1, 5 * h / 6}, when);
  drawing.Launch(Glider(), kDiagonals[2], 0, {w / 2 + 40, 0}, when);
  drawing.Launch(Glider(), kDiagonals[1], 1, {w / 2 - 40, h - 1}, when);
  drawing.Launch(Lwss(), kOrthogonals[1], 0, {0, h / 2}, when);
  drawing.Launch(Lwss(), kOrthogonals[0], 1, {w - 1, 2 * h / 3}, when);
  drawing.Launch(Lwss(), kOrthogonals[3], 0, {w / 4, 0}, when);
  drawing.Launch(Lwss(), kOrthogonals[2], 1, {3 * w / 4, h - 1}, when);
  drawing.Add(Shape({"O", "O", "O"}), 0, h / 2 - 8);
  drawing.Add(Shape({"O", "O", "O"}), w - 1, h / 2 + 6);
  drawing.Add(Shape({"OO", "OO"}), w - 2, 1);
  drawing.Add(Shape({"OO", "OO"}), 0, h - 3);
  drawing.Add(Shape({"OOO"}), 3 * w / 8, 0);
  drawing.Add(Shape({"OOOO"}), 5 * w / 8, h - 1);
  drawing.Add(Shape({"OOO"}), w - 3, 0);
  return drawing;
}

// Patches of dense soup straddling joins of columns and rows and the edges, which burn and settle
// while the run lasts, and an R-pentomino.
Drawing SoupAcrossJoins(const RunSize& size) {
  const int w = size.width;
  const int h = size.height;
  const Cell middles[] = {{w / 2, 32},  {256, 48},       {w / 4, 64},         {12, 24},
                          {w - 12, 44}, {3 * w / 4, 16}, {5 * w / 8 + 32, 40}};
  std::mt19937 random(2024);
  Drawing drawing;
  for (const Cell& middle : middles) {
    drawing.Soup({middle.x - 12, middle.y - 10}, {middle.x + 11, middle.y + 9}, 40, random);
  }
  drawing.Add(Shape({".OO", "OO.", ".O."}), 7 * w / 8 - 1, h / 2 - 1);
  return drawing;
}

struct FreeRunCase {
  const char* name;
  RunSize size;
  Drawing (*draw)(const RunSize& size);
};

void PrintTo(const FreeRunCase& run, std::ostream* out) {
  *out << run.name;
}

class LifeGameFreeRunning : public ::testing::TestWithParam<FreeRunCase> {};

TEST_P(LifeGameFreeRunning, EveryPathMatchesACellByCellEvaluationWithoutEditsAfterTheStart) {
  const FreeRunCase& run = GetParam();
  lifetest::FieldsOnEveryPath fields;
  fields.Resize(run.size.width, run.size.height);
  const Drawing drawing = run.draw(run.size);
  for (const Cell& cell : drawing.Live()) {
    ASSERT_TRUE(0 <= cell.x && cell.x < run.size.width && 0 <= cell.y && cell.y < run.size.height)
        << cell << " lies outside the field";
    fields.Edit(cell.x, cell.y, EditKind::Set);
  }
  ASSERT_TRUE(fields.CheckEdits());
  for (int generation = 1; generation <= run.size.generations; ++generation) {
    fields.Step();
    ASSERT_TRUE(fields.CheckStep()) << " in generation " << generation;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LifeGameFreeRunning,
    ::testing::Values(
        FreeRunCase{"GlidersAcrossColumnJoins", {4096, 208, 32}, &GlidersAcrossColumnJoins},
        FreeRunCase{"SpaceshipsAcrossColumnAndRowJoins",
                    {4096, 112, 32},
                    &SpaceshipsAcrossColumnAndRowJoins},
        FreeRunCase{"OscillatorsAlongRows", {4096, 72, 40}, &OscillatorsAlongRows},
        FreeRunCase{"ObjectsAtTheEdgesOfTheWidestField", {4096, 72, 48}, &ObjectsAtTheEdges},
        FreeRunCase{
            "ObjectsAtTheEdgesOfAFieldOneWordPastTheHalfRow", {2080, 65, 48}, &ObjectsAtTheEdges},
        FreeRunCase{"ObjectsAtTheEdgesOfAFieldOfTwoHalfRows", {2048, 64, 48}, &ObjectsAtTheEdges},
        FreeRunCase{
            "ObjectsAtTheEdgesOfAFieldOneWordPastABlock", {544, 33, 32}, &ObjectsAtTheEdges},
        FreeRunCase{"SoupSettlingAcrossJoins", {4096, 80, 150}, &SoupAcrossJoins}),
    [](const ::testing::TestParamInfo<FreeRunCase>& info) { return info.param.name; });

}  // namespace
