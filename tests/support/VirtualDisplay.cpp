#include "support/VirtualDisplay.h"

#include <X11/Xlib.h>

namespace VirtualDisplay
{
namespace
{
int ignore (Display*, XErrorEvent*) { return 0; }
} // namespace

void ignoreXErrors() { XSetErrorHandler (ignore); }
} // namespace VirtualDisplay
