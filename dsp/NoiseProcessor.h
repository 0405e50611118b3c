#pragma once

#include "dsp/Distortion.h"
#include "dsp/LoopingAudioPlayer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

namespace NoiseIDs
{
const juce::String level { "tab1_level" };
const juce::String age { "tab1_age" };
const juce::String tone { "tab1_tone" };
const juce::String choices { "paramTab1Choices" };
const juce::String bypass { "noiseBypassParam" };
const juce::String follow { "tab1_follow" };
const juce::String duck { "tab1_duck" };
const juce::String duckSidechain { "paramDuckSidechain" };
const juce::String duckSyncToBpm { "paramDuckSyncToBpm" };

namespace Choices
{
const juce::String vinyl { "Vinyl" };
const juce::String vinylChoices { "Vinyl Type" };
const juce::String tape { "Tape" };
const juce::String tapeChoices { "Tape Type" };
const juce::String vhs { "VHS" };
const juce::String vhsChoices { "VHS Type" };
const juce::String gramophone { "Gramophone" };
const juce::String gramophoneChoices { "Gramophone Type" };
const juce::String radio { "Radio" };
const juce::String radioChoices { "Radio Type" };
const juce::String filmProjector { "Film Projector" };
const juce::String filmProjectorChoices { "Film Projector Type" };
const juce::String whitePinkNoise { "Noises" };
const juce::String whitePinkNoiseChoices { "Noise Type" };
const juce::String ambientNoise { "Ambient Noise" };
const juce::String ambientChoices { "Ambient Noise Type" };
const juce::String weatherNoise { "Weather" };
const juce::String weatherChoices { "Weather Type" };
} // namespace Choices

namespace VinylChoices
{
const juce::String vinyl { "Vinyl 1" };
const juce::String vinyl2 { "Vinyl 2" };
const juce::String vinyl3 { "Vinyl 3" };
} // namespace VinylChoices

namespace TapeChoices
{
const juce::String tape { "Tape 1" };
const juce::String tape2 { "Tape 2" };
const juce::String tape3 { "Tape 3" };
} // namespace TapeChoices

namespace VHSChoices
{
const juce::String vhs { "VHS 1" };
const juce::String vhs2 { "VHS 2" };
const juce::String vhs3 { "VHS 3" };
} // namespace VHSChoices

namespace GramophoneChoices
{
const juce::String gramophone { "Gramophone 1" };
const juce::String gramophone2 { "Gramophone 2" };
const juce::String gramophone3 { "Gramophone 3" };
} // namespace GramophoneChoices

namespace RadioChoices
{
const juce::String amRadio { "AM Radio" };
const juce::String fmRadio { "FM Radio" };
const juce::String radio3 { "Radio 3" };
} // namespace RadioChoices

namespace FilmProjectorChoices
{
const juce::String filmProjector { "Film Projector 1" };
const juce::String filmProjector2 { "Film Projector 2" };
const juce::String filmProjector3 { "Film Projector 3" };
} // namespace FilmProjectorChoices

namespace WhiteNoiseChoices
{
const juce::String whiteNoise { "White Noise" };
const juce::String pinkNoise { "Pink Noise" };
const juce::String whiteNoise3 { "Brown Noise" };
} // namespace WhiteNoiseChoices

namespace RoomNoiseChoices
{
const juce::String roomNoise { "Room Noise 1" };
const juce::String roomNoise2 { "Room Noise 2" };
const juce::String roomNoise3 { "Room Noise 3" };
} // namespace RoomNoiseChoices

namespace WeatherChoices
{
const juce::String weather { "Light Rain" };
const juce::String weather2 { "Heavy Rain" };
const juce::String weather3 { "Thunderstorm" };
} // namespace WeatherChoices
} // namespace NoiseIDs

// The noise slot: lays the loop of the selected recording over the block while the host plays.
// Eight categories of three recordings each; the room-noise set is kept in step but never chosen.
class NoiseProcessor : public juce::dsp::ProcessorBase,
                       public juce::AudioProcessorValueTreeState::Listener
{
public:
    using PlayerSet = std::array<LoopingAudioPlayer, 3>;

    static constexpr int numCategories = 8;

    NoiseProcessor();
    void setRandomSeed (juce::int64 seed) noexcept
    {
        distortion.setRandomSeed (RandomSeed::derive (seed, 0));
        for (int i = 0; i < allPlayers.size(); ++i)
            allPlayers[i]->setRandomSeed (RandomSeed::derive (seed, i + 1));
    }
    ~NoiseProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    // The recordings play whatever the input while the host's transport runs, so no silence at
    // the input ever ends what a switched-on noise adds: its tail is endless. Any thread.
    double tailSeconds (double) const noexcept
    {
        return bypassed.load (std::memory_order_relaxed) ? 0.0 : std::numeric_limits<double>::infinity();
    }

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // The player that the category and type parameters select now, or null when the selection
    // cannot be read.
    LoopingAudioPlayer* selectedPlayer();
    // The set that a category index plays from (room noise has no category), or null.
    PlayerSet* setForCategory (int category);

    PlayerSet vinylPlayers, tapePlayers, roomPlayers, vhsPlayers, gramophonePlayers, radioPlayers,
        filmProjectorPlayers, noisePlayers, weatherPlayers;
    Distortion distortion;
    juce::Array<LoopingAudioPlayer*> allPlayers;

    juce::Array<juce::RangedAudioParameter*> parameters;
    juce::AudioParameterChoice* categoryParameter = nullptr;
    std::array<juce::AudioParameterChoice*, numCategories> typeParameters {};
    std::atomic<bool> bypassed { false };
    std::atomic<int> reportedLatency { 0 };

private:
    void loadRecordings();
    void setEveryPlayer (std::atomic<float> LoopingAudioPlayer::*setting, float value);

    JUCE_DECLARE_NON_COPYABLE (NoiseProcessor)
};
