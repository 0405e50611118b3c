#pragma once

#include <juce_core/juce_core.h>

// IDs shared by every product. Each effect's own IDs come with that effect's header.
namespace Params
{
namespace MainParamIDs
{
const juce::String mainBypass { "mainBypass" };
const juce::String linkInOutGain { "linkInOutGain" };
const juce::String mainInput { "mainInput" };
const juce::String mainOutput { "mainOutput" };
const juce::String mainLevel { "mainLevel" };
const juce::String masterOS { "masterOS" };
const juce::String OS4X { "OS4X" };
const juce::String OS8X { "OS8X" };
} // namespace MainParamIDs

namespace AgeParameterIds
{
const juce::String level { "paramAgeLevel" };
}

namespace MidSideProcessorParamIds
{
const juce::String level { "paramWidthLevel" };
}
} // namespace Params
