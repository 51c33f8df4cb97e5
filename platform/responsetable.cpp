/*
 * Finds the first entry that fits a message, comparing id and notification code for WM_COMMAND
 * alone.
 */
#include "platform/responsetable.h"

bool SearchEntries(const TResponseTableEntry* table, TEventInfo& info) {
  for (const TResponseTableEntry* e = table; e->Dispatch; ++e) {
    if (e->Msg != info.Msg)
      continue;
    if (info.Msg == WM_COMMAND && (e->Id != info.Id || e->NotifyCode != info.NotifyCode))
      continue;
    info.Entry = e;
    return true;
  }
  return false;
}
