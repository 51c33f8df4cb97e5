// The seams of the GDI classes: the test library sets them to fail creations and to record
// blits; in the program both stay null.
#pragma once

// One BitBlt: where it drew, from where in its source, and the bits the source bitmap was made
// from (null when the source holds no bitmap made from bits).
struct TBlitRecord {
  int X, Y, Width, Height;
  int SrcX, SrcY;
  const void* Bits;
};

// Called before each creation of a bitmap or memory context; it raises TXGdi to make it fail.
inline void (*GdiCreationHook)(const char* what) = nullptr;
// Called with each BitBlt before it draws.
inline void (*BlitHook)(const TBlitRecord& blit) = nullptr;
