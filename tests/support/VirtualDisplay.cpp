/*
 * Looks at and changes native X windows from outside the framework. Each function takes the window
 * id from the component's peer and uses it on a second connection, which works because ids are
 * valid across the whole server. That connection is closed again before returning.
 */
#include "support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace VirtualDisplay
{
namespace
{
int ignore (Display*, XErrorEvent*) { return 0; }
} // namespace

// The handler is set for the whole process, so it also covers the connections opened below.
void ignoreXErrors() { XSetErrorHandler (ignore); }

juce::Image screenPicture (const juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    juce::Image picture;
    XWindowAttributes attributes {};
    // Xlib returns 0 here on failure; the picture then stays invalid.
    if (XGetWindowAttributes (display, handle, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
    {
        if (auto* image = XGetImage (display, handle, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                     AllPlanes, ZPixmap))
        {
            picture = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    // Reads the pixel as 8-bit red, green and blue from the top down: 0x336699
                    // gives 0x33, 0x66, 0x99.
                    const auto pixel = XGetPixel (image, x, y);
                    picture.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                            (juce::uint8) (pixel & 0xff)));
                }
            XDestroyImage (image);
        }
    }
    XCloseDisplay (display);
    return picture;
}

bool mapInnermostWindow (const juce::Component& window, bool mapped)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    const auto outer = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    auto innermost = outer;
    for (;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, innermost, &root, &parent, &children, &count) == 0)
            break;
        // The framework gives its windows an input-only child for the keyboard focus.
        ::Window last = 0;
        // The server lists children from bottom to top, so counting down finds the topmost
        // suitable one. The map state is not checked, which lets a window unmapped by an earlier
        // call be found and mapped again.
        for (auto i = count; i > 0 && last == 0; --i)
            if (XWindowAttributes child {}; XGetWindowAttributes (display, children[i - 1], &child) != 0
                                            && child.c_class == InputOutput)
                last = children[i - 1];
        if (children != nullptr)
            XFree (children);
        // No suitable child means innermost is as deep as the search goes.
        if (last == 0)
            break;
        innermost = last;
    }
    // The outer window itself is never mapped or unmapped.
    if (innermost != outer)
    {
        if (mapped)
            XMapWindow (display, innermost);
        else
            XUnmapWindow (display, innermost);
        // Waits until the server has handled the request, so it has taken effect before the caller
        // goes on.
        XSync (display, False);
    }
    XCloseDisplay (display);
    return innermost != outer;
}
} // namespace VirtualDisplay

