// Reads its input as a sequence of operations on a field, given to one field for each step path
// the processor supports and to a cell-by-cell reference, and aborts at the first difference:
// the cells, the invariants of the planes, Changed after every operation and Candidates after
// every step, and every path's field byte for byte against the scalar one.
//
// Each operation is one byte, op % 8, followed by the bytes it needs:
//   0        resize: width 32 x (1 + a % 10) + kWider[b / 72], height 1 + b % 72
//   1, 2, 3  SetCell, ClearCell, ToggleCell at (a + 256 b) % Width, c % Height
//   4        a soup: every cell whose hash with seed a falls below 1 in 3 is set
//   5, 6     NextGeneration
//   7        1 + a % 32 generations with no edits between them, each checked
// Missing bytes read as 0. The field starts 64 x 40.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/lifegame_sidebyside.h"

namespace {

using lifetest::EditKind;
using lifetest::FieldsOnEveryPath;

// Most fields are narrow; some reach past a join of 512 columns, or end just before, at or just
// after the half row of 2048 columns.
constexpr int kWider[] = {0, 0, 224, 1760};

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

  bool AtEnd() const { return At >= Size; }
  int Next() { return At < Size ? Data[At++] : 0; }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
};

void Require(const ::testing::AssertionResult& result, const char* after) {
  if (!result) {
    std::fprintf(stderr, "after %s: %s\n", after, result.message());
    std::abort();
  }
}

void Soup(FieldsOnEveryPath& fields, std::uint32_t seed) {
  const int width = fields.First().Width;
  const int height = fields.First().Height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t hash = (static_cast<std::uint32_t>(x) * 73856093u ^
                                  static_cast<std::uint32_t>(y) * 19349663u ^ seed) *
                                 2654435761u;
      if (hash % 3 == 0) {
        fields.Edit(x, y, EditKind::Set);
      }
    }
  }
}

void Edit(FieldsOnEveryPath& fields, EditKind kind, TInput& in) {
  const int a = in.Next();
  const int b = in.Next();
  const int c = in.Next();
  fields.Edit((a + 256 * b) % fields.First().Width, c % fields.First().Height, kind);
  Require(fields.CheckEdits(), "an edit");
}

void Step(FieldsOnEveryPath& fields) {
  fields.Step();
  Require(fields.CheckStep(), "a step");
}

void Apply(FieldsOnEveryPath& fields, int op, TInput& in) {
  switch (op % 8) {
    case 0: {
      const int a = in.Next();
      const int b = in.Next();
      fields.Resize(32 * (1 + a % 10) + kWider[b / 72], 1 + b % 72);
      Require(fields.CheckEdits(), "a resize");
      break;
    }
    case 1:
    case 2:
    case 3:
      Edit(fields, static_cast<EditKind>(op % 8 - 1), in);
      break;
    case 4:
      Soup(fields, in.Next());
      Require(fields.CheckEdits(), "a soup");
      break;
    case 7:
      for (int n = in.Next() % 32; n >= 0; --n) {
        Step(fields);
      }
      break;
    default:
      Step(fields);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FieldsOnEveryPath fields;
  fields.Resize(64, 40);
  TInput in(data, size);
  while (!in.AtEnd()) {
    Apply(fields, in.Next(), in);
  }
  return 0;
}
