#pragma once

// A module product builds this class in its module form: one effect, that effect's parameters,
// a smaller saved state. The form is chosen by the product's build configuration.
#if QUILLMOOR_MODULE_PRODUCT
 #include "core/ModuleProcessor.h"
#else

#include "core/DSPOptions.h"
#include "core/Fifo.h"
#include "core/HostTransport.h"
#include "core/ParameterIDs.h"
#include "core/StateStream.h"
#include "core/TailReport.h"
#include "dsp/AgeProcessor.h"
#include "dsp/Distortion.h"
#include "dsp/DropoutProcessor.h"
#include "dsp/EQ.h"
#include "dsp/HalfTimeProcessor.h"
#include "dsp/NoiseProcessor.h"
#include "dsp/ResamplingProcessor.h"
#include "dsp/Reverb.h"
#include "dsp/TapeStop.h"
#include "dsp/WobbleProcessor.h"
#include "dsp/ZUVCompressor.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <mutex>
#include <optional>

class ZUVBasePluginAudioProcessor : public juce::AudioProcessor,
                                    public juce::AudioProcessorValueTreeState::Listener,
                                    public juce::AsyncUpdater
{
public:
    ZUVBasePluginAudioProcessor();
    ~ZUVBasePluginAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // The double-precision forms stay the base class's (the plug-in processes in single precision).
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Audio thread, first in every block of numSamples (a Standalone's own transport moves on by
    // them; none when the transport is only read).
    void updateTransport (int numSamples = 0);
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Message thread: hands a new module order to the audio thread and, once it is on its way,
    // adopts it for saving and the editor. The only way the message thread changes the order the
    // audio thread runs. A full ring refuses the order (false) and the current one stays, so the
    // copy that is saved never names an order the audio thread will not run.
    bool setOrderFromMessageThread (const DSPOrder& order);

    // Message thread: takes over the order of a state that a host restored from another thread,
    // if one is still waiting. The ring towards the audio thread has the message thread as its
    // only producer and dspOrder is the message thread's, so such a restore leaves its order
    // here and asks for an async update; whatever compares with dspOrder catches up first.
    void catchUpWithRestoredOrder();

    // Message thread: takes over the parameter tree of a state that a host restored from another
    // thread, if one is still waiting (its parameters took their values at once).
    void catchUpWithRestoredState();

    // The one way to replace the whole parameter tree, for a saved state, a preset or a reset:
    // an invalid tree or one of another type is refused (false, nothing changed). While the
    // parameters take the new values the style macro stays still and any macro change still
    // waiting is dropped, so every value comes out exactly as the tree holds it. Message thread
    // only: a restore on a host's thread hands its tree over (setStateInformation).
    bool replaceParameterState (const juce::ValueTree& newState);

    // Tests fix every random sequence of the chain before processing starts, so that a render
    // repeats exactly; products keep the system's seeds from construction.
    void setRandomSeed (juce::int64 seed) noexcept
    {
        noiseChoice.dsp.setRandomSeed (RandomSeed::derive (seed, 0));
        wobbleChoice.dsp.setRandomSeed (RandomSeed::derive (seed, 1));
        multibandChoice.dsp.setRandomSeed (RandomSeed::derive (seed, 2));
        resamplingChoice.dsp.crusher.setRandomSeed (RandomSeed::derive (seed, 3));
        extraDistortionChoice.dsp.setRandomSeed (RandomSeed::derive (seed, 4));
        ageProcessor.setRandomSeed (RandomSeed::derive (seed, 5));
        tapeStop.setRandomSeed (RandomSeed::derive (seed, 6));
        dropoutProcessor.setRandomSeed (RandomSeed::derive (seed, 7));
    }

    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> isPlaying { false };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppqPosition { 0.0 };

    Fifo<juce::AudioBuffer<float>, 2> inputMeterFifo, outputMeterFifo;
    OrderFifo orderFromEditorFifo, orderToEditorFifo;

    juce::AudioParameterInt* selectedTabParam = nullptr;

    // The message thread's copy of the order: what a save writes and the editor shows.
    DSPOrder dspOrder;
    std::vector<DSP_Options::ProcessState> processList;

    DSP_Choice<NoiseProcessor> noiseChoice;
    DSP_Choice<WobbleProcessor> wobbleChoice;
    DSP_Choice<DistortionWithMultiband> multibandChoice;
    DSP_Choice<ZUVaudio::Reverb> reverbChoice;
    DSP_Choice<HalfTimeProcessor> halfTimeChoice;
    DSP_Choice<ResamplingProcessor> resamplingChoice;

    ZUVCompressor compressor;

    DSP_Choice<EQ> extraEqChoice;
    DSP_Choice<Distortion> extraDistortionChoice;
    DSP_Choice<HalfTimeProcessor> extraHalfTimeChoice;

    std::atomic<bool> restoredOrderPending { false };
    std::atomic<bool> modulationUIState { true }, distUIState { true }, reverbUIState { true }, noiseUIState { true };
    std::atomic<bool> hasExtraProcessor { false }, showToolTips { false }, isShowingLightMode { false };
    std::atomic<float> ageLevelValue { 0.0f }, widthLevelValue { 0.0f }, mainLevelValue { 1.0f }, editorSize { 3.0f };

    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioParameterBool* mainBypassParam = nullptr;

    AgeProcessor ageProcessor;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthSmoothed { 0.0f };
    std::atomic<float> widthAmount { 1.0f };
    std::atomic<float> widthMasterLevel { 1.0f };

    TapeStop tapeStop;
    DropoutAndVolumeProcessor dropoutProcessor;
    std::unique_ptr<Service::PresetManager> presetManager;
    EQ eq;
    juce::dsp::Gain<float> inputGain, outputGain;

    std::atomic<int> latencySamples { 0 };
    std::atomic<bool> linkInOutGains { false };

    // Targets written by parameter listeners on any thread; the audio thread moves its ramps
    // towards them at the start of each block, so it is the only writer of the ramps.
    std::atomic<float> inputGainTarget { 1.0f }, outputGainTarget { 1.0f }, widthTarget { 1.0f };

    // The order the audio thread runs; only the audio thread touches it once blocks run.
    DSPOrder audioThreadOrder;

private:
    void fanOutMainLevel (float level);
    void updateWidthTarget();
    void applyRampTargets();
    void takeNewOrder();
    void rebuildProcessList();
    void bindAndRegister();

    void setSavedProperties (juce::ValueTree& state);
    StateStream::HandOver restoredState { apvts,
                                          [this] (const juce::ValueTree& tree) { replaceParameterState (tree); },
                                          [this] (const juce::ValueTree& tree)
                                          {
                                              const auto hold = wobbleChoice.dsp.holdForStateReplacement();
                                              StateStream::applyParameterValues (tree, apvts);
                                          },
                                          [this] { triggerAsyncUpdate(); },
                                          Service::PresetManager::presetNameProperty };

    // Both need orderLock held.
    bool handOverOrder (const DSPOrder& order);
    void adoptRestoredOrder();

    // Taken on the message thread and the threads a host saves and restores from, never on the
    // audio thread. It guards restoredOrder, and the writes of dspOrder, which a save on another
    // thread reads under it.
    std::mutex orderLock;
    struct RestoredOrder
    {
        DSPOrder order;
        bool extraTab = false;
    };
    std::optional<RestoredOrder> restoredOrder;

    DSPOrder incomingOrder;
    int maxBlockSize = 0;
    std::atomic<bool> prepared { false };

    StandaloneTransport standaloneTransport;
    TailReport tailReport { *this, apvts.state };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZUVBasePluginAudioProcessor)
};
#endif
