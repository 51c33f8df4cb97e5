// The counter line below the field.
#pragma once

#include <cstdio>

// "Generation: " and the count right-aligned in ten places. The count is a signed 32-bit value,
// so the line has at most 23 characters.
struct TCounterLine {
  explicit TCounterLine(long generation) {
    std::snprintf(Text, sizeof Text, "Generation: %10ld", generation);
  }

  char Text[24];
};
