#include "SharedTick.h"

#include <algorithm>
#include <optional>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
 #include <xcb/xcb.h>
#endif

// The ticks, in the order they started, and what runs their rounds: a window's refresh while one
// comes, else a timer of the round's own. It runs only while a tick does that is not resting.
class SharedTick::Round : private juce::Timer
{
public:
    ~Round() override { stopTimer(); }

    void add (SharedTick& tick)
    {
        ticks.push_back (&tick);
        allResting = false;
        if (! isTimerRunning())
            startTimer (periodMs);
    }

    // Inside a round the slot is only emptied, so the round's indices stay valid.
    void remove (SharedTick& tick) noexcept
    {
        const auto it = std::find (ticks.begin(), ticks.end(), &tick);
        if (it == ticks.end())
            return;
        if (calling)
            *it = nullptr;
        else
            ticks.erase (it);
        if (! calling && ticks.empty())
            stopTimer();
    }

    void addWindow (FromRefresh& window) { windows.push_back (&window); }

    void removeWindow (FromRefresh& window) noexcept
    {
        windows.erase (std::remove (windows.begin(), windows.end(), &window), windows.end());
        allResting = false;
        if (! ticks.empty() && ! isTimerRunning())
            startTimer (periodMs);
    }

    // A window went off screen or came back. Coming back, its ticks catch up at once.
    void windowChanged (FromRefresh& window)
    {
        allResting = false;
        if (window.onScreenChanged)
            window.onScreenChanged (window.isOnScreen());
        if (! window.isOnScreen() || ticks.empty())
            return;
        run();
        if (! isTimerRunning())
            startTimer (periodMs);
    }

    bool rests (const juce::Component& component) const
    {
        for (auto* w : windows)
            if (! w->isOnScreen() && (&w->window == &component || w->window.isParentOf (&component)))
                return true;
        return false;
    }

    // A window refreshed. With 100 refreshes a second two windows' refreshes, or two of one
    // window, can come within a period: the round waits for the next one after it.
    void refreshed()
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        refreshedAt = now;
        if (ticks.empty() || allResting)
            return;
        if (now - lastRound >= (double) periodMs - 4.0)
            run();
        if (! allResting && getTimerInterval() != watchPeriodMs)
            startTimer (watchPeriodMs);
    }

    void run()
    {
        if (calling)
            return;
        lastRound = juce::Time::getMillisecondCounterHiRes();
        calling = true;
        const auto anyResting = std::any_of (windows.begin(), windows.end(), [] (auto* w) { return ! w->isOnScreen(); });
        const auto count = ticks.size();
        size_t called = 0;
        for (size_t i = 0; i < count; ++i)
            if (auto* tick = ticks[i]; tick != nullptr && ! (anyResting && resting (*tick)))
            {
                ++called;
                tick->timerCallback();
            }
        calling = false;

        ticks.erase (std::remove (ticks.begin(), ticks.end(), nullptr), ticks.end());
        // Nothing to call until a window shows again or a tick starts: no timer either.
        allResting = called == 0;
        if (ticks.empty() || allResting)
            stopTimer();
    }

private:
    bool resting (const SharedTick& tick) const
    {
        const auto* component = dynamic_cast<const juce::Component*> (&tick);
        return component != nullptr && rests (*component);
    }

    // While windows refresh, the timer only watches that they go on; once they stop (every
    // window closed or off screen), it runs the rounds itself again.
    // The framework refreshes no window that cannot be seen, so a window whose refresh stopped
    // is looked at: out of sight, it rests, and with every tick resting the timer stops too.
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        for (auto* window : std::vector<FromRefresh*> (windows))
            if (window->isOnScreen() && now - window->seenAt >= (double) refreshLostMs
                && std::find (windows.begin(), windows.end(), window) != windows.end())
                window->checkScreen();
        if (now - refreshedAt < (double) refreshLostMs)
            return;
        if (getTimerInterval() != periodMs)
            startTimer (periodMs);
        run();
    }

    static constexpr int watchPeriodMs = 250, refreshLostMs = 100;

    std::vector<SharedTick*> ticks;
    std::vector<FromRefresh*> windows;
    double lastRound = 0.0, refreshedAt = -1.0e9;
    bool calling = false, allResting = false;
};

