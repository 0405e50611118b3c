#pragma once

#include <juce_core/juce_core.h>

#include <set>

// How often threads of this process went to sleep and were woken: each voluntary context
// switch is one wake-up of a thread that waited (for a timer, a message, a descriptor).
namespace ThreadWakeUps
{
inline long of (const std::set<int>& threads)
{
    long switches = 0;
    for (auto thread : threads)
    {
        juce::StringArray lines;
        juce::File ("/proc/self/task/" + juce::String (thread) + "/status").readLines (lines);
        for (const auto& line : lines)
            if (line.startsWith ("voluntary_ctxt_switches:"))
                switches += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    }
    return switches;
}

// The threads of this process with that name, such as the framework's "JUCE Timer".
inline std::set<int> named (const juce::String& name)
{
    std::set<int> threads;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                            juce::File::findDirectories))
        if (entry.getFile().getChildFile ("comm").loadFileAsString().trim() == name)
            threads.insert (entry.getFile().getFileName().getIntValue());
    return threads;
}
} // namespace ThreadWakeUps
