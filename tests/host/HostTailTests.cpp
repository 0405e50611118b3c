// How long each product tells its host that its output outlasts its input, and that a host which
// stops calling a plug-in once that tail has run out loses nothing heard. CTest runs these once
// per product (Host.<product>); each product's settings and the tails they give are below.
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double endless = std::numeric_limits<double>::infinity();

juce::String productName() { return juce::SystemStats::getEnvironmentVariable ("QUILLMOOR_EXPECT_NAME", {}); }

using HostSupport::PlayingHead;

struct Setting
{
    const char* parameter;
    const char* text;
};

struct TailCase
{
    const char* label;
    std::vector<Setting> settings;
    // The reported tail lies in [shortest, longest] seconds.
    double shortest, longest;
    // False where the settings silence the product (a tape stopped for good).
    bool rendered = true;
};

// The reverb's late tail is reported until it has fallen 90 dB, 1.5 times its decay time; the
// recorded space (at most 100 ms) and one pass round the network (1.5 room sizes) come on top.
TailCase reverbCase (const char* label, std::vector<Setting> settings, double decaySeconds)
{
    return { label, std::move (settings), 1.5 * decaySeconds, 1.5 * decaySeconds + 0.25 };
}

// The product's settings and the tail each gives, at 120 BPM and 48 kHz. Bool parameters take
// "1" and "0"; choices take their names.
std::vector<TailCase> casesFor (const juce::String& product)
{
    if (product == "ZUV Quillmoor Reverb Module")
        return { { "switched off", { { "Reverb Bypass", "1" } }, 0.0, 0.0 },
                 { "mixed out", { { "Reverb Level", "0" } }, 0.0, 0.0 },
                 // Spring, decay 50 %: 2.1 s + half of its 4.7 s range.
                 reverbCase ("defaults", {}, 4.45),
                 reverbCase ("Spring at its longest", { { "Reverb Type", "Spring" }, { "Reverb Decay", "100" } }, 6.8),
                 reverbCase ("Room at its longest", { { "Reverb Type", "Room" }, { "Reverb Decay", "100" } }, 1.5),
                 reverbCase ("Hall at its longest", { { "Reverb Type", "Hall" }, { "Reverb Decay", "100" } }, 4.8),
                 reverbCase ("Chamber at its longest", { { "Reverb Type", "Chamber" }, { "Reverb Decay", "100" } }, 3.7),
                 reverbCase ("Plate at its longest", { { "Reverb Type", "Plate" }, { "Reverb Decay", "100" } }, 6.2),
                 reverbCase ("Room at its shortest", { { "Reverb Type", "Room" }, { "Reverb Decay", "0" } }, 0.5) };

    if (product == "ZUV Quillmoor Vivuzeri Module")
    {
        // A 1/2 segment lasts one second at 120 BPM, a 4/1 eight; each jump is crossfaded over 20 ms.
        const Setting wet { "Vivuzeri Mix", "1" };
        return { { "defaults (mixed out)", {}, 0.0, 0.0 },
                 { "switched off", { wet, { "Vivuzeri Bypass", "1" } }, 0.0, 0.0 },
                 { "half speed backwards", { wet }, 1.52, 1.52 },
                 { "half speed forwards", { wet, { "Vivuzeri Reverse", "0" } }, 0.52, 0.52 },
                 { "double speed forwards", { wet, { "Vivuzeri Reverse", "0" }, { "Vivuzeri Speed", "2x" } }, 2.02, 2.02 },
                 { "normal speed forwards", { wet, { "Vivuzeri Reverse", "0" }, { "Vivuzeri Speed", "1x" } }, 0.0, 0.0 },
                 { "normal speed backwards over 4/1",
                   { wet, { "Vivuzeri Speed", "1x" }, { "Vivuzeri Interval", "4/1" } },
                   16.02,
                   16.02 } };
    }

    if (product == "ZUV Quillmoor Noise Module")
        return { { "defaults (noise on)", {}, endless, endless },
                 { "noise off", { { "Noise Bypass", "1" } }, 0.0, 0.0 } };

    if (product == "ZUV Quillmoor Modulation Module")
        // Each sweep reaches twice its depth in samples: 2 × (13.5 + 28.125) at the defaults.
        return { { "switched off", { { "Modulation Bypass", "1" } }, 0.0, 0.0 },
                 { "defaults", {}, 83.25 / rate, 83.25 / rate },
                 { "deepest", { { "Flutter Depth", "200" }, { "Wow Depth", "800" } }, 2000.0 / rate, 2000.0 / rate } };

    if (product == "ZUV Quillmoor")
    {
        // The master level (0.7 by default) scales the depths, the decay and the mixes. The age
        // stage's rumble lets go of its swell over 10.36 time constants of 300 / 2 pi ms: 0.495 s.
        // The saturation's and the resampling's crossovers ring for 0.25 s each.
        const Setting noNoise { "Noise Bypass", "1" }, reverbOn { "Reverb Bypass", "0" }, fullLevel { "Master Level", "1" };
        const auto wobble = 83.25 / rate, age = 0.4947, crossovers = 0.5;
        const auto frame = wobble + age + crossovers;
        return { { "defaults (noise on)", {}, endless, endless },
                 { "master bypass", { { "Master Bypass", "1" } }, 0.0, 0.0 },
                 { "noise off", { noNoise }, 0.7 * wobble + age + crossovers, 0.7 * wobble + age + crossovers + 0.001 },
                 { "noise, age, saturation and resampling off: the modulation",
                   { noNoise, { "Master Age", "0" }, { "Saturation Bypass", "1" }, { "Crumble Bypass", "1" } },
                   0.7 * wobble,
                   0.7 * wobble },
                 { "reverb on, Spring at its longest",
                   { noNoise, reverbOn, fullLevel, { "Reverb Decay", "100" } },
                   10.2 + frame,
                   10.45 + frame },
                 { "tape stop on", { noNoise, fullLevel, { "Tapestop Stop", "1" } }, 0.8 + frame, 0.8 + frame + 0.001, false },
                 { "half time on",
                   { noNoise, fullLevel, { "Vivuzeri Bypass", "0" }, { "Vivuzeri Mix", "1" } },
                   1.52 + frame,
                   1.52 + frame + 0.001 } };
    }

    if (product == "ZUV Quillmoor Saturation Module")
        return { { "defaults: the crossover", {}, 0.25, 0.25 }, { "switched off", { { "Saturation Bypass", "1" } }, 0.0, 0.0 } };

    if (product == "ZUV Quillmoor Crumble Module")
        return { { "defaults: the crossover", {}, 0.25, 0.25 }, { "switched off", { { "Crumble Bypass", "1" } }, 0.0, 0.0 } };

    return {};
}

