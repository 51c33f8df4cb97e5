/*
 * Builds the menu, the dialog template and the icon as constant tables, from the inside out: items
 * go into popups and popups into the menu, controls into the dialog, image bytes into the icon. An
 * array has to be defined before the table that names it. Only the last table can be seen from
 * other sources.
 */
#include "app/resources.h"

#include "app/resourceids.h"

namespace {

constexpr TMenuItemResource FileItems[] = {
    {"&Quit", CM_QUIT},
};

constexpr TMenuItemResource CommandItems[] = {
    {"&Field Size", CM_FIELDSIZE},
    {"&Start", CM_START},
    {"&Pause", CM_PAUSE},
    {"Step One &Generation", CM_STEP},
};

constexpr TPopupResource MainPopups[] = {
    {"&File", FileItems},
    {"&Command", CommandItems},
};

constexpr TMenuResource Menus[] = {
    {"MAIN", MainPopups},
};

constexpr DWORD LabelStyle = SS_LEFT | WS_GROUP;
constexpr DWORD EditStyle = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD ButtonStyle = WS_GROUP | WS_TABSTOP;

// A label's mnemonic, W or H, leads to the control after it, so each label stays directly before
// its edit field. The buttons are 50 wide at 12, 72 and 132, which leaves gaps of 10 and ends at
// 182, inside the dialog's width of 194.
constexpr TControlResource FieldSizeControls[] = {
    {TControlClass::Static, -1, "(&W)フィールド幅", 12, 5, 169, 8, LabelStyle},
    {TControlClass::Edit, IDC_FIELDWIDTH, "", 10, 15, 175, 11, EditStyle},
    {TControlClass::Static, -1, "(&H)フィールド高さ", 12, 29, 169, 8, LabelStyle},
    {TControlClass::Edit, IDC_FIELDHEIGHT, "", 10, 39, 175, 11, EditStyle},
    {TControlClass::Button, IDOK, "OK", 12, 59, 50, 14, BS_DEFPUSHBUTTON | ButtonStyle},
    {TControlClass::Button, IDCANCEL, "Cancel", 72, 59, 50, 14, BS_PUSHBUTTON | ButtonStyle},
    {TControlClass::Button, IDC_FIELDHELP, "Help", 132, 59, 50, 14, BS_PUSHBUTTON | ButtonStyle},
};

constexpr TDialogResource Dialogs[] = {
    {"DIALOG_FIELDSIZE", "フィールドサイズの入力", 18, 108, 194, 77,
     DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, FieldSizeControls},
};

// The bytes of app/cellarion.ico, which scripts/make-icon.py draws.
constexpr unsigned char IconFile[] = {
#include "cellarion_icon.inc"
};

// The same glider drawn at the larger sizes of app/icons/, as the desktop entry's icon is.
constexpr unsigned char Icon48[] = {
#include "cellarion_icon_48.inc"
};
constexpr unsigned char Icon64[] = {
#include "cellarion_icon_64.inc"
};
constexpr unsigned char Icon128[] = {
#include "cellarion_icon_128.inc"
};
constexpr unsigned char Icon256[] = {
#include "cellarion_icon_256.inc"
};
constexpr std::span<const unsigned char> LargerIcons[] = {Icon48, Icon64, Icon128, Icon256};

constexpr TIconResource Icons[] = {
    {32000, IconFile, LargerIcons},
};

}  // namespace

// A const object is local to its source file by default; the extern declaration in the header
// gives this one external linkage.
const TResourceTable ProgramResources = {Menus, Dialogs, Icons};
