// The Life field: bit planes with guard words, cell editing with per-row change tracking, and
// the bit-parallel, incremental computation of one generation.
//
// Planes
// ------
// A field of Width x Height cells is held in four planes of the same shape. A plane is Height
// rows of Stride = Width / 8 + 8 bytes, top row first, with no gap between rows. Each row is
// WordsPerRow = Stride / 4 words of 32 bits, and word j is bytes 4j .. 4j + 3 of the row:
//
//   bytes  0 .. 3          4 .. 7         8 .. 11              Stride - 4 .. Stride - 1
//         [left guard    ][word 1       ][word 2       ] ...  [right guard             ]
//          cells -32..-1   cells 0..31    cells 32..63         cells Width..Width + 31
//
// One bit is one cell, 1 = live. The most significant bit of a byte is the leftmost of its eight
// cells, so cell (x, y) is bit 0x80 >> (x % 8) of byte y * Stride + (x + 32) / 8, in word
// x / 32 + 1. A row is therefore exactly one scan line of a monochrome bitmap Width + 64 pixels
// wide, and painting hands the plane to the screen as it is.
//
// The guard words are always zero in Cells and ShadowCells. They are why the step needs no edge
// tests: the one-column shifts read one byte past either end of the field, and there they find
// dead cells, so the first and last field words see dead neighbours beyond the edges. The step
// never evaluates a guard word, so everything left and right of the field stays dead.
//
// The four planes:
//   Cells        the current generation, the one painted.
//   ShadowCells  the same plane as Cells: the pointers are equal between operations, so that
//                ShadowCells equals Cells byte for byte without a copy.
//   EastCells    ShadowCells shifted one column left: the bit of cell x holds cell x + 1.
//   WestCells    ShadowCells shifted one column right: the bit of cell x holds cell x - 1.
// The step does not read the shifted planes: it shifts each cell's neighbours out of the cells
// as it goes, and keeps EastCells and WestCells as invariant 4 asks, for whoever reads them.
//
// Two generations side by side
// ----------------------------
// The field holds a second plane of the same shape, private, with the generation before the
// current one. The step writes the next generation into it, and then the two planes change
// roles: Cells and ShadowCells point at the new one. Where the current generation equals the one
// two steps back, in a word and in the words around it, the next generation equals the one
// before the current, which that plane holds already: so the step evaluates only the blocks
// where the current generation differs from the one two steps back, and the blocks beside them.
// A still region, and a region that repeats every two generations, cost nothing once they do.
// Once the whole field is still, the two planes are equal and the step leaves them as they are,
// roles included, until an edit or a Changed range written into row 0 or Height - 1.
// Rows 0 and Height - 1, which the step never evaluates, are edited in both planes.
//
// Both planes are allocated with one spare zero row after their Height rows, since Cells points
// at either. Painting passes a run of
// plane rows to the platform as whole bitmap scan lines, and the last scan line it hands over
// may run up to (L + 32) / 8 bytes into the row after the last one, for a last painted column L.
// The spare row keeps that read inside the buffer. It is never written and is not part of the
// plane: EastCells and WestCells are exactly Height * Stride bytes.
//
// Between public operations these hold:
//   1. ShadowCells equals Cells byte for byte (it is the same plane).
//   2. Both guard words of every row of Cells and ShadowCells are zero.
//   3. Bytes 0 and Stride - 1 of every row of EastCells and WestCells are zero.
//   4. Every other byte b of row y of EastCells and WestCells equals ShadowCells shifted, except
//      that it may lag where 4 * First - 1 <= b <= 4 * Last + 4 for row y's Changed range.
//   5. Every word changed in Cells since the last step began lies in its row's Changed range,
//      and every empty Changed range is the one Reset writes.
//   6. Rows 0 and Height - 1 of Candidates are empty.
//   7. Bit y of ChangedRows is set exactly when row y of Changed is not empty.
//
// Row summaries and activity blocks
// ---------------------------------
// ChangedRows holds one bit per row, bit y % 32 of word y / 32, set for the rows whose Changed
// range is not empty; the bits past Height - 1 in the last word are zero. Edits and the step keep
// it, and whoever writes Changed.Ranges directly sets the row's bit as well. Private summaries of
// the same shape mark the rows whose Changed range was written since the last step began, the
// rows with active blocks; a bit for each summary word marks those that hold a bit of either,
// and the step looks only at them and at a word beside one where a marked row borders on it, so
// a still field, or one that only repeats every two generations, costs a few operations.
//
// Within a row the field keeps, privately, a bit for each block of 256 cells (8 words) that the
// next step evaluates in it and in the rows above and below: the blocks that hold a word whose
// new state differs from the one two generations back, or a word beside one, and the blocks of
// edits. An edit's blocks are evaluated in both of the next two steps, since the edited plane no
// longer follows from the one before it. The rows are at most 4096 cells wide (16 blocks), and
// a field has at most 4096 rows (128 summary words). For each row the field also keeps a bit for
// each field word that the last step changed, so that the words it does not evaluate keep their
// changes: where a region repeats every two generations, the step from n to n + 1 changes the
// words that the step from n - 1 to n did.
//
// The step
// --------
// NextGeneration first writes the rows of Candidates that Spread(Changed) may give a new range:
// those next to a row whose Changed range was written since the last step began, by an edit or
// by the step before. The paths with AVX2 write four neighbouring rows at a time, one range in
// two lanes of a register: a row among them that is next to no such row gets the range it holds
// already. It then evaluates the active blocks of rows 1 to Height - 2 from the
// current plane into the other, and for each row it evaluates it records, from the new words
// while they are in registers, which of them differ from the current ones (its changed words,
// and from them its Changed range) and which differ from those they replace, two generations
// back (its next active blocks). Neighbouring rows with the same blocks are evaluated together
// as a band, a column of blocks at a time, so that each row's neighbours are read and counted
// once for the three rows they serve. On the paths whose widest columns are at least a block wide
// (Avx2, Avx512), the columns of a band of whole blocks are whole blocks too: each stores the
// lanes it changed straight into the row's bits of changed words, where a block's words are one
// byte, and adds the row's next blocks from a table of each block's renewed lanes, and a row's
// Changed range is worked out again only where its bits come out different (the last column of
// a run that ends in a part block at the field's right end, which starts inside the block
// before, replaces its bits in place). The other paths gather the lanes of all a band's columns
// first and then replace the row's bits of the words they evaluated. The shifted planes
// are brought up to date where a row's Changed range leaves bytes that it covered before.
// Nothing is copied back: the planes change roles.
//
// Candidates ends every step as TRangeSet::Spread leaves it from the Changed that the step
// began with, empty rows included, although it no longer drives the step: the blocks do.
//
// Paths
// -----
// The evaluation handles several words with one operation. A path is chosen for all fields by
// TLifeGame::Path: Scalar takes two words at a time on every processor, Sse2 four, Avx2 eight
// and Avx512 sixteen on x86 processors that have them (Avx2 with BMI1 and BMI2, Avx512 with
// AVX-512VL as well), each with narrower blocks where a wide one does not fit. The paths are one
// table (paths.cpp). All give the same planes and tables, bit for bit and range for range.
//
// Borders: rows 0 and Height - 1 are never evaluated. What is drawn there stays as drawn and is
// a neighbour of rows 1 and Height - 2. Left and right of the field every cell is dead.
//
// The engine's sources, one subject each: bits.h (the bits types), neighbours.h (the shifts and
// the shifted planes), adder.h (the count), activity.h (blocks and changed words), bands.h (the
// evaluation of a band), rowsummaries.h and rowranges.h, candidates.h (the rows of Candidates
// that a step writes), step.h (the step's driver), paths.cpp (the table of paths), rangeset.cpp,
// and lifegame.cpp (the public operations).

