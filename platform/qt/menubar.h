// The frame's menu bar on Qt, with Win32's menu loop: built from the menu resource, each item
// posting its command to the frame. Internal to platform/qt.
#pragma once

#include "platform/resources.h"

class QMenuBar;
class QWidget;
class TFrameWindow;

namespace qtplatform {

void BuildMenu(TFrameWindow& frame, QMenuBar* bar, const TMenuResource& menu);

// Enters the menu loop with the first title selected, as F10 does on Win32.
void EnterMenuLoop(QWidget* window);

}  // namespace qtplatform