std::unique_ptr<juce::AudioPluginInstance> preparedPlugin (PlayingHead& head)
{
    auto plugin = HostSupport::loadPlugin (rate, blockSize);
    if (plugin != nullptr)
    {
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (rate, blockSize);
    }
    return plugin;
}

// A hosted plug-in hears of parameter changes with its next block.
void apply (juce::AudioPluginInstance& plugin, const std::vector<Setting>& settings)
{
    for (const auto& setting : settings)
    {
        auto* parameter = HostSupport::findByName (plugin, setting.parameter);
        ASSERT_NE (parameter, nullptr) << setting.parameter;
        parameter->setValueNotifyingHost (parameter->getValueForText (setting.text));
    }
    juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < 4; ++i)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    }
}

// The tail a freshly loaded plug-in reports once the case's settings have reached it; NaN when
// it does not load.
double reportedTail (const TailCase& c)
{
    PlayingHead head;
    auto plugin = preparedPlugin (head);
    if (plugin == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    apply (*plugin, c.settings);
    const auto tail = plugin->getTailLengthSeconds();
    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
    return tail;
}

float peakOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, start, length));
    return peak;
}
} // namespace

TEST (HostedProduct, ReportsTheTailOfItsSettings)
{
    const auto product = productName();
    if (product.isEmpty())
        GTEST_SKIP() << "run through CTest's Host.<product> tests, which name the product";

    for (const auto& c : casesFor (product))
    {
        SCOPED_TRACE (c.label);
        const auto tail = reportedTail (c);
        ASSERT_FALSE (std::isnan (tail)) << "the plug-in did not load";
        if (std::isinf (c.shortest))
        {
            EXPECT_TRUE (std::isinf (tail)) << tail;
        }
        else
        {
            // The wrapper hands the host whole samples.
            EXPECT_GE (tail, c.shortest - 1.0 / rate);
            EXPECT_LE (tail, c.longest + 1.0 / rate);
        }
    }
}

