// The spray needs numbers from 0 to 32767 in a sequence that is the same in every run. The C
// library's rand here returns 0 to 2^31 - 1, which would change every spray step and every
// continuation test drawn from it, so the program carries its own small linear congruential
// generator with the narrower range.
#include "window/random.h"

#include <cstdint>

namespace {

std::uint32_t State = 1;

}  // namespace

int Rand() {
  State = State * 1103515245u + 12345u;
  return static_cast<int>((State / 65536u) % 32768u);
}

void SRand(unsigned seed) {
  State = seed;
}
