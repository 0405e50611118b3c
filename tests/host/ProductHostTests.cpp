// What a host sees of any product: CTest runs these once per product, naming its bundle and what
// to expect of it in the environment (tests/CMakeLists.txt). Parameters are compared by position,
// which is stable between instances of one plug-in; names may repeat within a product.
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostMacro.h"
#include "host/HostSupport.h"
#include "support/HostileStates.h"
#include "support/ThreadWakeUps.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <thread>

namespace
{
juce::String expectation (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}); }

#define QUILLMOOR_REQUIRE_PRODUCT()                                                         \
    if (expectation ("QUILLMOOR_EXPECT_NAME").isEmpty())                                    \
    GTEST_SKIP() << "run through CTest's Host.<product> tests, which name the product"

using HostSupport::PlayingHead;

bool setLayout (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return plugin.setBusesLayout (layout);
}

juce::AudioBuffer<float> signal (int channels, int samples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 0.5f);
    return buffer;
}

std::vector<juce::String> valuesAsText (juce::AudioProcessor& plugin)
{
    std::vector<juce::String> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getCurrentValueAsText());
    return values;
}

// A plug-in may move some parameters later, on its own message thread (a macro that sets
// others); the values are read once they stop changing.
std::vector<juce::String> settledValues (juce::AudioProcessor& plugin)
{
    auto values = valuesAsText (plugin);
    for (int tries = 0; tries < 50; ++tries)
    {
        juce::Thread::sleep (60);
        auto now = valuesAsText (plugin);
        if (now == values)
            break;
        values = std::move (now);
    }
    return values;
}
} // namespace

TEST (HostedProduct, ExposesItsParameterSetAtDefaults)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    ASSERT_TRUE (HostSupport::bundlePath().exists()) << HostSupport::bundlePath().getFullPathName();
    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), expectation ("QUILLMOOR_EXPECT_NAME"));
    EXPECT_EQ (plugin->getParameters().size(), expectation ("QUILLMOOR_EXPECT_PARAMETERS").getIntValue());
    for (auto* parameter : plugin->getParameters())
    {
        EXPECT_TRUE (parameter->getName (1024).isNotEmpty());
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1e-5f) << parameter->getName (1024);
    }

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (1024), expectation ("QUILLMOOR_EXPECT_BYPASS"));
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

// What a project saved is what it reloads: every value the product saved, exactly, and the host's
// view of it. The host's view of the source before the save is not the measure: when the
// modulation macro writes a dependent from the product's own thread while the host is still
// setting values, the framework's hosting side queues that write for its own timer, and its own
// later write of the same parameter does not drop it; it delivers the stale value when it saves,
// so the product saves and plays it while the host still shows its own.
TEST (HostedProduct, StateRoundTripRestoresEveryParameter)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    auto source = HostSupport::loadPlugin();
    ASSERT_NE (source, nullptr);
    juce::Random random (7);
    for (auto* parameter : source->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    settledValues (*source);
    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = HostSupport::loadPlugin();
    ASSERT_NE (target, nullptr);
    const auto defaults = valuesAsText (*target);
    target->setStateInformation (state.getData(), (int) state.getSize());
    const auto restored = settledValues (*target);

    const auto parameterValues = [] (const juce::MemoryBlock& bytes) {
        std::map<juce::String, juce::String> values;
        for (const auto& child : juce::ValueTree::readFromData (bytes.getData(), bytes.getSize()))
            values[child.getProperty ("id").toString()] = child.getProperty ("value").toString();
        return values;
    };
    EXPECT_EQ (parameterValues (HostSupport::ownState (*target)), parameterValues (HostSupport::ownState (state)));

    source->setStateInformation (state.getData(), (int) state.getSize());
    const auto expected = settledValues (*source);
    EXPECT_EQ (restored, expected);
    EXPECT_NE (expected, defaults) << "the random settings should differ from the defaults";
}

TEST (HostedProduct, AcceptsMatchingMonoAndStereoLayoutsOnly)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    const bool monoIntoStereo = expectation ("QUILLMOOR_EXPECT_MONO_INTO_STEREO") == "1";
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] { { Set::stereo(), Set::stereo(), true },
                { Set::mono(), Set::mono(), true },
                { Set::mono(), Set::stereo(), monoIntoStereo },
                { Set::stereo(), Set::mono(), false },
                { Set::create5point1(), Set::create5point1(), false } };

    for (const auto& c : cases)
        EXPECT_EQ (setLayout (*plugin, c.in, c.out), c.accepted)
            << c.in.getDescription() << " into " << c.out.getDescription();
}

