#include "platform/resources.h"

#include <cstring>

const TMenuResource* FindMenuResource(const char* name) {
  for (const TMenuResource& m : ProgramResources.Menus)
    if (std::strcmp(m.Name, name) == 0)
      return &m;
  return nullptr;
}

const TDialogResource* FindDialogResource(const char* name) {
  for (const TDialogResource& d : ProgramResources.Dialogs)
    if (std::strcmp(d.Name, name) == 0)
      return &d;
  return nullptr;
}

const TIconResource* FindIconResource(int id) {
  for (const TIconResource& i : ProgramResources.Icons)
    if (i.Id == id)
      return &i;
  return nullptr;
}
