// Failing GDI creations and recording blits, through the GDI classes' seams.
#include "platform/gdihooks.h"
#include "platform/testing/testing.h"
#include "platform/xgdi.h"

namespace {

int SuccessesLeft = -1;
std::vector<TBlitRecord>* BlitLog = nullptr;

// With 2 left, two calls count down to 0 and the third throws; the count then stays at 0, so later
// calls throw too.
void CheckCreation(const char* what) {
  if (SuccessesLeft == 0)
    throw TXGdi(what);
  --SuccessesLeft;
}

void RecordBlit(const TBlitRecord& blit) {
  BlitLog->push_back(blit);
}

}  // namespace

void FailGdiCreationAfter(int successes) {
  SuccessesLeft = successes;
  GdiCreationHook = successes < 0 ? nullptr : &CheckCreation;
}

void RecordBlits(std::vector<TBlitRecord>* log) {
  BlitLog = log;
  // RecordBlit dereferences BlitLog, so it is hooked only while there is a log.
  BlitHook = log ? &RecordBlit : nullptr;
}
