// What the test services of testing.h ask of each implementation's GDI classes: to fail a
// creation when told to, and to record each BitBlt. Internal to the platform layer.
#pragma once

#include "platform/testing.h"

namespace gditesting {

// Raises TXGdi when tests have asked the next creation to fail.
void CheckCreation(const char* what);
void RecordBlit(const TBlitRecord& blit);

}  // namespace gditesting
