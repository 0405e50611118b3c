// Parameters set through the VST3 interface must reach the effect they name: each case moves
// one or two parameters of the built bundle and expects the level or the stereo image of the
// rendered noise to move the way that effect moves it.
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostSupport.h"

#include <gtest/gtest.h>

namespace
{
void setByName (juce::AudioProcessor& plugin, const juce::String& name, float normalised)
{
    if (auto* parameter = HostSupport::findByName (plugin, name))
        parameter->setValueNotifyingHost (normalised);
    else
        FAIL() << "no parameter named " << name;
}

struct Measured
{
    float levelDb;     // RMS of both channels together
    float sideToMidDb; // how wide the image is
};

// Renders one second of fixed, decorrelated stereo noise and measures its last half.
Measured render (const std::vector<std::pair<const char*, float>>& settings)
{
    auto plugin = HostSupport::loadPlugin();
    EXPECT_NE (plugin, nullptr);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (48000.0, 512);
    // The age stage's random gain and jitter would blur small differences.
    setByName (*plugin, "Master Age", 0.0f);
    for (const auto& [name, value] : settings)
        setByName (*plugin, name, value);

    juce::Random random (77);
    juce::MidiBuffer midi;
    double sum = 0.0, mid = 0.0, side = 0.0;
    for (int block = 0; block < 94; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 0.5f);
        plugin->processBlock (buffer, midi);
        if (block < 47)
            continue;
        for (int i = 0; i < 512; ++i)
        {
            const double l = buffer.getSample (0, i), r = buffer.getSample (1, i);
            sum += l * l + r * r;
            mid += 0.25 * (l + r) * (l + r);
            side += 0.25 * (l - r) * (l - r);
        }
    }
    plugin->releaseResources();
    auto toDb = [] (double power) { return (float) (10.0 * std::log10 (power + 1.0e-20)); };
    return { toDb (sum), toDb (side) - toDb (mid) };
}
} // namespace

TEST (HostedParameters, EachReachesTheEffectItNames)
{
    const auto baseline = render ({});

    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
        float minLevelChangeDb, maxLevelChangeDb; // the level change must fall in this range
        float maxSideToMidDb;                     // the image must be at most this wide
    } cases[] {
        { "output gain down", { { "Master Output", 0.25f } }, -12.5f, -11.5f, 100.0f },
        { "input gain up", { { "Master Input", 0.75f } }, 10.0f, 13.0f, 100.0f },
        { "width folded to mono", { { "Master Width", 0.0f } }, -6.0f, 0.0f, -40.0f },
        { "EQ high cut low down", { { "EQ High Cut", 0.2f } }, -100.0f, -6.0f, 100.0f },
        { "EQ high shelf boosted", { { "EQ High Gain", 1.0f } }, 3.0f, 30.0f, 100.0f },
        // 24 dB more input, held back by the compressor's gain-reduction limit.
        { "compressor limiting", { { "Compressor Level", 1.0f }, { "Master Input", 1.0f } }, 3.0f, 20.0f, 100.0f },
        { "crumble crushed", { { "Crumble Crush", 1.0f }, { "Crumble Degrade", 0.0f } }, -100.0f, -1.5f, 100.0f },
        { "reverb switched on", { { "Reverb Bypass", 0.0f }, { "Reverb Level", 1.0f } }, 1.0f, 20.0f, 100.0f },
        { "manual dropout", { { "Dropout Level", 1.0f }, { "Manual Dropout", 1.0f } }, -200.0f, -10.0f, 100.0f },
        { "tape stopped while the host is stopped", { { "Tapestop Stop", 1.0f } }, -300.0f, -60.0f, 100.0f },
    };

    for (const auto& c : cases)
    {
        const auto measured = render (c.settings);
        const auto change = measured.levelDb - baseline.levelDb;
        EXPECT_GE (change, c.minLevelChangeDb) << c.what;
        EXPECT_LE (change, c.maxLevelChangeDb) << c.what;
        EXPECT_LE (measured.sideToMidDb, c.maxSideToMidDb) << c.what;
    }
}
