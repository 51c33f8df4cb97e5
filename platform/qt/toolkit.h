// Starting and ending Qt for the layer. Internal to platform/qt.
#pragma once

namespace qtplatform {

// Makes the QApplication unless one exists; returns whether it made it. The program's command
// line never reaches Qt, so Qt's own options (-style, -reverse, -platform) change nothing.
bool StartQt();
void StopQt();
// Deletes the widgets of destroyed windows whose deletion waited for their event to end.
void DeleteDestroyedWidgets();

}  // namespace qtplatform
