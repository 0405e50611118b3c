#include "dsp/WobbleProcessor.h"

#include "core/ParameterBinding.h"
#include "core/UtilityFunctions.h"

#include <semaphore.h>

namespace
{
// One row per style: each amount is a × level / 100 + b. Width and flux are already normalised;
// "Off Center" leaves the width where it is.
struct StyleRow
{
    float flutterDepthA, flutterRateA, wowDepthA, wowRateA, wowRateB;
    bool stereo;
    bool setsWidth;
    float widthA, widthB;
    float fluxA, fluxB;
};

constexpr StyleRow styleTable[numWobbleStyles] {
    { 27.0f, 1.33f, 400.0f, 0.6f, 0.2f, false, true, 0.7f, 0.3f, 0.0f, 0.0f },     // Turntable
    { 27.0f, 1.33f, 400.0f, 0.93f, 0.2f, true, true, 0.63f, 0.3f, 0.3f, 0.0f },    // Warped LP
    { 33.0f, 4.67f, 440.0f, 0.8f, 0.3f, false, false, 0.0f, 0.0f, 0.0f, 0.0f },    // Off Center
    { 13.33f, 4.0f, 333.0f, 0.77f, 0.3f, true, true, 0.7f, 0.3f, 0.0f, 0.0f },     // Reel to Reel
    { 66.67f, 6.0f, 506.67f, 1.03f, 0.3f, true, true, 0.7f, 0.3f, 0.63f, 0.3f },   // Worn Cassette
    { 100.0f, 6.0f, 733.0f, 0.83f, 0.3f, true, true, 0.5f, 0.5f, 0.6f, 0.4f },     // Microcassette
    { 27.0f, 4.67f, 293.0f, 1.03f, 0.3f, true, true, 0.6f, 0.2f, 0.7f, 0.3f },     // VHS Camcorder
};

bool isOn (float value) { return ! juce::approximatelyEqual (value, 0.0f); }

WobbleStyle styleFromValue (float value)
{
    const auto index = std::isfinite (value) ? (int) value : 0;
    return (WobbleStyle) juce::jlimit (0, (int) numWobbleStyles - 1, index);
}

float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }
} // namespace

class WobbleProcessor::MacroWaker : private juce::Thread
{
public:
    MacroWaker() : juce::Thread ("Quillmoor macro waker")
    {
        [[maybe_unused]] const auto made = sem_init (&requests, 0, 0);
        jassert (made == 0);
        startThread();
    }

    ~MacroWaker() override
    {
        signalThreadShouldExit();
        wake();
        stopThread (-1);
        sem_destroy (&requests);
    }

    void add (WobbleProcessor& w)
    {
        const juce::ScopedLock sl (lock);
        wobbles.add (&w);
    }

    // Once this returns, the thread no longer touches the processor.
    void remove (WobbleProcessor& w)
    {
        const juce::ScopedLock sl (lock);
        wobbles.removeAllInstancesOf (&w);
    }

    // Any thread, the audio thread included: sem_post neither locks nor allocates, and only
    // enters the kernel to wake a thread already asleep on it.
    void wake() noexcept { sem_post (&requests); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            if (sem_wait (&requests) != 0)
                continue; // a signal interrupted the wait
            const juce::ScopedLock sl (lock);
            for (auto* w : wobbles)
                w->postWaitingMacro();
        }
    }

    sem_t requests {};
    juce::CriticalSection lock;
    juce::Array<WobbleProcessor*> wobbles; // guarded by lock
};

WobbleProcessor::WobbleProcessor (juce::AudioProcessorValueTreeState& apvts) : state (&apvts) { macroWaker->add (*this); }

WobbleProcessor::~WobbleProcessor()
{
    macroWaker->remove (*this);
    macroDelivery.cancelPendingUpdate();
}

void WobbleProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    updateStageSettings();
    flutter.prepare (spec.sampleRate);
    wow.prepare (spec.sampleRate);
    prepared = true;
}

