// A host whose X error handler ends the process, as a GTK host's does, opens the windows of the
// bundles it is given. The window manager's part is then played by this host: the frame (here
// the host's own window) of the first product's window is destroyed behind the product's back,
// and another top-level window moves, which the framework answers by walking the destroyed
// window's parents: an X error on the framework's connection. The host must survive it, still see
// the errors of its own connection, and get its handler back when the products are released in
// the order they were opened (--release last-first) or keep working when they are not
// (--release first-first).
//
// Exit status: 0 when all of this holds, 3 when an error of a product's connection reached the
// host's handler (which a GTK host would have ended the process on), 1 for any other failure.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
::Display* hostDisplay = nullptr;
int hostErrors = 0;

int exitingHandler (::Display* display, XErrorEvent* event)
{
    // The host's own requests that fail are its business (a GTK host traps those it expects).
    if (display == hostDisplay)
    {
        ++hostErrors;
        return 0;
    }
    std::fprintf (stderr, "X error of another connection reached the host: error %d, request %d\n",
                  (int) event->error_code, (int) event->request_code);
    std::fflush (stderr);
    std::_Exit (3);
}

int fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    return 1;
}

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// What Xlib would call now, without changing it for good.
XErrorHandler currentHandler()
{
    const auto current = XSetErrorHandler (exitingHandler);
    XSetErrorHandler (current);
    return current;
}

struct Hosted
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    void release()
    {
        if (editor != nullptr)
            plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pump (50);
        plugin.reset();
        pump (50);
    }
};
} // namespace

int main (int argc, char** argv)
{
    bool lastFirst = true;
    std::vector<juce::String> bundles;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--release") == 0 && i + 1 < argc)
            lastFirst = std::strcmp (argv[++i], "last-first") == 0;
        else
            bundles.push_back (argv[i]);
    }
    if (bundles.empty())
        return fail ("usage: quillmoor_x_error_host [--release last-first|first-first] BUNDLE...");

    juce::ScopedJuceInitialiser_GUI juce;
    hostDisplay = juce::XWindowSystem::getInstance()->getDisplay();
    if (hostDisplay == nullptr)
        return fail ("no X display");
    XSetErrorHandler (exitingHandler);

    std::vector<Hosted> hosted;
    juce::VST3PluginFormat format;
    for (auto& bundle : bundles)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle);
        juce::String error;
        auto plugin = types.isEmpty() ? nullptr : format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
        if (plugin == nullptr)
            return fail ("a bundle did not load");
        plugin->prepareToPlay (48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return fail ("a product opened no window");
        editor->addToDesktop (0);
        editor->setVisible (true);
        hosted.push_back ({ std::move (plugin), std::move (editor) });
        pump (300);
    }
    if (currentHandler() == exitingHandler)
        std::fprintf (stderr, "note: no product put a handler of its own in front of the host's\n");

    // The window manager destroys the frame of the first product's window...
    const auto frame = (::Window) hosted.front().editor->getPeer()->getNativeHandle();
    XDestroyWindow (hostDisplay, frame);
    XSync (hostDisplay, False);

    // ...and other top-level windows keep moving.
    auto* other = XOpenDisplay (nullptr);
    const auto root = DefaultRootWindow (other);
    const auto mover = XCreateSimpleWindow (other, root, 0, 0, 40, 40, 0, 0, 0);
    XMapWindow (other, mover);
    for (int step = 0; step < 20; ++step)
    {
        XMoveWindow (other, mover, 10 * step, 5 * step);
        XSync (other, False);
        pump (20);
    }
    XDestroyWindow (other, mover);
    XCloseDisplay (other);
    pump (200);

    // The host's own failing requests still reach its handler.
    const auto before = hostErrors;
    XWindowAttributes attributes;
    XGetWindowAttributes (hostDisplay, frame, &attributes);
    XSync (hostDisplay, False);
    if (hostErrors == before)
        return fail ("an error of the host's own connection did not reach the host's handler");

    // The first product's window lost its frame: the host drops it as it would a crashed view.
    if (lastFirst)
        for (auto i = hosted.size(); i-- > 0;)
            hosted[i].release();
    else
        for (auto& h : hosted)
            h.release();
    pump (200);

    if (lastFirst && currentHandler() != exitingHandler)
        return fail ("the products' handlers did not give the host's back");

    // Whatever is left in the chain passes the host's errors on.
    const auto beforeRelease = hostErrors;
    XGetWindowAttributes (hostDisplay, frame, &attributes);
    XSync (hostDisplay, False);
    if (hostErrors == beforeRelease)
        return fail ("after the products were released, the host's errors no longer reached its handler");

    std::printf ("host survived; %d errors of its own connection reached it\n", hostErrors);
    return 0;
}
