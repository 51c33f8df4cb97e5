/*
 * Lets a set number of creation checks pass before throwing, and appends blits to a caller's log.
 */
#include "platform/gditesting.h"

#include "platform/xgdi.h"

namespace {
// Negative means no limit; from 2, two checks pass and later ones throw until it is set again.
int SuccessesLeft = -1;
std::vector<TBlitRecord>* BlitLog = nullptr;
}  // namespace

namespace gditesting {

void CheckCreation(const char* what) {
  if (SuccessesLeft < 0)
    return;
  if (SuccessesLeft == 0)
    throw TXGdi(what);
  --SuccessesLeft;
}

void RecordBlit(const TBlitRecord& blit) {
  if (BlitLog)
    BlitLog->push_back(blit);
}

}  // namespace gditesting

void FailGdiCreationAfter(int successes) {
  SuccessesLeft = successes;
}

void RecordBlits(std::vector<TBlitRecord>* log) {
  BlitLog = log;
}