TEST (HostedProduct, BypassHandsTheAudioBackUntouchedWhileTheHostPlays)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        auto plugin = HostSupport::loadPlugin();
        ASSERT_NE (plugin, nullptr);
        const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
        ASSERT_TRUE (setLayout (*plugin, set, set));
        PlayingHead head;
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (48000.0, 512);

        auto* bypass = plugin->getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        juce::MidiBuffer midi;

        bypass->setValueNotifyingHost (1.0f);
        for (int block = 0; block < 8; ++block)
        {
            const auto input = signal (channels, 512, block);
            auto buffer = input;
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "block " << block;
        }

        // Running again, the product changes the sound and stays finite. One whose mix starts
        // at 0 hands its input back until every other control is turned up.
        bypass->setValueNotifyingHost (0.0f);
        if (expectation ("QUILLMOOR_EXPECT_DRY_AT_DEFAULTS") == "1")
        {
            const auto input = signal (channels, 512, 50);
            auto buffer = input;
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "dry at its defaults";
            for (auto* parameter : plugin->getParameters())
                if (parameter != bypass)
                    parameter->setValueNotifyingHost (1.0f);
        }
        bool changed = false;
        for (int block = 0; block < 8; ++block)
        {
            const auto input = signal (channels, 512, 100 + block);
            auto buffer = input;
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
                    changed = changed || buffer.getSample (ch, i) != input.getSample (ch, i);
                }
        }
        EXPECT_TRUE (changed);
        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
    }
}

// A product that takes a mono input under a stereo output puts the track on both sides: switched
// off it hands the mono signal back on both, bit for bit; running, both sides carry its sound.
TEST (HostedProduct, AMonoInputUnderAStereoOutputReachesBothSides)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    if (expectation ("QUILLMOOR_EXPECT_MONO_INTO_STEREO") != "1")
        GTEST_SKIP() << "this product takes only an input equal to its output";

    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (setLayout (*plugin, juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()));
    PlayingHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (48000.0, 512);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    juce::MidiBuffer midi;

    for (const bool bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "running");
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        double rightEnergy = 0.0;
        for (int block = 0; block < 8; ++block)
        {
            const auto input = signal (1, 512, 200 + block);
            auto buffer = signal (2, 512, 300 + block); // the second side holds whatever the host left there
            buffer.copyFrom (0, 0, input, 0, 0, 512);
            plugin->processBlock (buffer, midi);
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)) && std::isfinite (buffer.getSample (1, i)));
                if (bypassed)
                {
                    ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << "block " << block;
                    ASSERT_EQ (buffer.getSample (1, i), input.getSample (0, i)) << "block " << block;
                }
                rightEnergy += (double) buffer.getSample (1, i) * buffer.getSample (1, i);
            }
        }
        EXPECT_GT (rightEnergy, 1.0);
    }
    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
}

// A damaged or crafted project hands the product bytes it never wrote. Each row leaves every
// parameter finite and in range, the audio finite, and the next save one clean value per
// parameter; a refused state changes nothing, a value that is no number comes back as the
// parameter's default.
TEST (HostedProduct, HostileStatesLeaveEveryValueFiniteAndTheNextSaveClean)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    auto source = HostSupport::loadPlugin();
    ASSERT_NE (source, nullptr);
    juce::Random random (11);
    for (auto* parameter : source->getParameters())
        if (parameter != source->getBypassParameter())
            parameter->setValueNotifyingHost (random.nextFloat());
    settledValues (*source);
    const auto real = HostSupport::ownState (*source);
    ASSERT_GT (real.getSize(), 0u);

    for (const auto& row : HostileStates::rows (real))
    {
        SCOPED_TRACE (row.name);
        auto plugin = HostSupport::loadPlugin();
        ASSERT_NE (plugin, nullptr);
        PlayingHead head;
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (48000.0, 512);
        const auto before = valuesAsText (*plugin);

        HostSupport::restoreOwnState (*plugin, row.bytes);
        const auto after = settledValues (*plugin);

        EXPECT_EQ (HostileStates::outOfRange (plugin->getParameters()), juce::StringArray());
        if (row.outcome == HostileStates::Outcome::refused || row.outcome == HostileStates::Outcome::defaults)
            EXPECT_EQ (after, before) << "a fresh instance is at its defaults";

        juce::MidiBuffer midi;
        bool audioFinite = true;
        for (int block = 0; block < 8; ++block)
        {
            auto buffer = signal (2, 512, block);
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    audioFinite = audioFinite && std::isfinite (buffer.getSample (ch, i));
        }
        EXPECT_TRUE (audioFinite);

        juce::String why;
        EXPECT_TRUE (HostileStates::isClean (HostSupport::ownState (*plugin), plugin->getParameters().size(), why)) << why;
        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
    }
}

