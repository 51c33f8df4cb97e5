// The identifiers of the program's resources: the commands of the menu MAIN and the controls of
// the dialog template DIALOG_FIELDSIZE. The resource script app/cellarion.rc includes this file
// as well as the C++ code, and a resource compiler reads only the preprocessor's language: plain
// macros.
#pragma once

#define CM_QUIT 101
#define CM_START 102
#define CM_PAUSE 103
#define CM_STEP 104
#define CM_FIELDSIZE 105

#define IDC_FIELDWIDTH 111
#define IDC_FIELDHEIGHT 112
// The Help button of the template; nothing is bound to it.
#define IDC_FIELDHELP 998
