/*
 * Stands in for a plug-in host on an X11 display: it opens a main window and a plug-in window that
 * an editor can be embedded in, and asks the server and the window manager what became of them.
 * HostWindows keeps its own connection and window ids in Connection, and its public queries check
 * isValid before they use the display. A test creates the windows, embeds its editor through
 * pluginWindow, waits for ready, and then clicks or asks about the focus. hasWindowManager and
 * click need no HostWindows and open a short-lived connection of their own.
 */
#include "support/HostWindows.h"

#include "support/MessageLoop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace VirtualDisplay
{
bool hasWindowManager()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    // True asks for the atom only if it already exists; None means that nothing on this server has
    // ever used the name, so no manager can have announced itself.
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The call also succeeds when the property is absent, with a count of 0, so the count has
        // to be checked as well.
        found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data)
                    == Success
                && count == 1;
        if (data != nullptr)
            XFree (data);
    }
    XCloseDisplay (display);
    return found;
}

bool click (const juce::Component& component, juce::Point<int> position)
{
    // Where the component's window sits is the server's to say: a window inside a host's window
    // knows its place only relative to that window.
    auto* window = component.getTopLevelComponent();
    auto* peer = window->getPeer();
    if (peer == nullptr)
        return false;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    // From the component's logical units to the window's, then to physical pixels through both
    // scale factors: with factors 1 and 2, the point (10, 20) becomes (20, 40).
    const auto inWindow = (window->getLocalPoint (&component, position).toFloat() * window->getDesktopScaleFactor()
                           * (float) peer->getPlatformScaleFactor())
                              .roundToInt();
    int x = 0, y = 0, event = 0, error = 0, major = 0, minor = 0;
    ::Window child = 0;
    const auto done = XTranslateCoordinates (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                             DefaultRootWindow (display), inWindow.x, inWindow.y, &x, &y, &child)
                      && XTestQueryExtension (display, &event, &error, &major, &minor);
    // As a hand makes it: the pointer gets there, the button goes down and comes up a moment
    // later, the window's owner reading its events all the while.
    const auto step = [display] (bool sent)
    {
        // The sync makes sure the server has handled the request; the message loop then runs on
        // with a condition that never holds, so that a window of this same process can read the
        // event before the next step.
        XSync (display, False);
        MessageLoop::runUntil ([] { return false; }, 100.0);
        return sent;
    };
    // The chain ends at the first step that fails, so the button is not pressed unless the pointer
    // could be moved. Screen -1 means the one the pointer is on.
    const auto clicked = done && step (XTestFakeMotionEvent (display, -1, x, y, CurrentTime))
                         && step (XTestFakeButtonEvent (display, 1, True, CurrentTime))
                         && step (XTestFakeButtonEvent (display, 1, False, CurrentTime));
    XCloseDisplay (display);
    return clicked;
}

// Holds the raw X ids, which nothing frees by itself; the HostWindows destructor does that. An id
// of 0 means the window was not made.
struct HostWindows::Connection
{
    // Has to stay ahead of leader, whose initialiser uses it: members are initialised in the order
    // they are declared.
    Display* display = XOpenDisplay (nullptr);
    // The application's leader, never shown, as a toolkit makes one.
    ::Window leader = display != nullptr ? XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0) : 0;
    ::Window main = 0, plugin = 0;

    ::Window make (const char* title, int x, int y, int width, int height, ::Window owner = 0) const
    {
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, (unsigned) width,
                                                 (unsigned) height, 0, 0, 0x808080);
        XStoreName (display, window, title);
        // A plug-in window belongs to the main window, a tool window over it (as Ardour's are).
        if (owner != 0)
        {
            XSetTransientForHint (display, window, owner);
            auto utility = XInternAtom (display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
            // Xlib expects data of format 32 as an array of longs, and an Atom has that size, so
            // its address can be passed as it is.
            XChangeProperty (display, window, XInternAtom (display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                             PropModeReplace, reinterpret_cast<unsigned char*> (&utility), 1);
        }
        // A toolkit's windows take the focus the manager gives them, and are one application's.
        if (auto* hints = XAllocWMHints())
        {
            hints->flags = InputHint | WindowGroupHint;
            hints->input = True;
            hints->window_group = leader;
            XSetWMHints (display, window, hints);
            XFree (hints);
        }
        // Mapped last, so the owner, type and hints are in place when the manager first sees the
        // window.
        XMapWindow (display, window);
        XSync (display, False);
        return window;
    }

    ::Window windowProperty (::Window window, const char* name) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window value = 0;
        // Format 32 data comes back as longs, the size of a window id, so one item can be read
        // straight through the cast. A missing property or one of another type leaves the value at
        // 0.
        if (XGetWindowProperty (display, window, XInternAtom (display, name, False), 0, 1, False, XA_WINDOW, &type,
                                &format, &count, &after, &data)
                == Success
            && count == 1 && format == 32)
            value = *reinterpret_cast<::Window*> (data);
        if (data != nullptr)
            XFree (data);
        return value;
    }

    juce::String visibleName (::Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        juce::String name;
        // The length is given in 32-bit units, so 1024 allows up to 4096 bytes, while the returned
        // count for this text is in bytes. The name stays empty if the manager has not set one.
        if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_VISIBLE_NAME", False), 0, 1024, False,
                                XInternAtom (display, "UTF8_STRING", False), &type, &format, &count, &after, &data)
                == Success
            && data != nullptr)
            name = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);
        if (data != nullptr)
            XFree (data);
        return name;
    }

    // Numbers the names that waitForTheWindowManager sets, so the answer to an earlier call cannot
    // pass for the answer to a later one.
    int renamings = 0;

    ::Window activeWindow() const { return windowProperty (DefaultRootWindow (display), "_NET_ACTIVE_WINDOW"); }

    ::Window focus() const
    {
        ::Window focused = 0;
        int revert = 0;
        // The result may be None or PointerRoot instead of a real window; the functions that take
        // it handle both.
        XGetInputFocus (display, &focused, &revert);
        return focused;
    }

    // The window itself or the nearest of its ancestors that is one of the host's own.
    ::Window hostWindowHolding (::Window window) const
    {
        const auto root = DefaultRootWindow (display);
        // Climbs one parent at a time: from a child of an embedded editor to the editor, then to
        // the plug-in window, where it stops. None and PointerRoot end the loop at once because
        // they cannot be queried, and a window outside the host's ends at the root.
        while (window != 0 && window != root && window != PointerRoot && window != main && window != plugin)
        {
            ::Window rootReturn = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) == 0)
                return 0;
            if (children != nullptr)
                XFree (children);
            window = parent;
        }
        return window;
    }

    // Exact matches come first, so the search through the ancestors is left with true descendants
    // and unrelated windows, and "inside" is never said of a host window itself.
    juce::String describe (::Window window) const
    {
        if (window == None)
            return "no window";
        if (window == PointerRoot)
            return "the pointer's root";
        if (window == DefaultRootWindow (display))
            return "the root window";
        if (window == plugin)
            return "the plug-in window";
        if (window == main)
            return "the host's main window";
        const auto holder = hostWindowHolding (window);
        if (holder == plugin)
            return "a window inside the plug-in window";
        if (holder == main)
            return "a window inside the host's main window";
        return "window 0x" + juce::String::toHexString ((juce::int64) window);
    }
};

