/*
 * Looks up parameters by ID for the processor and its stages, registers their listeners and builds
 * parameters with shared settings. A lookup that fails goes through one function, which records
 * the ID in a process-wide list and asserts; the other lookups call it for that effect. The master
 * level is the exception: its absence is allowed and leaves no record.
 */
#include "core/ParameterBinding.h"

#include "core/ParameterIDs.h"

namespace Binding
{
namespace
{
    juce::SpinLock missingLock;
    // One pointer per thread, so a recorder sees nothing of a processor that is built on another
    // thread at the same time.
    thread_local Recorder* activeRecorder = nullptr;
    // A function-local static is built on first use, so a lookup made during static initialisation
    // still finds it. Callers must hold missingLock.
    juce::StringArray& missingList()
    {
        static juce::StringArray list;
        return list;
    }
} // namespace

juce::RangedAudioParameter* parameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* found = apvts.getParameter (id);
    if (found == nullptr)
    {
        const juce::SpinLock::ScopedLockType lock (missingLock);
        missingList().addIfNotAlreadyThere (id);
    }
    jassert (found != nullptr);
    return found;
}

float value (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    if (auto* raw = apvts.getRawParameterValue (id))
        return raw->load();

    parameter (apvts, id); // records the missing ID
    return 0.0f;
}

bool hasMasterLevel (juce::AudioProcessorValueTreeState& apvts)
{
    return apvts.getRawParameterValue (Params::MainParamIDs::mainLevel) != nullptr;
}

float masterLevel (juce::AudioProcessorValueTreeState& apvts)
{
    if (auto* raw = apvts.getRawParameterValue (Params::MainParamIDs::mainLevel))
        return raw->load();
    return 1.0f;
}

// A missing ID adds a null pointer, so the list keeps one entry per ID, in the given order.
void fillList (juce::AudioProcessorValueTreeState& apvts,
               juce::Array<juce::RangedAudioParameter*>& list,
               std::initializer_list<juce::String> ids)
{
    list.clearQuick();
    list.ensureStorageAllocated ((int) ids.size());
    for (const auto& id : ids)
        list.add (parameter (apvts, id));
}

void listen (juce::AudioProcessorValueTreeState& apvts,
             juce::AudioProcessorValueTreeState::Listener& listener,
             std::initializer_list<juce::String> ids)
{
    for (const auto& id : ids)
    {
        // Called for its check alone: JUCE ignores a listener for an unknown ID, which would
        // otherwise go unnoticed.
        parameter (apvts, id);
        apvts.addParameterListener (id, &listener);
        if (activeRecorder != nullptr)
            activeRecorder->registrations.emplace_back (&listener, id);
    }
}

Recorder::Recorder() { activeRecorder = this; }
// Clears the pointer rather than bringing back an earlier recorder, so two must not be nested on
// one thread.
Recorder::~Recorder() { activeRecorder = nullptr; }

juce::StringArray missingIds()
{
    const juce::SpinLock::ScopedLockType lock (missingLock);
    return missingList();
}
} // namespace Binding

namespace Layout
{
// The middle comes out as 20 + 19980 * 0.5^(1 / 0.19885139), about 20 + 612 Hz. The interval of 0
// means that values do not snap.
juce::NormalisableRange<float> frequencyRange()
{
    // Skew chosen so that 632 Hz sits at the middle of the control's travel.
    return { 20.0f, 20000.0f, 0.0f, 0.19885139f };
}

std::unique_ptr<juce::AudioParameterFloat> floatParam (const juce::String& id, const juce::String& name,
                                                        juce::NormalisableRange<float> range, float defaultValue,
                                                        const juce::String& label)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes().withLabel (label));
}

// Linear, in steps of 0.01: 0.123 becomes 0.12.
std::unique_ptr<juce::AudioParameterFloat> plainFloat (const juce::String& id, const juce::String& name,
                                                        float start, float end, float defaultValue)
{
    return floatParam (id, name, { start, end, 0.01f, 1.0f }, defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> boolParam (const juce::String& id, const juce::String& name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue);
}

std::unique_ptr<juce::AudioParameterChoice> choiceParam (const juce::String& id, const juce::String& name,
                                                          const juce::StringArray& items, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, items, defaultIndex);
}
} // namespace Layout