#ifndef CELLARION_ENGINE_LIFEGAME_H
#define CELLARION_ENGINE_LIFEGAME_H

#include <cstddef>
#include <cstdint>

namespace lifeengine {
struct TWordSet;
}

// A range First..Last of word indices in one row, empty when Last < First. The empty range that
// TRangeSet::Reset writes is First = Limit - 1, Last = -1, so that taking the minimum of First
// and the maximum of Last with a field word w gives the range w..w.
struct TRowRange {
  std::int32_t First;
  std::int32_t Last;
};

// One TRowRange per field row. Limit is the number of words in a plane row (WordsPerRow) and
// Count the number of rows (Height). A new set has Limit = Count = 0 and no array.
class TRangeSet {
 public:
  std::int32_t Limit = 0;
  std::int32_t Count = 0;
  TRowRange* Ranges = nullptr;

  TRangeSet() = default;
  TRangeSet(const TRangeSet&) = delete;
  TRangeSet& operator=(const TRangeSet&) = delete;
  ~TRangeSet();

  // Replaces the array by one of count empty rows of limit words. If no memory can be had, the
  // allocator's exception leaves the set new: no array, Limit = Count = 0.
  void Resize(std::int32_t limit, std::int32_t count);
  // Releases the array and makes the set new again.
  void Release();
  // Makes every row empty (First = Limit - 1, Last = -1). Does nothing when Count <= 0.
  void Reset();
  // For rows 1 to Count - 2: the union of the source's ranges in the row and the rows above and
  // below, widened by one word on each side and clamped to the field words 1..Limit - 2. Rows 0
  // and Count - 1 are not touched. Does nothing when Count - 1 <= 1.
  void Spread(const TRangeSet& source);
};