HostWindows::HostWindows (int pluginWidth, int pluginHeight) : connection (std::make_unique<Connection>())
{
    // Without a display all ids stay 0 and isValid reports false; nothing is thrown.
    if (connection->display == nullptr)
        return;
    // The main window comes first because the plug-in window names it as its owner.
    connection->main = connection->make ("host main window", 0, 0, 900, 700);
    connection->plugin = connection->make ("host plug-in window", 200, 150, pluginWidth, pluginHeight, connection->main);
}

HostWindows::~HostWindows()
{
    if (connection->display == nullptr)
        return;
    // The windows go before the connection that made them is closed, with the owned window ahead
    // of its owner.
    for (auto window : { connection->plugin, connection->main, connection->leader })
        if (window != 0)
            XDestroyWindow (connection->display, window);
    XCloseDisplay (connection->display);
}

bool HostWindows::isValid() const noexcept { return connection->display != nullptr && connection->plugin != 0; }

// True once the manager has framed and shown both host windows and an embedded window is visible
// inside the plug-in window. It looks once and does not wait, so a caller has to ask again until
// it holds.
bool HostWindows::ready() const
{
    if (! isValid())
        return false;
    const auto framed = [this] (::Window window)
    {
        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (connection->display, window, &rootReturn, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        // The manager puts the window in its frame before it shows the frame.
        XWindowAttributes attributes {};
        // A parent other than the root shows that the manager has put the window in a frame.
        // IsViewable also requires every ancestor to be mapped, so a frame that is still hidden
        // does not count.
        return parent != rootReturn && XGetWindowAttributes (connection->display, window, &attributes) != 0
               && attributes.map_state == IsViewable;
    };
    const auto holdsAShownWindow = [this]
    {
        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (connection->display, connection->plugin, &rootReturn, &parent, &children, &count) == 0)
            return false;
        bool shown = false;
        // Only direct children are looked at, and the first visible one is enough.
        for (unsigned int i = 0; i < count && ! shown; ++i)
        {
            XWindowAttributes attributes {};
            shown = XGetWindowAttributes (connection->display, children[i], &attributes) != 0
                    && attributes.map_state == IsViewable;
        }
        if (children != nullptr)
            XFree (children);
        return shown;
    };
    return framed (connection->main) && framed (connection->plugin) && holdsAShownWindow();
}

// The id itself travels in the pointer; it is not an address and must not be dereferenced. click
// turns a native handle back into an id in the same way.
void* HostWindows::pluginWindow() const noexcept { return (void*) (juce::pointer_sized_uint) connection->plugin; }

// Gives the main window a new name and waits until the manager shows that same name, which proves
// it has got as far as this request. It needs a manager that sets _NET_WM_VISIBLE_NAME; without
// one the wait runs to its limit.
bool HostWindows::waitForTheWindowManager()
{
    if (! isValid())
        return false;
    auto* display = connection->display;
    const auto name = "host main window " + juce::String (++connection->renamings);
    // The byte count leaves out the terminating zero, so the name read back can equal this one
    // exactly.
    XChangeProperty (display, connection->main, XInternAtom (display, "_NET_WM_NAME", False),
                     XInternAtom (display, "UTF8_STRING", False), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (name.toRawUTF8()), (int) name.getNumBytesAsUTF8());
    XSync (display, False);
    return MessageLoop::runUntil ([&] { return connection->visibleName (connection->main) == name; }, 5000.0);
}

bool HostWindows::focusIsInPluginWindow() const
{
    // The focus usually sits on a child of the embedded editor, so the search goes up through its
    // ancestors instead of comparing ids directly.
    return isValid() && connection->hostWindowHolding (connection->focus()) == connection->plugin;
}

// The manager names a top-level window as active, so here a direct comparison is enough, even
// while a child holds the focus.
bool HostWindows::pluginWindowIsActive() const { return isValid() && connection->activeWindow() == connection->plugin; }

juce::String HostWindows::describeFocus() const
{
    if (! isValid())
        return "no display";
    return "the focus is on " + connection->describe (connection->focus()) + ", the active window is "
           + connection->describe (connection->activeWindow());
}
} // namespace VirtualDisplay
