// The framework's X declarations come with its headers only when asked for first, which a
// precompiled header cannot do: this file is compiled without one (cmake/QuillmoorSources.cmake).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "core/FrameworkXErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>

 #include <atomic>
#endif

namespace FrameworkXErrors
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// Read by the handler on whichever thread met the error; written on the message thread.
std::atomic<::Display*> frameworkDisplay { nullptr };
std::atomic<XErrorHandler> replacedHandler { nullptr };
// Message thread only.
bool inChain = false;
struct Removal;
Removal* removal = nullptr;

int handleXError (::Display* display, XErrorEvent* event)
{
    if (display != nullptr && display == frameworkDisplay.load())
        return 0;
    if (auto handler = replacedHandler.load())
        return handler (display, event);
    return 0;
}

// A handler installed after ours holds on to ours and calls it: this library's code must then
// outlive the host's call to unload it.
void keepLibraryLoaded()
{
    Dl_info info {};
    if (dladdr (reinterpret_cast<void*> (&handleXError), &info) != 0 && info.dli_fname != nullptr)
        dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Made after the framework's window system, so the framework's shutdown deletes it first, while
// the connection is still open: no later connection that happens to get the same address has
// its errors dropped.
struct Removal final : juce::DeletedAtShutdown
{
    ~Removal() override
    {
        removal = nullptr;
        frameworkDisplay = nullptr;
        if (! inChain)
            return;

        // Xlib can only swap handlers: ours comes out when it is on top. Otherwise the one on top
        // goes back at once and ours stays in the chain, passing everything on.
        auto* x11 = juce::X11Symbols::getInstance();
        const auto current = x11->xSetErrorHandler (replacedHandler.load());
        if (current == &handleXError)
        {
            inChain = false;
            replacedHandler = nullptr;
            return;
        }
        x11->xSetErrorHandler (current);
        keepLibraryLoaded();
    }
};
} // namespace

void keepFromHost()
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        return;

    // A plug-in's framework opens its connection when the library loads; where none is open yet
    // (a test's own process), there is nothing of ours to keep from anyone.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    frameworkDisplay = display;
    if (! inChain)
    {
        replacedHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (&handleXError);
        inChain = true;
    }
    if (removal == nullptr)
        removal = new Removal();
}
#else
void keepFromHost() {}
#endif
} // namespace FrameworkXErrors
