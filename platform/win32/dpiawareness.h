// Declaring the process DPI-aware. Windows stretches the windows of a program that does not
// declare it on a desktop scaled above 100 %, which would blur each cell of the field into more
// than one device pixel; a DPI-aware program's client pixels are device pixels.
#pragma once

#include "platform/wintypes.h"

namespace win32platform {

// user32's SetProcessDPIAware, which Windows before Vista does not have.
using TSetProcessDpiAware = BOOL(WINAPI*)();

// Looks SetProcessDPIAware up in user32: null where it is missing, so that the program still
// starts there. Tests replace it, to see the call.
extern TSetProcessDpiAware (*FindSetProcessDpiAware)();

// Makes the call, where it exists. The program's start-up calls it before any window exists.
void DeclareDpiAware();

}  // namespace win32platform
