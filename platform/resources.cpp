/*
 * Looks resources up in the table last given to UseResources: each lookup scans its list from the
 * front and returns a pointer to the first match, or null when there is none.
 */
#include "platform/resources.h"

#include <cstring>

namespace {
// Searched until UseResources is called, so Resources is never null.
constexpr TResourceTable NoResources = {};
const TResourceTable* Resources = &NoResources;
}  // namespace

void UseResources(const TResourceTable& table) {
  Resources = &table;
}

const TMenuResource* FindMenuResource(const char* name) {
  for (const TMenuResource& m : Resources->Menus)
    if (std::strcmp(m.Name, name) == 0)
      return &m;
  return nullptr;
}

const TDialogResource* FindDialogResource(const char* name) {
  for (const TDialogResource& d : Resources->Dialogs)
    if (std::strcmp(d.Name, name) == 0)
      return &d;
  return nullptr;
}

const TIconResource* FindIconResource(int id) {
  for (const TIconResource& i : Resources->Icons)
    if (i.Id == id)
      return &i;
  return nullptr;
}
