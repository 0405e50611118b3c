#pragma once

// A plug-in library talks to the X server over a connection of the framework's own, yet Xlib
// sends every X error of the process to one handler, and a host's toolkit installs one that ends
// the process (GTK's does). An error on the framework's connection is routine when a window
// manager destroys a window's frame while the framework still walks that window's parents, and
// must never end the host.
namespace FrameworkXErrors
{
// From the first window on, until the framework shuts down, X errors on the framework's
// connection are dropped and every other one goes on to the handler that was there before.
// Call it on the message thread when a window is made; later calls only follow a new connection.
// Standalone applications are left alone: the framework handles their errors itself.
void keepFromHost();
} // namespace FrameworkXErrors
