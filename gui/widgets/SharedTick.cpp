#include "SharedTick.h"

#include <algorithm>
#include <vector>

// The ticks, in the order they started, and what runs their rounds: a window's refresh while one
// comes, else a timer of the round's own. It runs only while a tick does.
class SharedTick::Round : private juce::Timer
{
public:
    ~Round() override { stopTimer(); }

    void add (SharedTick& tick)
    {
        ticks.push_back (&tick);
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

    // A window refreshed. With 100 refreshes a second two windows' refreshes, or two of one
    // window, can come within a period: the round waits for the next one after it.
    void refreshed()
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        refreshedAt = now;
        if (ticks.empty())
            return;
        if (getTimerInterval() != watchPeriodMs)
            startTimer (watchPeriodMs);
        if (now - lastRound >= (double) periodMs - 4.0)
            run();
    }

    void run()
    {
        if (calling)
            return;
        lastRound = juce::Time::getMillisecondCounterHiRes();
        calling = true;
        const auto count = ticks.size();
        for (size_t i = 0; i < count; ++i)
            if (auto* tick = ticks[i])
                tick->timerCallback();
        calling = false;

        ticks.erase (std::remove (ticks.begin(), ticks.end(), nullptr), ticks.end());
        if (ticks.empty())
            stopTimer();
    }

private:
    // While windows refresh, the timer only watches that they go on; once they stop (every
    // window closed or off screen), it runs the rounds itself again.
    void timerCallback() override
    {
        if (juce::Time::getMillisecondCounterHiRes() - refreshedAt < (double) refreshLostMs)
            return;
        if (getTimerInterval() != periodMs)
            startTimer (periodMs);
        run();
    }

    static constexpr int watchPeriodMs = 250, refreshLostMs = 100;

    std::vector<SharedTick*> ticks;
    double lastRound = 0.0, refreshedAt = -1.0e9;
    bool calling = false;
};

SharedTick::SharedTick() = default;

SharedTick::~SharedTick() { stopTimer(); }

void SharedTick::tickAllNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::SharedResourcePointer<Round>()->run();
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

SharedTick::FromRefresh::FromRefresh (juce::Component& window)
    : attachment (&window, [this] { sharedRound->refreshed(); })
{
}

SharedTick::FromRefresh::~FromRefresh() = default;
