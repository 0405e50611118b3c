#pragma once

// Every button, switch, key and menu look, for pages and windows that use several of them.
#include "gui/laf/IconToggleLAF.h"
#include "gui/laf/KeyLAF.h"
#include "gui/laf/MenuLAF.h"
#include "gui/laf/PushButtonLAF.h"
#include "gui/laf/SwitchLAF.h"