namespace
{
// Own bytes of one binary value that runs to `length` bytes from their start: a reader told they
// are that long copies that far.
juce::MemoryBlock valueReaching (juce::uint32 length)
{
    const juce::uint8 head[] { 'a', 0, 0x01, 0x01, 'b', 0, 0x04 };
    juce::MemoryOutputStream out;
    out.write (head, sizeof (head));
    out.writeInt ((int) (length - sizeof (head) - 4));
    out.writeByte (0x08);
    return out.getMemoryBlock();
}

// The size in front of an empty private section for which the framework's wrapper, which
// subtracts it unchecked, would tell the product its own bytes are `length` long.
juce::uint64 sizeHandingOver (const juce::MemoryBlock& own, juce::uint64 length) { return own.getSize() - length; }
} // namespace

// The framework's wrapper follows the product's own bytes with a private suffix whose size it
// stores in front of a magic word. A size the block cannot hold makes it no suffix, so the
// product sees the whole block, which is none of its own states, and nothing changes; a real
// suffix still reads as the framework wrote it.
TEST (HostedProduct, AFrameworkSuffixCountsOnlyWhenItFitsTheBlock)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    auto source = HostSupport::loadPlugin();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (source->getBypassParameter(), nullptr);
    juce::Random random (13);
    for (auto* parameter : source->getParameters())
        parameter->setValueNotifyingHost (parameter == source->getBypassParameter() ? 1.0f : random.nextFloat());
    settledValues (*source);
    const auto real = HostSupport::ownState (*source);
    ASSERT_GT (real.getSize(), 0u);
    // The framework writes and reads its private tree only for a product without a bypass of
    // its own, with the framework's unbounded tree reader: every product has one, so the section
    // it saves is empty (two sizes and the magic word).
    EXPECT_EQ (HostSupport::componentState (*source).getSize(),
               real.getSize() + 16 + (size_t) HostSupport::privateMagic.length());
    // What the product's own bytes restore to without a suffix (a value may differ from the
    // source's in its last digit, as any restore does).
    const auto saved = [&real] {
        auto plugin = HostSupport::loadPlugin();
        HostSupport::restoreOwnState (*plugin, real);
        return settledValues (*plugin);
    }();

    enum class Restores { nothing, theSavedState };
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        Restores restores;
    } rows[] {
        { "a huge size, over a value that runs 16 MiB past the block",
          HostSupport::withSuffix (valueReaching (1 << 24), {}, sizeHandingOver (valueReaching (1 << 24), 1 << 24)),
          Restores::nothing },
        // Subtracted unchecked, this size leaves a length that, cut to the int the product is
        // handed, is exactly the product's bytes in front of the broken suffix.
        { "a size of 4 GiB", HostSupport::withSuffix (real, {}, juce::uint64 (1) << 32), Restores::nothing },
        { "a size one past the block", HostSupport::withSuffix (real, {}, real.getSize() + 1), Restores::nothing },
        { "a private tree with a crafted child count",
          HostSupport::withSuffix (real, HostileStates::craftedCounts(), HostileStates::craftedCounts().getSize()),
          Restores::theSavedState },
        { "the saved state, bypassed", HostSupport::componentState (*source), Restores::theSavedState },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto plugin = HostSupport::loadPlugin();
        ASSERT_NE (plugin, nullptr);
        const auto before = valuesAsText (*plugin);
        HostSupport::restoreOwnState (*plugin, row.bytes);
        EXPECT_EQ (settledValues (*plugin), row.restores == Restores::nothing ? before : saved);
        EXPECT_EQ (plugin->getBypassParameter()->getValue(), row.restores == Restores::nothing ? 0.0f : 1.0f);
    }
}

// Until a host drives its event loop, a product runs its messages on a thread of its own, which
// sleeps until there is work: a loaded product with no window open costs nothing while nothing
// happens. Releasing it still answers at once: the release takes the framework's message lock,
// which that thread must wake up to hand over.
TEST (HostedProduct, ItsThreadsSleepWhileNoWindowIsOpen)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    // The host's own timer thread exists before the product loads, so every new thread is the
    // product's (its message thread, its own timer thread and, with the modulation
    // macro, the thread that wakes the message thread for the macro's requests).
    struct Idle : juce::Timer
    {
        void timerCallback() override {}
    } idle;
    idle.startTimer (1000000);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100); // which starts it
    const auto hostThreads = HostSupport::threadsOfThisProcess();
    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    juce::Thread::sleep (300);

    std::set<int> productThreads;
    for (auto thread : HostSupport::threadsOfThisProcess())
        if (hostThreads.count (thread) == 0)
            productThreads.insert (thread);
    ASSERT_FALSE (productThreads.empty());
    const auto before = ThreadWakeUps::of (productThreads);
    juce::Thread::sleep (1000);
    const auto wakeUps = ThreadWakeUps::of (productThreads) - before;
    RecordProperty ("productThreadWakeUpsPerSecond", (int) wakeUps);
    // About 30 times a second, mostly the framework's idle timer thread. The framework's message
    // thread alone used to wake a thousand times, and the modulation macro's timer, which polled
    // for requests from other threads, about 300 times between the two.
    EXPECT_LT (wakeUps, 100);

    plugin->releaseResources();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    plugin.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
}