// Where the field's memory comes from. All of it, the planes, both range arrays and the row
// summaries and tables, is obtained by Allocate and given back by Release, so a test can fail any
// one allocation or place a plane at an address of its choosing.
//   Allocate(bytes)  returns a block of at least `bytes` bytes, aligned to 4 bytes, with any
//                    contents (the field zero-fills its planes itself); throws std::bad_alloc
//                    (or another exception) when it cannot.
//   Release(block)   takes back a block that Allocate returned; never called with null.
// The default pair uses operator new[] and delete[]. Swap it only while no field holds memory.
struct TFieldAllocator {
  void* (*Allocate)(std::size_t bytes);
  void (*Release)(void* block);
};

// The instruction sets the step can work with: two words per operation on any processor, four
// with SSE2, eight with AVX2, sixteen with AVX-512. All give the same results.
enum class TStepPath { Scalar, Sse2, Avx2, Avx512 };

class TLifeGame {
 public:
  static TFieldAllocator Allocator;
  // The path every field's step takes: at start the widest one this processor supports. Tests
  // set it to each path in turn; set only a path for which Supports is true.
  static TStepPath Path;
  static bool Supports(TStepPath path);

  std::int32_t Generation = 0;
  std::uint8_t* Cells = nullptr;
  std::uint8_t* EastCells = nullptr;
  std::uint8_t* WestCells = nullptr;
  std::uint8_t* ShadowCells = nullptr;
  TRangeSet Candidates;  // Spread of the Changed table that the last step began with
  TRangeSet Changed;     // the words changed since the last step began, by edits and by it
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Stride = 0;
  std::int32_t WordsPerRow = 0;
  std::uint32_t* ChangedRows = nullptr;  // a bit for each row whose Changed range is not empty

  TLifeGame() = default;
  TLifeGame(const TLifeGame&) = delete;
  TLifeGame& operator=(const TLifeGame&) = delete;
  ~TLifeGame();

  // Gives the field width (rounded up to a multiple of 32) x height dead cells; Generation is
  // kept. The old planes are released before any memory is obtained: the plane of Cells, then
  // EastCells, WestCells and the plane of the other generation are obtained in this order. If
  // memory runs out, the allocator's exception leaves the field with no planes, no range arrays, no
  // row summaries and zero geometry.
  void Resize(std::int32_t width, std::int32_t height);

  // Cell operations; the caller keeps 0 <= x < Width and 0 <= y < Height. An edit flips the
  // cell in Cells (which is ShadowCells) and widens row y of Changed by the cell's word.
  std::int32_t GetCell(std::int32_t x, std::int32_t y) const;
  void SetCell(std::int32_t x, std::int32_t y);
  void ClearCell(std::int32_t x, std::int32_t y);
  void ToggleCell(std::int32_t x, std::int32_t y);

  // Computes one generation, evaluating only the blocks where the current generation differs
  // from the one two steps back and the blocks beside them, and leaves in Changed the words it
  // changed. Generation grows by one on every call.
  void NextGeneration();

 private:
  // The evaluation of the step, compiled for each path.
  friend struct TLifeStep;

  // The two last generations: Cells and ShadowCells point at Planes[Current], the current one,
  // and the other holds the one before it until the step writes the next one there.
  std::uint8_t* Planes[2] = {nullptr, nullptr};
  int Current = 0;
  // Two more summaries in the block of ChangedRows, right after it: a bit for each row whose
  // Changed range has been written since the last step began, and for each row with active
  // blocks.
  std::uint32_t* DirtyRows = nullptr;
  std::uint32_t* ActiveRows = nullptr;
  // Then for each row, in four words, a bit for each field word that the last step changed.
  std::uint32_t* ChangedWords = nullptr;
  // Then for each row, a bit for each block of 256 cells (8 words) that holds a word whose state
  // differs from the one two generations back, or a word beside one, or an edit: the blocks of
  // the row and the rows next to it that the next step evaluates. And the blocks of the edits
  // since the last step, which the step after the next one evaluates as well.
  std::uint16_t* ActiveBlocks = nullptr;
  std::uint16_t* EditedBlocks = nullptr;
  // Whether row 0 or row Height - 1 has active blocks, which the next step takes from it.
  bool EdgeRowsActive = false;
  // Whether the two planes are equal and no summary word is marked: the step changes nothing.
  bool Still = false;
  // A bit for each summary word, bit k % 64 of word k / 64 for word k, set for every word that
  // holds a bit of DirtyRows or ActiveRows: the step visits only these, and a word beside one
  // where a marked row borders on it.
  std::uint64_t MarkedWords[2] = {0, 0};

  void ReleaseBuffers();
  void PlaceRowTables();
  void Mark(std::uint32_t* rows, std::int32_t y);
  // The phases of a step.
  void StepActiveRows(bool edgeRowsChanged);
  void SwapPlanes();
  bool FieldStill() const;
  void StepMarkedRows();
  void SpreadCandidates(const lifeengine::TWordSet& words);
  void SettleEdgeRow(std::int32_t y);
};

#endif  // CELLARION_ENGINE_LIFEGAME_H
