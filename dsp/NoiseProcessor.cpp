/*
 * Adds at most one looping noise recording to each audio block, picked by a category parameter and
 * that category's own type parameter. Construction gathers the players in one list and loads the
 * recordings. Preparation and settings then walk the whole list, while process runs only the
 * selected player. Setting changes are stored in the players' atomics and published by applyAll
 * for the audio thread to take up at its next block. bindParameters supplies the parameter
 * pointers that the selection needs; while they are null, process leaves the audio untouched.
 */
#include "dsp/NoiseProcessor.h"

#include "core/ParameterBinding.h"
#include "core/ResourceTable.h"

NoiseProcessor::NoiseProcessor()
{
    allPlayers.ensureStorageAllocated (48);
    // The list holds the addresses of players that live inside this object, so it does not own
    // them, and the sets must stay where they are while the list is in use.
    for (auto* set : { &vinylPlayers, &tapePlayers, &roomPlayers, &vhsPlayers, &gramophonePlayers, &radioPlayers,
                       &filmProjectorPlayers, &noisePlayers, &weatherPlayers })
        for (auto& player : *set)
            allPlayers.add (&player);

    loadRecordings();
}

NoiseProcessor::~NoiseProcessor()
{
    allPlayers.clear();
    parameters.clear();
}

void NoiseProcessor::loadRecordings()
{
    using namespace ResourceCatalogue;
    // One row of the table: the player is held by reference, so the loops below write to the real
    // players and not to copies.
    struct Entry
    {
        LoopingAudioPlayer& player;
        // In decibels: -18 is an amplitude ratio of about 0.126, -28 about 0.04, and 0 is a ratio
        // of 1.
        float targetLevelDb;
        const Recording& recording;
    };

    // Each recording is normalised to the level at which it sits well under a mix; brown noise is
    // taken as loud as its peaks allow.
    const Entry entries[] {
        { vinylPlayers[0], -8.0f, vinyl_crackle_1_wav },
        { vinylPlayers[1], -18.0f, vinyl_crackle_2_wav },
        { vinylPlayers[2], -28.0f, vinyl_crackle_3_wav },
        { tapePlayers[0], -28.0f, Tape_Hiss_1_wav },
        { tapePlayers[1], -22.0f, cassette_tape_1_noise_wav },
        { tapePlayers[2], -20.0f, cassette_tape_7_noise_wav },
        { vhsPlayers[0], -10.0f, VHS_Noise_wav },
        { vhsPlayers[1], -10.0f, VHS_2_wav },
        { vhsPlayers[2], -10.0f, VHS_4_wav },
        { gramophonePlayers[0], -12.0f, Gramophone1_wav },
        { gramophonePlayers[1], -12.0f, Gramophone2_wav },
        { gramophonePlayers[2], -12.0f, Gramophone3_wav },
        { radioPlayers[0], -18.0f, Radio1_wav },
        { radioPlayers[1], -18.0f, Radio2_wav },
        { radioPlayers[2], -18.0f, FM_Radio_Static_wav },
        { filmProjectorPlayers[0], -18.0f, Film_projector_1_wav },
        { filmProjectorPlayers[1], -18.0f, Film_Projector_Noise_2_wav },
        { filmProjectorPlayers[2], -18.0f, Film_projector_3_wav },
        { noisePlayers[0], -18.0f, whitenoise_wav },
        { noisePlayers[1], -18.0f, pink_noise_wav },
        { noisePlayers[2], 0.0f, Brown_Noise_wav },
        { weatherPlayers[0], -14.0f, Light_Rain_Audio_wav },
        { weatherPlayers[1], -14.0f, Heavy_Rain_Audio_wav },
        { weatherPlayers[2], -14.0f, Thunderstorm_audio_wav },
    };

    // All target levels are in place before the first load, so each load can already count on its
    // player's own level instead of the default of -18 dB.
    for (const auto& entry : entries)
        entry.player.targetLevelDb = entry.targetLevelDb;

    // A product that does not embed a recording leaves its player empty and silent.
    for (const auto& entry : entries)
    {
        // Filled in by the lookup together with the data pointer; it is used only when that
        // pointer is not null.
        int size = 0;
        if (const auto* data = ResourceTable::findRecording (entry.recording, size))
            entry.player.loadFromBinaryData (data, size);
    }
}

// Prepares every player, not just the selected one, because the selection can change at any block
// and process does no preparation of its own.
void NoiseProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* player : allPlayers)
        player->prepare (spec);
    distortion.prepare (spec);
}

// Maps a category index to its three players. The case numbers must follow the order of the
// category choices in addParameters and of the type parameters in bindParameters; moving an entry
// in one place alone would pair a category with another one's recordings or type selector. An
// index outside 0 to 7 gives null.
NoiseProcessor::PlayerSet* NoiseProcessor::setForCategory (int category)
{
    switch (category)
    {
        case 0: return &vinylPlayers;
        case 1: return &tapePlayers;
        case 2: return &vhsPlayers;
        case 3: return &gramophonePlayers;
        case 4: return &radioPlayers;
        case 5: return &filmProjectorPlayers;
        case 6: return &noisePlayers;
        case 7: return &weatherPlayers;
        default: return nullptr;
    }
}

// Resolves the two-step choice into a player, or null when there is nothing to play. For example,
// category 3 with type 1 reads the fourth type parameter and returns gramophonePlayers[1].
LoopingAudioPlayer* NoiseProcessor::selectedPlayer()
{
    if (categoryParameter == nullptr)
        return nullptr;

    const auto category = categoryParameter->getIndex();
    // Checked before the index is used on typeParameters, which has no bounds check of its own.
    if (category < 0 || category >= numCategories)
        return nullptr;

    const auto* typeParameter = typeParameters[(size_t) category];
    if (typeParameter == nullptr)
        return nullptr;

    // Clamped so that the index stays within the three recordings of a set.
    const auto type = juce::jlimit (0, 2, typeParameter->getIndex());
    auto* set = setForCategory (category);
    return set != nullptr ? &(*set)[(size_t) type] : nullptr;
}

void NoiseProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Returning here leaves the block as it came in and does not advance the selected loop, which
    // resumes from the same position once bypass is lifted.
    if (bypassed.load())
        return;

    // The selection is read afresh each block; the newly chosen player carries on from its own
    // position, the previous one stays where it stopped.
    if (auto* player = selectedPlayer(); player != nullptr && player->isActive())
        player->process (context);
}

void NoiseProcessor::reset() {}

// Takes a pointer to one of the players' atomic settings, so level, age, duck and follow share a
// single loop. Players that are not selected get the value too, and so are up to date when the
// selection turns to them.
void NoiseProcessor::setEveryPlayer (std::atomic<float> LoopingAudioPlayer::*setting, float value)
{
    for (auto* player : allPlayers)
    {
        (player->*setting) = value;
        // Must follow the store: applyAll publishes targets from the settings, so calling it first
        // would publish the old value.
        player->applyAll();
    }
}

// Takes values in the parameter's own range, such as 22 for a level on the 0 to 100 scale, and
// passes them on unscaled. The category and type choices have no branch here because
// selectedPlayer reads them directly at each block.
void NoiseProcessor::parameterChanged (const juce::String& id, float v)
{
    // Any value not approximately zero counts as on, so 1 bypasses the noise and 0 lets it
    // through.
    if (id == NoiseIDs::bypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == NoiseIDs::level)
        setEveryPlayer (&LoopingAudioPlayer::level, v);
    else if (id == NoiseIDs::age)
        setEveryPlayer (&LoopingAudioPlayer::age, v);
    else if (id == NoiseIDs::duck)
        setEveryPlayer (&LoopingAudioPlayer::duck, v);
    else if (id == NoiseIDs::follow)
        setEveryPlayer (&LoopingAudioPlayer::follow, v);
}

void NoiseProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using namespace NoiseIDs;
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("noise", "Noise", "|");
    group->addChild (Layout::boolParam (bypass, "Noise Bypass", false));
    // The position in this list is the index that setForCategory switches on: vinyl is 0 and
    // weather is 7.
    group->addChild (Layout::choiceParam (choices, "Noise Type",
                                          { Choices::vinyl, Choices::tape, Choices::vhs, Choices::gramophone,
                                            Choices::radio, Choices::filmProjector, Choices::whitePinkNoise,
                                            Choices::weatherNoise },
                                          0));
    // The default is the third entry, unlike the other type choices, which start at their first.
    // With the category default of 0, a fresh instance therefore selects vinylPlayers[2], whose
    // target level is -28 dB.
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
    // The four settings share the 0 to 100 range; only the level starts above zero, so age, follow
    // and duck have to be turned up by the user.
    group->addChild (Layout::plainFloat (level, "Noise Level", 0.0f, 100.0f, 22.0f));
    group->addChild (Layout::plainFloat (age, "Age Level", 0.0f, 100.0f, 0.0f));
    group->addChild (Layout::plainFloat (follow, "Noise Follow", 0.0f, 100.0f, 0.0f));
    group->addChild (Layout::plainFloat (duck, "Noise Duck", 0.0f, 100.0f, 0.0f));
    layout.add (std::move (group));
}

// Looks up the parameters and brings the players in line with their current values. The layout
// from addParameters must already be in the tree, since the lookups go by the same ids.
void NoiseProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace NoiseIDs;
    Binding::fillList (apvts, parameters,
                       { bypass, choices, Choices::vinylChoices, Choices::tapeChoices, Choices::vhsChoices,
                         Choices::gramophoneChoices, Choices::radioChoices, Choices::filmProjectorChoices,
                         Choices::whitePinkNoiseChoices, Choices::weatherChoices, level, age, follow, duck });
    categoryParameter = Binding::typed<juce::AudioParameterChoice> (apvts, choices);

    size_t index = 0;
    // Same order as the category choices, because selectedPlayer uses the category index directly
    // as the index into typeParameters: the third id, vhsChoices, lands at index 2, which is the
    // VHS category.
    for (const auto& id : { Choices::vinylChoices, Choices::tapeChoices, Choices::vhsChoices, Choices::gramophoneChoices,
                            Choices::radioChoices, Choices::filmProjectorChoices, Choices::whitePinkNoiseChoices,
                            Choices::weatherChoices })
        typeParameters[index++] = Binding::typed<juce::AudioParameterChoice> (apvts, id);

    // A listener hears only of later changes, so the present values are pushed to each player once
    // here; otherwise the players would keep their initial zeros until a control moved.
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

    // The master level is not the noise's own: the main plug-in hands it to every player, and a
    // product without one leaves the players at full level.
    parameterChanged (bypass, Binding::value (apvts, bypass));
}

// Subscribes this object to the same ids that bindParameters collects; their changes arrive in
// parameterChanged. A new setting needs its id in both lists and a branch there to reach the
// players.
void NoiseProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace NoiseIDs;
    Binding::listen (apvts, *this,
                     { bypass, choices, Choices::vinylChoices, Choices::tapeChoices, Choices::vhsChoices,
                       Choices::gramophoneChoices, Choices::radioChoices, Choices::filmProjectorChoices,
                       Choices::whitePinkNoiseChoices, Choices::weatherChoices, level, age, follow, duck });
}
