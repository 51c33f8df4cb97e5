// The program's resources, as data: what a resource script holds for Win32. The program hands
// its table to the layer at start with UseResources; the layer looks menus, dialog templates and
// icons up in it by name or id.
// Texts are 8-bit strings in code page 932. Dialog coordinates are in dialog units.
#pragma once

#include <cstddef>
#include <span>

#include "platform/wintypes.h"

struct TMenuItemResource {
  const char* Text;
  UINT Id;
};

struct TPopupResource {
  const char* Text;
  std::span<const TMenuItemResource> Items;
};

struct TMenuResource {
  const char* Name;
  std::span<const TPopupResource> Popups;
};

// Control classes of a dialog template.
enum class TControlClass { Static, Edit, Button };

struct TControlResource {
  TControlClass Class;
  int Id;
  const char* Text;
  int X, Y, Cx, Cy;
  DWORD Style;  // WS_CHILD | WS_VISIBLE are implied
};

struct TDialogResource {
  const char* Name;
  const char* Caption;
  int X, Y, Cx, Cy;
  DWORD Style;
  std::span<const TControlResource> Controls;
};

// An icon: the bytes of an icon file (.ico) holding its images, and PNG files of the same icon
// drawn larger, for desktops that show a window's icon larger than the icon file's images. The
// Win32 layer takes the icon from the program's compiled resources instead.
struct TIconResource {
  int Id;
  std::span<const unsigned char> File;
  std::span<const std::span<const unsigned char>> LargerImages = {};
};

struct TResourceTable {
  std::span<const TMenuResource> Menus;
  std::span<const TDialogResource> Dialogs;
  std::span<const TIconResource> Icons;
};

// Makes `table` the one the lookups search; it must outlive every window. Until a table is
// given, the lookups find nothing.
void UseResources(const TResourceTable& table);

const TMenuResource* FindMenuResource(const char* name);
const TDialogResource* FindDialogResource(const char* name);
const TIconResource* FindIconResource(int id);