namespace
{
// Renders a region of loud noise through freshly prepared settings, then silence for tailSeconds
// and two seconds more; silent throughout when `region` is false.
struct Render
{
    juce::AudioBuffer<float> output;
    int regionEnd = 0, cutAt = 0;
};

Render render (const TailCase& c, double regionSeconds, double tailSeconds, bool region)
{
    PlayingHead head;
    auto plugin = preparedPlugin (head);
    if (plugin == nullptr)
        return {};
    apply (*plugin, c.settings);

    const auto regionBlocks = (int) std::ceil (regionSeconds * rate / blockSize);
    const auto tailBlocks = (int) std::ceil (tailSeconds * rate / blockSize);
    const auto totalBlocks = regionBlocks + tailBlocks + (int) (2.0 * rate) / blockSize;
    const auto channels = plugin->getTotalNumOutputChannels();
    Render result { juce::AudioBuffer<float> (channels, totalBlocks * blockSize), regionBlocks * blockSize,
                    (regionBlocks + tailBlocks) * blockSize };
    juce::Random random (11);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (channels, blockSize);
    for (int block = 0; block < totalBlocks; ++block)
    {
        buffer.clear();
        if (region && block < regionBlocks)
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 1.6f);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < channels; ++ch)
            result.output.copyFrom (ch, block * blockSize, buffer, ch, 0, blockSize);
    }
    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
    return result;
}
} // namespace

// A host that renders a region, then keeps calling the plug-in with silence for as long as it
// reports and no longer (as hosts that stop silent plug-ins do), keeps every part of the sound
// that is heard: what the plug-in would still give after that is 90 dB below the region's end,
// or no more than the floor it gives when it hears nothing at all (the saturation's dither, say).
TEST (HostedProduct, ItsSoundEndsWithinTheTailItReports)
{
    const auto product = productName();
    if (product.isEmpty())
        GTEST_SKIP() << "run through CTest's Host.<product> tests, which name the product";

    for (const auto& c : casesFor (product))
    {
        if (std::isinf (c.shortest) || c.longest <= 0.0 || ! c.rendered)
            continue;
        SCOPED_TRACE (c.label);
        const auto tail = reportedTail (c);
        ASSERT_TRUE (std::isfinite (tail));

        // The region outlasts the longest segment a half-time setting replays.
        const auto regionSeconds = juce::jmax (2.0, c.longest);
        const auto played = render (c, regionSeconds, tail, true);
        const auto quiet = render (c, regionSeconds, tail, false);
        const auto afterCut = played.output.getNumSamples() - played.cutAt;
        ASSERT_GT (afterCut, 0);

        const auto reference = peakOf (played.output, played.regionEnd - blockSize * 4, blockSize * 4);
        ASSERT_GT (reference, 0.0f);
        const auto cut = peakOf (played.output, played.cutAt, afterCut);
        const auto floor = peakOf (quiet.output, played.cutAt, afterCut);
        EXPECT_TRUE (cut < reference * juce::Decibels::decibelsToGain (-90.0f) || cut <= 2.0f * floor)
            << "what a host that stops at the tail of " << tail << " s would cut: "
            << juce::Decibels::gainToDecibels (cut / reference, -300.0f) << " dB, the floor "
            << juce::Decibels::gainToDecibels (floor / reference, -300.0f) << " dB";

        // And the tail is no empty promise: the first part of it still carries the sound.
        const auto heard = peakOf (played.output, played.regionEnd, juce::jmax (blockSize, (played.cutAt - played.regionEnd) / 4));
        EXPECT_GT (juce::Decibels::gainToDecibels (heard / reference, -300.0f), -60.0) << "the tail's first quarter";
    }
}
