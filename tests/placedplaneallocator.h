// An allocator for the field that places its Cells plane where a test needs it relative to the
// 64 KiB segments of memory, which painting cuts its strips at.

#ifndef CELLARION_TESTS_PLACEDPLANEALLOCATOR_H
#define CELLARION_TESTS_PLACEDPLANEALLOCATOR_H

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
// mingw-w64 has no AddressSanitizer, and nothing to poison.
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/lifegame.h"

namespace lifewindowtest {

constexpr std::size_t kSegmentSize = 0x10000;

// Places the Cells plane, the first allocation the field asks for, so that a 64 KiB boundary lies
// `boundary` bytes after the plane's start; PlaceNext places the plane of the field's next size
// in the same way. The other allocations come from operator new. The rest of the arena is poisoned
// for AddressSanitizer, so a read past the plane (or its spare row) is caught as it would be for an
// allocation of its own. The plane may then start at an address that is no multiple of four; these
// tests only edit and paint it, which go byte by byte.
class TPlacedPlaneAllocator {
 public:
  explicit TPlacedPlaneAllocator(std::size_t boundary, std::size_t segments = 3)
      : Saved(TLifeGame::Allocator) {
    Boundary = boundary;
    Plane = nullptr;
    ArenaSize = segments * kSegmentSize;
    Arena = static_cast<std::uint8_t*>(::operator new(ArenaSize, std::align_val_t(kSegmentSize)));
    TLifeGame::Allocator = {&Allocate, &Release};
  }
  ~TPlacedPlaneAllocator() {
    TLifeGame::Allocator = Saved;
    ASAN_UNPOISON_MEMORY_REGION(Arena, ArenaSize);
    ::operator delete(Arena, std::align_val_t(kSegmentSize));
  }
  TPlacedPlaneAllocator(const TPlacedPlaneAllocator&) = delete;
  TPlacedPlaneAllocator& operator=(const TPlacedPlaneAllocator&) = delete;

  // The arena must hold two segments and the new plane.
  void PlaceNext(std::size_t boundary) {
    Boundary = boundary;
    Plane = nullptr;
  }

 private:
  static void* Allocate(std::size_t bytes) {
    if (Plane != nullptr) {
      return ::operator new(bytes);
    }
    Plane = Arena + 2 * kSegmentSize - Boundary;
    ASAN_POISON_MEMORY_REGION(Arena, ArenaSize);
    ASAN_UNPOISON_MEMORY_REGION(Plane, bytes);
    return Plane;
  }
  static void Release(void* memory) {
    const auto* byte = static_cast<const std::uint8_t*>(memory);
    if (byte < Arena || byte >= Arena + ArenaSize) {
      ::operator delete(memory);
    }
  }

  TFieldAllocator Saved;
  static inline std::uint8_t* Arena = nullptr;
  static inline std::size_t ArenaSize = 0;
  static inline std::uint8_t* Plane = nullptr;
  static inline std::size_t Boundary = 0;
};

}  // namespace lifewindowtest

#endif  // CELLARION_TESTS_PLACEDPLANEALLOCATOR_H