void WobbleProcessor::updateStageSettings() noexcept
{
    const auto level = finiteOr (masterLevel.load (std::memory_order_relaxed), 0.0f);
    const auto flux = juce::jlimit (0.0f, 1.0f, fluxAmount.load (std::memory_order_relaxed));
    const auto sync = syncValue.load (std::memory_order_relaxed);
    const auto hostTempo = tempo.load (std::memory_order_relaxed);

    flutter.freeRate = flutterRateValue.load (std::memory_order_relaxed) * level;
    flutter.depth = flutterDepthValue.load (std::memory_order_relaxed) * level;
    flutter.fluxProbability = flux;
    flutter.sync = sync;
    flutter.tempo = hostTempo;

    wow.freeRate = wowRateValue.load (std::memory_order_relaxed) * level;
    wow.depth = wowDepthValue.load (std::memory_order_relaxed) * level;
    wow.fluxProbability = flux;
    wow.sync = sync;
    wow.tempo = hostTempo;
    wow.widthTarget = level * widthValue.load (std::memory_order_relaxed) / 100.0f;
}

void WobbleProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (bypassed.load (std::memory_order_relaxed) || ! prepared)
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    if (numSamples == 0 || numChannels == 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    updateStageSettings();

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;
    flutter.process (left, right, numSamples);
    wow.process (left, right, numSamples);
}

// Oscillators, envelopes and delays carry on through a host reset, as a machine would.
void WobbleProcessor::reset() {}

void WobbleProcessor::parameterChanged (const juce::String& id, float v)
{
    using namespace WobbleProcessorIDs;

    if (id == bypass)
        bypassed = isOn (v);
    else if (id == flutterRate)
        flutterRateValue = v;
    else if (id == flutterDepth)
        flutterDepthValue = v;
    else if (id == syncToHost)
        syncValue = isOn (v);
    else if (id == wowRate)
        setWoWRate (v);
    else if (id == wowDepth)
        setWoWDepth (v);
    else if (id == flux)
        fluxAmount = v / 100.0f;
    else if (id == stereo)
        wow.wowStereo.exchange (isOn (v));
    else if (id == width)
        setStereoWidth (v);
    else if (id == choices || id == combinedLevels)
        requestMacro();
    // The interval choices are read by the stages directly; other groups' IDs are not ours.
}

double WobbleProcessor::tailSeconds (double sampleRate) const noexcept
{
    if (bypassed.load (std::memory_order_relaxed) || ! (sampleRate > 0.0))
        return 0.0;

    // Each sweep reaches twice its depth, and no further than its line is long.
    const auto level = (double) finiteOr (masterLevel.load (std::memory_order_relaxed), 0.0f);
    const auto deepest = [level] (float depth, int lineLength)
    { return juce::jlimit (0.0, (double) lineLength, 2.0 * (double) finiteOr (depth, 0.0f) * level); };
    return (deepest (flutterDepthValue.load (std::memory_order_relaxed), Flutter::maxDelaySamples)
            + deepest (wowDepthValue.load (std::memory_order_relaxed), WoWEffect::maxDelaySamples))
           / sampleRate;
}

void WobbleProcessor::setMasterLevel (float level) { masterLevel = level; }
void WobbleProcessor::setWoWRate (float hz) { wowRateValue = hz; }
void WobbleProcessor::setWoWDepth (float samples) { wowDepthValue = samples; }
void WobbleProcessor::setStereoWidth (float percent) { widthValue = percent; }

// A style has no amounts of its own beyond what applyCombinedLevels writes into the parameters.
void WobbleProcessor::setWobbleStyle (WobbleStyle) {}

