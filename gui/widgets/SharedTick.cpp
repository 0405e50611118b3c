#include "SharedTick.h"

#include <algorithm>
#include <vector>

// The one timer and the ticks it calls, in the order they started. It runs only while a tick does.
class SharedTick::Round : private juce::Timer
{
public:
    ~Round() override { stopTimer(); }

    void add (SharedTick& tick)
    {
        ticks.push_back (&tick);
        if (! isTimerRunning())
            startTimer (SharedTick::periodMs);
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

    void timerCallback() override
    {
        if (calling)
            return;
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
    std::vector<SharedTick*> ticks;
    bool calling = false;
};

SharedTick::SharedTick() = default;

SharedTick::~SharedTick() { stopTimer(); }

void SharedTick::tickAllNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::SharedResourcePointer<Round>()->timerCallback();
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