// With no window open and its threads asleep, a change of the modulation macro still reaches the
// plug-in's message thread at once: from the host's own thread (the host hands a change made
// there straight to the controller) and from the audio thread (automation handed over with a
// block).
TEST (HostedProduct, AMacroChangeLandsPromptlyWithNoWindowOpen)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto* level = HostSupport::findByName (*plugin, "Modulation Level");
    auto* depth = HostSupport::findByName (*plugin, "Flutter Depth");
    if (level == nullptr || depth == nullptr)
        GTEST_SKIP() << "this product has no modulation macro";
    plugin->prepareToPlay (48000.0, 512);
    juce::Thread::sleep (300);

    // The host's message loop does not run meanwhile: all the work is the plug-in's own.
    const auto landsPromptly = [&] (const std::function<void()>& change) {
        const auto before = depth->getValue();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        change();
        while (depth->getValue() == before && juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
            juce::Thread::sleep (1);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        EXPECT_FALSE (depth->getValue() == before) << "never applied";
        // The macro's timer used to take a request within a 30th of a second.
        EXPECT_LT (elapsed, 100.0);
        return elapsed;
    };

    // On the host's message thread the host hands a change straight to the plug-in's controller.
    const auto fromHost = landsPromptly ([&] { level->setValue (0.2f); });
    // On the audio thread it comes with the next block.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto fromAudio = landsPromptly ([&] {
        std::thread ([&] {
            level->setValue (0.9f);
            buffer.clear();
            plugin->processBlock (buffer, midi);
        }).join();
    });
    RecordProperty ("fromHostThreadMs", juce::String (fromHost, 2).toStdString());
    RecordProperty ("fromAudioThreadMs", juce::String (fromAudio, 2).toStdString());
    plugin->releaseResources();
}

// While audio runs and no window was ever opened, every change of the macro reaches both the
// product and the host's own copy of its dependents, whichever of the host's threads made it: a
// copy of an older result that the host queued for a block must not leave either side behind.
TEST (HostedProduct, EveryMacroChangeLandsOnBothSidesWhileAudioRuns)
{
    QUILLMOOR_REQUIRE_PRODUCT();
    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    HostMacro::Probe probe (*plugin);
    if (! probe.hasMacro())
        GTEST_SKIP() << "this product has no modulation macro";
    plugin->prepareToPlay (48000.0, 512);

    const auto pumpHost = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (2); };
    int lost = 0;
    {
        HostMacro::AudioThread audio (*plugin, *probe.level);
        juce::Random random (23);
        for (int round = 0; round < 30; ++round)
        {
            const auto fromAudio = 0.05f + 0.9f * random.nextFloat();
            audio.setLevelBeforeNextBlock (fromAudio);
            if (! probe.landsWithinASecond (fromAudio, pumpHost))
            {
                ++lost;
                ADD_FAILURE() << "round " << round << ", from the audio thread: " << probe.describe();
            }

            const auto fromHost = 0.05f + 0.9f * random.nextFloat();
            probe.level->setValue (fromHost);
            if (! probe.landsWithinASecond (fromHost, pumpHost))
            {
                ++lost;
                ADD_FAILURE() << "round " << round << ", from the host's thread: " << probe.describe();
            }
        }

        // Changes faster than the macro lands: results still on their way to the host, and its
        // copies of them queued for the next block, when the next change comes. The last wins.
        // Each burst keeps to one thread: the framework's hosting side sends the product a change
        // made on its audio thread once more from its own timer, after any that its message
        // thread made meanwhile.
        for (int round = 0; round < 20; ++round)
        {
            const bool onAudioThread = round % 2 == 0;
            float last = 0.0f;
            for (int change = 0; change < 8; ++change)
            {
                last = 0.05f + 0.9f * random.nextFloat();
                if (onAudioThread)
                {
                    const auto blocks = audio.blocks.load();
                    audio.setLevelBeforeNextBlock (last);
                    while (audio.blocks.load() < blocks + 2)
                        pumpHost();
                }
                else
                {
                    probe.level->setValue (last);
                    pumpHost();
                }
            }
            if (! probe.landsWithinASecond (last, pumpHost))
            {
                ++lost;
                ADD_FAILURE() << "burst " << round << (onAudioThread ? " from the audio thread: " : " from the host's thread: ")
                              << probe.describe();
            }
        }
    }
    RecordProperty ("changesLost", lost);
    plugin->releaseResources();
}