void WobbleProcessor::writeDependent (const juce::String& id, float normalisedValue)
{
    auto* parameter = state != nullptr ? state->getParameter (id) : nullptr;
    if (parameter == nullptr)
        return;

    // A dependent with steps holds its nearest step; the host is told exactly that value.
    const auto value = parameter->convertTo0to1 (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

// A style or level change may come from any thread, and on the message thread it may come from
// inside a host's parameter-change callback, where the framework drops every edit reported to
// the host. Which thread is the message thread cannot be told for sure either: a host that opens
// the window moves it onto its own run loop and hands it back when the window closes, and on an
// audio thread the framework's own test takes a lock. So wherever the change comes from, only a
// flag is raised and the waker posted; the message thread applies the macro from the framework's
// own dispatch of the posted update, outside any host callback, from the values the two
// parameters hold by then.
void WobbleProcessor::requestMacro()
{
    auto flags = macroFlags.load();
    while ((flags & replacingState) == 0)
    {
        if (macroFlags.compare_exchange_weak (flags, flags | pendingMacro))
        {
            // A request already waiting has its wake-up on the way and is read after this one's
            // value is stored.
            if ((flags & pendingMacro) == 0)
                macroWaker->wake();
            return;
        }
    }
}

// The waker's thread, for every processor of the library each time it is woken.
void WobbleProcessor::postWaitingMacro()
{
    if ((macroFlags.load() & pendingMacro) != 0)
        macroDelivery.triggerAsyncUpdate();
}

// The framework delivers this wherever its message loop runs now, the host's run loop included.
void WobbleProcessor::MacroDelivery::handleAsyncUpdate() { wobble.applyPendingMacro(); }

void WobbleProcessor::applyPendingMacro()
{
    if ((macroFlags.load() & pendingMacro) == 0)
        return;

    // Busy means a replacement is under way on another thread; it drops the request anyway.
    const juce::ScopedTryLock tryLock (macroLock);
    if (! tryLock.isLocked())
        return;

    if ((macroFlags.fetch_and (~pendingMacro) & (pendingMacro | replacingState)) == pendingMacro)
        applyCurrentMacro();
}

void WobbleProcessor::applyCurrentMacro()
{
    if (state == nullptr)
        return;
    const auto* style = state->getRawParameterValue (WobbleProcessorIDs::choices);
    const auto* level = state->getRawParameterValue (WobbleProcessorIDs::combinedLevels);
    if (style != nullptr && level != nullptr)
        applyCombinedLevels (styleFromValue (style->load()), level->load());
}

WobbleProcessor::StateReplacementHold::StateReplacementHold (WobbleProcessor& w) : wobble (w), lock (w.macroLock)
{
    if (wobble.replacementDepth++ == 0)
        wobble.macroFlags.fetch_or (replacingState);
}

WobbleProcessor::StateReplacementHold::~StateReplacementHold()
{
    // Requests made before or during the replacement are dropped with the flag.
    if (--wobble.replacementDepth == 0)
        wobble.macroFlags.store (0);
}

WobbleProcessor::StateReplacementHold WobbleProcessor::holdForStateReplacement() { return StateReplacementHold (*this); }

void WobbleProcessor::applyCombinedLevels (WobbleStyle style, float level)
{
    if ((macroFlags.load() & replacingState) != 0)
        return;

    using namespace WobbleProcessorIDs;
    const auto& row = styleTable[juce::jlimit (0, (int) numWobbleStyles - 1, (int) style)];
    const auto x = juce::jlimit (0.0f, 100.0f, finiteOr (level, 0.0f)) / 100.0f;

    const auto flutterDepthTarget = row.flutterDepthA * x;
    const auto flutterRateTarget = row.flutterRateA * x + 6.0f;
    const auto wowDepthTarget = row.wowDepthA * x;
    const auto wowRateTarget = row.wowRateA * x + row.wowRateB;

    writeDependent (stereo, row.stereo ? 1.0f : 0.0f);
    if (row.setsWidth)
        writeDependent (width, row.widthA * x + row.widthB);
    writeDependent (flux, row.fluxA * x + row.fluxB);
    writeDependent (syncToHost, 0.0f);
    writeDependent (flutterDepth, flutterDepthRange.convertTo0to1 (flutterDepthTarget));
    writeDependent (flutterRate, flutterRateRange.convertTo0to1 (flutterRateTarget));
    writeDependent (wowDepth, wowDepthRange.convertTo0to1 (wowDepthTarget));
    writeDependent (wowRate, wowRateRange.convertTo0to1 (wowRateTarget));
}

void WobbleProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using namespace WobbleProcessorIDs;
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("modulation", "Modulation", "|");

    auto depthRange = [] (float end, float centre)
    {
        juce::NormalisableRange<float> range { 0.0f, end, 0.001f };
        range.setSkewForCentre (centre);
        return range;
    };

    group->addChild (Layout::boolParam (bypass, "Modulation Bypass", false));
    group->addChild (std::make_unique<Utility::MetaParameter<juce::AudioParameterChoice>> (
        juce::ParameterID { choices, 1 }, "Modulation Style",
        juce::StringArray { "Turntable", "Warped LP", "Off Center", "Reel to Reel", "Worn Cassette", "Microcassette",
                            "VHS Camcorder" },
        0));
    group->addChild (std::make_unique<Utility::MetaParameter<juce::AudioParameterFloat>> (
        juce::ParameterID { combinedLevels, 1 }, "Modulation Level", juce::NormalisableRange<float> { 0.0f, 100.0f, 0.001f, 1.0f },
        50.0f));
    group->addChild (Layout::floatParam (flutterRate, "Flutter Rate", { 6.0f, 12.0f }, 6.0f));
    group->addChild (Layout::floatParam (flutterDepth, "Flutter Depth", depthRange (200.0f, 30.0f), 13.5f));
    group->addChild (Layout::choiceParam (flutterInterval, "Flutter Interval",
                                          { "1/4D", "1/4", "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D",
                                            "1/16T", "1/32", "1/32T" },
                                          3));
    group->addChild (Layout::floatParam (wowRate, "Wow Rate", { 0.01f, 2.0f }, 0.5f));
    group->addChild (Layout::floatParam (wowDepth, "Wow Depth", depthRange (800.0f, 150.0f), 28.125f));
    group->addChild (Layout::choiceParam (wowInterval, "Wow Interval",
                                          { "8/1", "6/1", "8/1T", "4/1", "3/1", "4/1T", "2/1", "3/2", "2/1T", "1/1",
                                            "3/4", "2/3", "1/2", "1/2T" },
                                          6));
    group->addChild (Layout::boolParam (syncToHost, "Modulation Sync to Host", false));
    group->addChild (Layout::floatParam (flux, "Modulation Flux", { 0.0f, 100.0f }, 0.0f));
    group->addChild (Layout::boolParam (stereo, "Wow Mono/Stereo", false));
    group->addChild (Layout::floatParam (width, "Wow Width", { 0.0f, 100.0f }, 100.0f));
    layout.add (std::move (group));
}

void WobbleProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace WobbleProcessorIDs;
    Binding::fillList (apvts, parameterList,
                       { bypass, combinedLevels, flutterRate, flutterDepth, syncToHost, flutterInterval, wowRate,
                         wowDepth, wowInterval, flux, stereo, width, choices });
    styleParameter = Binding::typed<juce::AudioParameterChoice> (apvts, choices);
    wowIntervalParameter = Binding::typed<juce::AudioParameterChoice> (apvts, wowInterval);
    flutterIntervalParameter = Binding::typed<juce::AudioParameterChoice> (apvts, flutterInterval);
    wow.intervalParameter = wowIntervalParameter;
    flutter.intervalParameter = flutterIntervalParameter;

    for (const auto& id : { bypass, flutterRate, flutterDepth, syncToHost, flutterInterval, wowRate, wowDepth,
                            wowInterval, flux, stereo, width })
        parameterChanged (id, Binding::value (apvts, id));
}

void WobbleProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace WobbleProcessorIDs;
    Binding::listen (apvts, *this,
                     { bypass, combinedLevels, flutterRate, flutterDepth, flutterInterval, syncToHost, wowRate,
                       wowDepth, wowInterval, flux, stereo, width, choices });
}
