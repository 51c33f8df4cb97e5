// The GDI seams of gdihooks.h as the Qt layer's device contexts call them. Internal to the
// platform layer.
#pragma once

#include "platform/gdihooks.h"

namespace gditesting {

inline void CheckCreation(const char* what) {
  if (GdiCreationHook)
    GdiCreationHook(what);
}

inline void RecordBlit(const TBlitRecord& blit) {
  if (BlitHook)
    BlitHook(blit);
}

}  // namespace gditesting
