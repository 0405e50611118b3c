#include "dsp/NoiseProcessor.h"

#include "core/ParameterBinding.h"
#include "core/ParameterIDs.h"

NoiseProcessor::NoiseProcessor()
{
    allPlayers.ensureStorageAllocated (48);
    for (auto* set : { &vinylPlayers, &tapePlayers, &roomPlayers, &vhsPlayers, &gramophonePlayers, &radioPlayers,
                       &filmProjectorPlayers, &noisePlayers, &weatherPlayers })
        for (auto& player : *set)
            allPlayers.add (&player);
}

NoiseProcessor::~NoiseProcessor()
{
    allPlayers.clear();
    parameters.clear();
}

void NoiseProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* player : allPlayers)
        player->prepare (spec);
    distortion.prepare (spec);
}

void NoiseProcessor::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void NoiseProcessor::reset() {}

void NoiseProcessor::parameterChanged (const juce::String& id, float v)
{
    if (id == NoiseIDs::bypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
}

void NoiseProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using namespace NoiseIDs;
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("noise", "Noise", "|");
    group->addChild (Layout::boolParam (bypass, "Noise Bypass", false));
    group->addChild (Layout::choiceParam (choices, "Noise Type",
                                          { Choices::vinyl, Choices::tape, Choices::vhs, Choices::gramophone,
                                            Choices::radio, Choices::filmProjector, Choices::whitePinkNoise,
                                            Choices::weatherNoise },
                                          0));
    group->addChild (Layout::choiceParam (Choices::vinylChoices, "Vinyl Type",
                                          { VinylChoices::vinyl, VinylChoices::vinyl2, VinylChoices::vinyl3 }, 2));
    group->addChild (Layout::choiceParam (Choices::tapeChoices, "Tape Type",
                                          { TapeChoices::tape, TapeChoices::tape2, TapeChoices::tape3 }, 0));
    group->addChild (Layout::choiceParam (Choices::vhsChoices, "VHS Type",
                                          { VHSChoices::vhs, VHSChoices::vhs2, VHSChoices::vhs3 }, 0));
    group->addChild (Layout::choiceParam (Choices::gramophoneChoices, "Gramophone Type",
                                          { GramophoneChoices::gramophone, GramophoneChoices::gramophone2,
                                            GramophoneChoices::gramophone3 },
                                          0));
    group->addChild (Layout::choiceParam (Choices::radioChoices, "Radio Type",
                                          { RadioChoices::amRadio, RadioChoices::fmRadio, RadioChoices::radio3 }, 0));
    group->addChild (Layout::choiceParam (Choices::filmProjectorChoices, "Film Projector Type",
                                          { FilmProjectorChoices::filmProjector, FilmProjectorChoices::filmProjector2,
                                            FilmProjectorChoices::filmProjector3 },
                                          0));
    group->addChild (Layout::choiceParam (Choices::whitePinkNoiseChoices, "Noise Type",
                                          { WhiteNoiseChoices::whiteNoise, WhiteNoiseChoices::pinkNoise,
                                            WhiteNoiseChoices::whiteNoise3 },
                                          0));
    group->addChild (Layout::choiceParam (Choices::weatherChoices, "Weather Type",
                                          { WeatherChoices::weather, WeatherChoices::weather2, WeatherChoices::weather3 }, 0));
    group->addChild (Layout::plainFloat (level, "Noise Level", 0.0f, 100.0f, 22.0f));
    group->addChild (Layout::plainFloat (age, "Age Level", 0.0f, 100.0f, 0.0f));
    group->addChild (Layout::plainFloat (follow, "Noise Follow", 0.0f, 100.0f, 0.0f));
    group->addChild (Layout::plainFloat (duck, "Noise Duck", 0.0f, 100.0f, 0.0f));
    layout.add (std::move (group));
}

void NoiseProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace NoiseIDs;
    Binding::fillList (apvts, parameters,
                       { bypass, choices, Choices::vinylChoices, Choices::tapeChoices, Choices::vhsChoices,
                         Choices::gramophoneChoices, Choices::radioChoices, Choices::filmProjectorChoices,
                         Choices::whitePinkNoiseChoices, Choices::weatherChoices, level, age, follow, duck });
    categoryParameter = Binding::typed<juce::AudioParameterChoice> (apvts, choices);

    size_t index = 0;
    for (const auto& id : { Choices::vinylChoices, Choices::tapeChoices, Choices::vhsChoices, Choices::gramophoneChoices,
                            Choices::radioChoices, Choices::filmProjectorChoices, Choices::whitePinkNoiseChoices,
                            Choices::weatherChoices })
        typeParameters[index++] = Binding::typed<juce::AudioParameterChoice> (apvts, id);

    for (auto* player : allPlayers)
    {
        player->level = Binding::value (apvts, level);
        player->applyAll();
        player->age = Binding::value (apvts, age);
        player->applyAll();
        player->follow = Binding::value (apvts, follow);
        player->applyAll();
        player->duck = Binding::value (apvts, duck);
        player->applyAll();
    }

    parameterChanged (bypass, Binding::value (apvts, bypass));

    const auto mainLevel = Binding::value (apvts, Params::MainParamIDs::mainLevel);
    for (auto* player : allPlayers)
    {
        player->masterLevel = mainLevel;
        player->applyAll();
    }
}

void NoiseProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace NoiseIDs;
    Binding::listen (apvts, *this,
                     { bypass, choices, Choices::vinylChoices, Choices::tapeChoices, Choices::vhsChoices,
                       Choices::gramophoneChoices, Choices::radioChoices, Choices::filmProjectorChoices,
                       Choices::whitePinkNoiseChoices, Choices::weatherChoices, level, age, follow, duck });
}