//==============================================================================
// Whether X shows a window. The framework knows when it hides or minimises a window itself, but
// not when a host hides its own window around ours (ours stays mapped, but nothing of it is
// viewable) or something else unmaps it. The question goes over a connection of our own through
// XCB, which hands an error back with the reply: Xlib would pass it to the process's error
// handler, and a host's may end the process.
class SharedTick::FromRefresh::Screen
{
public:
#if JUCE_LINUX || JUCE_BSD
    Screen()
    {
        library = dlopen ("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return;
        connect = reinterpret_cast<decltype (connect)> (dlsym (library, "xcb_connect"));
        hasError = reinterpret_cast<decltype (hasError)> (dlsym (library, "xcb_connection_has_error"));
        disconnect = reinterpret_cast<decltype (disconnect)> (dlsym (library, "xcb_disconnect"));
        getAttributes = reinterpret_cast<decltype (getAttributes)> (dlsym (library, "xcb_get_window_attributes"));
        attributesReply = reinterpret_cast<decltype (attributesReply)> (dlsym (library, "xcb_get_window_attributes_reply"));
        if (connect == nullptr || hasError == nullptr || disconnect == nullptr || getAttributes == nullptr
            || attributesReply == nullptr)
            return;
        connection = connect (nullptr, nullptr);
        if (connection != nullptr && hasError (connection) != 0)
        {
            disconnect (connection);
            connection = nullptr;
        }
    }

    ~Screen()
    {
        if (connection != nullptr)
            disconnect (connection);
        if (library != nullptr)
            dlclose (library);
    }

    // Empty when X cannot tell (no display, the window already gone).
    std::optional<bool> isViewable (const juce::ComponentPeer& peer)
    {
        if (connection == nullptr || hasError (connection) != 0)
            return {};
        const auto id = (xcb_window_t) (juce::pointer_sized_uint) peer.getNativeHandle();
        xcb_generic_error_t* error = nullptr;
        auto* reply = attributesReply (connection, getAttributes (connection, id), &error);
        std::free (error);
        if (reply == nullptr)
            return {};
        const auto viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free (reply);
        return viewable;
    }

private:
    void* library = nullptr;
    xcb_connection_t* connection = nullptr;
    decltype (&xcb_connect) connect = nullptr;
    decltype (&xcb_connection_has_error) hasError = nullptr;
    decltype (&xcb_disconnect) disconnect = nullptr;
    decltype (&xcb_get_window_attributes) getAttributes = nullptr;
    decltype (&xcb_get_window_attributes_reply) attributesReply = nullptr;
#else
    std::optional<bool> isViewable (const juce::ComponentPeer&) { return {}; }
#endif
};

//==============================================================================
SharedTick::SharedTick() = default;

SharedTick::~SharedTick() { stopTimer(); }

void SharedTick::tickAllNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::SharedResourcePointer<Round>()->run();
}

bool SharedTick::rests (const juce::Component& component)
{
    return juce::SharedResourcePointer<Round>()->rests (component);
}

void SharedTick::startTimer()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (tickRunning)
        return;
    tickRunning = true;
    sharedRound->add (*this);
}

void SharedTick::stopTimer() noexcept
{
    if (! tickRunning)
        return;
    tickRunning = false;
    sharedRound->remove (*this);
}

SharedTick::FromRefresh::FromRefresh (juce::Component& w)
    : juce::ComponentMovementWatcher (&w), window (w), attachment (&w, [this] { refreshed(); }),
      seenAt (juce::Time::getMillisecondCounterHiRes())
{
    sharedRound->addWindow (*this);
}

SharedTick::FromRefresh::~FromRefresh()
{
    cancelPendingUpdate();
    sharedRound->removeWindow (*this);
}

void SharedTick::FromRefresh::refreshed()
{
    seenAt = juce::Time::getMillisecondCounterHiRes();
    // Refreshed again, so it may be in sight again.
    if (! onScreen)
        checkScreen();
    sharedRound->refreshed();
}

void SharedTick::FromRefresh::windowPainted()
{
    if (! onScreen)
        triggerAsyncUpdate();
}

void SharedTick::FromRefresh::checkScreen()
{
    seenAt = juce::Time::getMillisecondCounterHiRes();
    auto shown = true;
    if (auto* peer = window.getPeer())
        shown = window.isShowing() && screen->isViewable (*peer).value_or (true);
    if (shown == onScreen)
        return;
    onScreen = shown;
    sharedRound->windowChanged (*this);
}
