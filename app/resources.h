// The program's resources: the menu MAIN, the Field Size dialog template and the icon, as the
// table the platform layer looks them up in.
#pragma once

#include "platform/resources.h"

extern const TResourceTable ProgramResources;
