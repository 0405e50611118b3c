/*
 * Runs the effect chain on mono or stereo audio and ties it to the host, the window and the saved
 * state. Parameter callbacks store levels and gain targets, which the next block picks up. Effect
 * orders travel through two rings, one towards the audio thread and one back as an echo. An order
 * restored from another thread waits under orderLock until the message thread hands it over.
 * prepareToPlay must have run before the chain processes anything; until then blocks skip it.
 */
#include "core/PluginProcessor.h"

#include "core/FrameworkXErrors.h"
#include "core/MidSideProcessor.h"
#include "core/ParameterBinding.h"
#include "core/StateStream.h"
#include "gui/editor/PluginEditor.h"
#include "dsp/SampleGuard.h"
#include "dsp/UsableRate.h"

namespace
{
// -100 dB and below count as silence, so gain 0 survives the way to decibels and back. 6 dB gives
// about 1.995. NaN fails the comparison and gives 0.
float decibelsToGain (float dB) { return dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f; }
// The test for 0 keeps log10 from returning minus infinity; 0.5 gives about -6.02 dB.
float gainToDecibels (float gain) { return gain > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (gain)) : -100.0f; }

// The message thread's order and the audio thread's order both start from this one, so they agree
// before anything has gone through the ring.
const DSPOrder defaultOrder { DSP_Options::Modulation, DSP_Options::Saturation, DSP_Options::Resampling,
                              DSP_Options::HalfTime, DSP_Options::Reverb, DSP_Options::Noise };
} // namespace

// The type name "parameters" is what replaceParameterState compares a new tree with, so renaming
// it would make it refuse states saved under the old name. wobbleChoice takes apvts at its
// construction and therefore has to be built after it.
ZUVBasePluginAudioProcessor::ZUVBasePluginAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "parameters", createParameterLayout()),
      wobbleChoice (apvts)
{
    // Every order container gets its full capacity now so that handing orders between threads
    // never allocates on the audio thread.
    orderFromEditorFifo.reserve (DSP_Options::maxOrderLength);
    orderToEditorFifo.reserve (DSP_Options::maxOrderLength);
    dspOrder.reserve (DSP_Options::maxOrderLength);
    audioThreadOrder.reserve (DSP_Options::maxOrderLength);
    incomingOrder.reserve (DSP_Options::maxOrderLength);
    processList.reserve (DSP_Options::maxOrderLength);

    dspOrder = defaultOrder;
    audioThreadOrder = defaultOrder;
    // Queued here so that the reader of this ring finds the starting order even if no block has
    // run yet.
    orderToEditorFifo.push (dspOrder);

    // Set before the preset manager is built, so the property exists from its start. Without an
    // undo manager the change cannot be undone by the user.
    apvts.state.setProperty (Service::PresetManager::presetNameProperty, juce::String(), nullptr);
    presetManager = std::make_unique<Service::PresetManager> (*this, apvts, dspOrder, orderFromEditorFifo,
                                                              restoredOrderPending, modulationUIState, distUIState,
                                                              reverbUIState, noiseUIState);
    extraEqChoice.dsp.ignoreParameterChanges = true;

    bindAndRegister();

    // Registering a listener does not call it, so these two copies need their first values here;
    // parameterChanged keeps them up to date afterwards. They hold the percentage as the parameter
    // has it, not the fraction that the stages get.
    ageLevelValue = Binding::value (apvts, Params::AgeParameterIds::level);
    widthLevelValue = Binding::value (apvts, Params::MidSideProcessorParamIds::level);

    // The compressor's parameter group has no threshold, makeup or tone setting, so these values
    // come from the code and not from a saved state.
    compressor.threshold = -35.0f;
    compressor.autoMakeup = true;
    compressor.toneEQ.setHighShelfFilterGain (3.0f);
    compressor.toneEQ.setHighShelfFrequency (10000.0f);
    compressor.toneEQ.lowShelf.frequency = 100.0f;
    compressor.toneEQ.lowShelf.gain = 3.0f;
    compressor.toneEQ.lowPeak.frequency = 300.0f;
    compressor.toneEQ.lowPeak.gain = -3.0f;

    // The bands are set by plain assignment, so coefficientsDirty is raised by hand, after the
    // values it concerns.
    eq.lowPeakBypassed = true;
    eq.lowMidBypassed = true;
    eq.lowShelfBypassed = true;
    eq.lowCutSlope = EQ::Slope_12;
    eq.coefficientsDirty = true;
    eq.feedsAnalyser = true;

    // Started last, when the bypass parameter and the stages that getTailLengthSeconds asks are
    // bound and set.
    tailReport.start();
}

ZUVBasePluginAudioProcessor::~ZUVBasePluginAudioProcessor()
{
    // An update still queued would call handleAsyncUpdate on an object whose members are being
    // destroyed.
    cancelPendingUpdate();
    // The manager was given this processor, its parameter state and its orders, so it goes while
    // they still exist.
    presetManager.reset();
}

// Works in three steps: starting values, then parameter references, then listeners. Any callback
// to this class is passed on to most stages, so they must be bound before the first registration.
// The order of registration is also what a Binding::Recorder records.
void ZUVBasePluginAudioProcessor::bindAndRegister()
{
    using namespace Params;
    mainBypassParam = Binding::typed<juce::AudioParameterBool> (apvts, MainParamIDs::mainBypass);
    selectedTabParam = Binding::typed<juce::AudioParameterInt> (apvts, "Selected Tab");

    // The target and the gain itself are both set, so the first block does not ramp up from
    // another level.
    inputGainTarget = decibelsToGain (Binding::value (apvts, MainParamIDs::mainInput));
    outputGainTarget = decibelsToGain (Binding::value (apvts, MainParamIDs::mainOutput));
    inputGain.setGainLinear (inputGainTarget);
    outputGain.setGainLinear (outputGainTarget);
    linkInOutGains = ! juce::approximatelyEqual (Binding::value (apvts, MainParamIDs::linkInOutGain), 0.0f);
    // This reaches the stages before they are bound, so the applyAll calls it makes must work
    // without parameter references.
    fanOutMainLevel (Binding::value (apvts, MainParamIDs::mainLevel));
    ageProcessor.setAgeLevel (Binding::value (apvts, AgeParameterIds::level) / 100.0f);

    noiseChoice.dsp.bindParameters (apvts);
    wobbleChoice.dsp.bindParameters (apvts);
    multibandChoice.dsp.bindParameters (apvts);
    reverbChoice.dsp.bindParameters (apvts);
    halfTimeChoice.dsp.engine.bindParameters (apvts);
    resamplingChoice.dsp.bindParameters (apvts);
    eq.bindParameters (apvts);
    compressor.bindParameters (apvts);
    tapeStop.bindParameters (apvts);
    dropoutProcessor.bindParameters (apvts);

    // With the two levels at the end, these six IDs are the ones this class registers itself for.
    // The master bypass is not among them: the block and the tail length read it through its
    // pointer.
    Binding::listen (apvts, *this,
                     { MainParamIDs::mainInput, MainParamIDs::mainOutput, MainParamIDs::linkInOutGain,
                       MainParamIDs::mainLevel });
    noiseChoice.dsp.registerListeners (apvts);
    wobbleChoice.dsp.registerListeners (apvts);
    reverbChoice.dsp.registerListeners (apvts);
    multibandChoice.dsp.registerListeners (apvts);
    halfTimeChoice.dsp.engine.registerListeners (apvts);
    resamplingChoice.dsp.registerListeners (apvts);
    eq.registerListeners (apvts);
    compressor.registerListeners (apvts);
    tapeStop.registerListeners (apvts);
    dropoutProcessor.registerListeners (apvts);
    Binding::listen (apvts, *this, { AgeParameterIds::level, MidSideProcessorParamIds::level });
}

const juce::String ZUVBasePluginAudioProcessor::getName() const { return QUILLMOOR_PRODUCT_NAME; }

void ZUVBasePluginAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Every stage sizes buffers and steps from the rate; one the host got wrong (an infinite one
    // asks for endless delay lines) reaches none of them.
    sampleRate = UsableRate::of (sampleRate);
    // This becomes the step of the loop in processBlock, which would never advance by 0.
    samplesPerBlock = juce::jmax (1, samplesPerBlock);
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock,
                                        (juce::uint32) juce::jmax (1, getTotalNumOutputChannels()) };

    inputMeterFifo.prepare ((int) spec.numChannels, samplesPerBlock);
    outputMeterFifo.prepare ((int) spec.numChannels, samplesPerBlock);
    ageProcessor.prepare (spec);

    // JUCE's gain jumps to its target when it is prepared or its ramp time changes. Setting the
    // targets first therefore makes playback start at the right level, without a fade.
    inputGain.setGainLinear (inputGainTarget);
    outputGain.setGainLinear (outputGainTarget);
    inputGain.prepare (spec);
    outputGain.prepare (spec);

    tapeStop.prepare (spec);
    dropoutProcessor.prepare (sampleRate);
    eq.prepare (spec);
    compressor.prepare (spec);

    outputGain.setRampDurationSeconds (0.01);
    inputGain.setRampDurationSeconds (0.01);

    // A ramp of 0.1 s is 4800 samples at 48 kHz. The value is set after the reset, with current
    // and target alike, so that no ramp is under way at the start.
    widthSmoothed.reset (sampleRate, 0.1);
    widthSmoothed.setCurrentAndTargetValue (widthTarget);

    // Effects outside the current order are prepared too, because an order can change during
    // playback and no preparation follows it. The reset drops sound left over from an earlier run.
    for (auto* wrapper : std::initializer_list<juce::dsp::ProcessorBase*> {
             &noiseChoice, &wobbleChoice, &multibandChoice, &reverbChoice, &halfTimeChoice, &resamplingChoice,
             &extraEqChoice, &extraDistortionChoice, &extraHalfTimeChoice })
    {
        wrapper->prepare (spec);
        wrapper->reset();
    }

    setLatencySamples (0);
    standaloneTransport.restart();

    // Orders waiting from before this preparation are adopted now, so the list is sized to them.
    takeNewOrder();
    processList.resize (audioThreadOrder.size());
    maxBlockSize = samplesPerBlock;
    // Set last. From here on processBlock runs the chain, and parameterChanged leaves the gains to
    // the audio thread.
    prepared = true;
}

void ZUVBasePluginAudioProcessor::releaseResources() {}

// False means that the ring was full: the audio thread then keeps its order and dspOrder keeps its
// value.
bool ZUVBasePluginAudioProcessor::setOrderFromMessageThread (const DSPOrder& order)
{
    // Held over both steps, so a restore from another thread cannot slip in between them. The two
    // helpers take no lock themselves and rely on the caller's.
    const std::scoped_lock lock (orderLock);
    // A restore that came before this order is handed over first, so this one wins.
    adoptRestoredOrder();
    return handOverOrder (order);
}

void ZUVBasePluginAudioProcessor::catchUpWithRestoredOrder()
{
    const std::scoped_lock lock (orderLock);
    adoptRestoredOrder();
}

// The caller must hold orderLock.
bool ZUVBasePluginAudioProcessor::handOverOrder (const DSPOrder& order)
{
    // Capped before it enters the ring, whose slots (and the audio thread's copies) hold no more.
    const DSPOrder capped (order.begin(), order.begin() + (std::ptrdiff_t) std::min (order.size(), DSP_Options::maxOrderLength));
    // Pushed before dspOrder changes, so a full ring does not leave the message thread and the
    // saved state with an order that the audio thread never receives.
    if (! orderFromEditorFifo.push (capped))
        return false;
    dspOrder.assign (capped.begin(), capped.end());
    return true;
}

// Does nothing when no restore waits, so it can be called on any occasion. The caller must hold
// orderLock.
void ZUVBasePluginAudioProcessor::adoptRestoredOrder()
{
    if (! restoredOrder)
        return;

    // Taken out and cleared before the handover, so one restore is handed over once.
    const auto restored = std::move (*restoredOrder);
    restoredOrder.reset();
    handOverOrder (restored.order);
    // The audio thread's next block then echoes the order it took, extra tab and all.
    if (restored.extraTab)
        restoredOrderPending = true;
}

bool ZUVBasePluginAudioProcessor::replaceParameterState (const juce::ValueTree& newState)
{
    // A tree of another type is not one of our states; taking it would drop every parameter.
    if (! newState.isValid() || ! newState.hasType (apvts.state.getType()))
        return false;

    // Kept in a named variable so that it lasts until the function returns and covers the whole
    // replacement, including the listener calls that it sets off.
    const auto hold = wobbleChoice.dsp.holdForStateReplacement();
    apvts.replaceState (newState);
    return true;
}

// Empties the ring and keeps the newest order: of three changes made between two blocks, only the
// third is run. Allocation is avoided because handOverOrder has capped the length to what was
// reserved.
void ZUVBasePluginAudioProcessor::takeNewOrder()
{
    bool pulled = false;
    while (orderFromEditorFifo.pull (incomingOrder))
        pulled = true;

    // An empty order is dropped, and the chain goes on with the one it has.
    if (pulled && ! incomingOrder.empty())
        audioThreadOrder.assign (incomingOrder.begin(), incomingOrder.end());
}

void ZUVBasePluginAudioProcessor::rebuildProcessList()
{
    // Capacity was reserved at construction; resizing within it never allocates.
    processList.resize (std::min (audioThreadOrder.size(), processList.capacity()));

    for (size_t i = 0; i < processList.size(); ++i)
    {
        auto& entry = processList[i];
        // Entries are reused from block to block; without this, a slot that now holds no effect
        // would still run the one from the previous order.
        entry = {};
        switch (audioThreadOrder[i])
        {
            case DSP_Options::Modulation: entry.processor = &wobbleChoice; break;
            case DSP_Options::Saturation: entry.processor = &multibandChoice; break;
            case DSP_Options::Resampling: entry.processor = &resamplingChoice; break;
            case DSP_Options::HalfTime:   entry.processor = &halfTimeChoice; break;
            case DSP_Options::Reverb:     entry.processor = &reverbChoice; break;
            case DSP_Options::Noise:      entry.processor = &noiseChoice; break;
            // These slots keep their place in the list with a null processor, which processBlock
            // skips.
            case DSP_Options::ExtraEffects:
            case DSP_Options::NoSelection:
            default: break;
        }
    }
}

// Callbacks may come from other threads, so they write plain targets and the smoothers are moved
// here, by the audio thread. Doing so in every block does not restart a ramp, because JUCE ignores
// a target that has not changed.
void ZUVBasePluginAudioProcessor::applyRampTargets()
{
    inputGain.setGainLinear (inputGainTarget);
    outputGain.setGainLinear (outputGainTarget);
    widthSmoothed.setTargetValue (widthTarget);
}

// Transport and orders are dealt with before the bypass test, the audio after it. A bypassed
// plug-in thus still follows the host and takes up new orders.
void ZUVBasePluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Decaying filters and delays drift into denormal numbers, which many processors handle very
    // slowly.
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getMainBusNumInputChannels();
    const auto numOutputs = juce::jmin (getMainBusNumOutputChannels(), buffer.getNumChannels());
    const auto totalSamples = buffer.getNumSamples();

    // A mono input feeds both sides of a stereo output. In other layouts, output channels without
    // an input are cleared, since the host may leave old data in them.
    if (numInputs == 1 && numOutputs == 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, totalSamples);
    else
        for (auto ch = numInputs; ch < numOutputs; ++ch)
            buffer.clear (ch, 0, totalSamples);

    updateTransport (totalSamples);

    const bool hostPlaying = isPlaying.load();
    for (auto* player : noiseChoice.dsp.allPlayers)
        player->setPlaying (hostPlaying);

    // Pulled before the echo below, so an order that is already waiting is the one sent back.
    takeNewOrder();
    // The exchange clears the flag while reading it, so one request gives one echo.
    if (restoredOrderPending.exchange (false))
        orderToEditorFifo.push (audioThreadOrder);

    rebuildProcessList();

    // Returning here leaves the input in the buffer as the output. The chain needs a first channel
    // and the block size from prepareToPlay, hence the other conditions.
    if (mainBypassParam->get() || totalSamples == 0 || numOutputs == 0 || ! prepared)
        return;

    // processBlockBypassed may have left a latency behind; the normal path reports 0. The host is
    // told through the async update, and only when the value differs.
    if (latencySamples.load() != 0)
    {
        latencySamples = 0;
        triggerAsyncUpdate();
    }

    applyRampTargets();

    // A host that sends more samples than it announced still gets every sample processed, in
    // pieces no larger than what the stages were prepared for.
    for (int start = 0; start < totalSamples; start += maxBlockSize)
    {
        // With 512 samples announced and 1200 received, the pieces are 512, 512 and 176 samples
        // long.
        const auto numSamples = juce::jmin (maxBlockSize, totalSamples - start);
        // A view into the host's buffer, not a copy, so the stages work in place.
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numOutputs, (size_t) start,
                                            (size_t) numSamples);
        juce::dsp::ProcessContextReplacing<float> context (block);

        // One NaN or absurd sample from the host would otherwise live on in every filter and
        // delay of the chain; it is cleaned once here, where it enters.
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            SampleGuard::sanitise (block.getChannelPointer (ch), (size_t) numSamples);

        inputGain.process (context);
        inputMeterFifo.push (block);

        // Both positions are read once per piece. Were they read again after the chain, a switch
        // turned in between could run a stage twice or not at all.
        const bool compressorAfter = compressor.processAfterChain != nullptr && compressor.processAfterChain->get();
        const bool eqAfter = eq.processAfterChain != nullptr && eq.processAfterChain->get();

        if (! compressorAfter)
            compressor.process (context);
        if (! eqAfter)
            eq.process (context);

        for (auto& entry : processList)
        {
            if (entry.processor == nullptr)
                continue;
            // The stages after this loop share the context, so an entry's bypass must not stay in
            // it.
            const auto previous = context.isBypassed;
            context.isBypassed = entry.isBypassed;
            entry.processor->process (context);
            context.isBypassed = previous;
        }

        ageProcessor.process (context);
        MidSideProcessor::process (block, widthSmoothed);
        tapeStop.process (context);
        // On a mono bus there is no second channel, which the null pointer tells the stage.
        dropoutProcessor.processBlock (block.getChannelPointer (0),
                                       block.getNumChannels() >= 2 ? block.getChannelPointer (1) : nullptr,
                                       numSamples);

        // Moved behind the chain, the two still run in the same order, compressor before EQ, and
        // still ahead of the output gain.
        if (compressorAfter)
            compressor.process (context);
        if (eqAfter)
            eq.process (context);

        outputGain.process (context);
        outputMeterFifo.push (block);
    }
}

// The audio stays untouched, but the transport is passed on so that the stages are up to date when
// the bypass ends.
void ZUVBasePluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    updateTransport (buffer.getNumSamples());

    auto& noise = noiseChoice.dsp;
    const bool gramophoneOn = ! noise.bypassed.load() && noise.categoryParameter != nullptr
                              && noise.categoryParameter->getIndex() == 3;
    const auto target = gramophoneOn ? noise.reportedLatency.load() : 0;
    if (target != latencySamples.load())
    {
        latencySamples = target;
        triggerAsyncUpdate();
    }
}

void ZUVBasePluginAudioProcessor::updateTransport (int numSamples)
{
    // A standalone window has no host to ask, so its own transport counts on by the block's
    // samples. The stored tempo and position go into the host query and are overwritten only
    // afterwards.
    const auto [playing, tempo, position] = wrapperType == wrapperType_Standalone
                                                ? standaloneTransport.next (numSamples, UsableRate::of (getSampleRate()))
                                                : HostTransport::fromPlayHead (getPlayHead(), bpm.load(), ppqPosition.load());

    isPlaying = playing;
    bpm = tempo;
    ppqPosition = position;

    auto& wobble = wobbleChoice.dsp;
    // A bypassed wobble is told that the host stands still, even during playback.
    wobble.hostIsPlaying = playing && ! wobble.bypassed.load();
    wobble.bpm = tempo;
    wobble.tempo = tempo;

    tapeStop.hostPlaying = playing;
    tapeStop.bpm = tempo;

    halfTimeChoice.dsp.setTransport (playing, tempo, position);
    resamplingChoice.dsp.hostPlaying = playing;

    for (size_t i = 1; i < multibandChoice.dsp.bandDistortions.size(); ++i)
        multibandChoice.dsp.bandDistortions[i].tape.active = playing;
    for (auto* player : noiseChoice.dsp.allPlayers)
        player->ageStage.tapeSaturation.active = playing;

    dropoutProcessor.setTransport (playing, tempo, position);
}

double ZUVBasePluginAudioProcessor::getTailLengthSeconds() const
{
    // Master bypass hands the input straight back.
    if (mainBypassParam != nullptr && mainBypassParam->get())
        return 0.0;

    // The chain's stages run one after another, so their tails add up; the frame's other stages
    // (its EQ, compressor, dropouts) keep nothing of past input worth a host's wait.
    // Before the first prepare the rate is 0 and nothing rings; after one the stages run at a usable rate.
    const auto rate = getSampleRate() == 0.0 ? 0.0 : UsableRate::of (getSampleRate());
    return noiseChoice.dsp.tailSeconds (rate) + wobbleChoice.dsp.tailSeconds (rate)
           + multibandChoice.dsp.tailSeconds (rate) + resamplingChoice.dsp.tailSeconds (rate)
           + halfTimeChoice.dsp.tailSeconds (rate) + reverbChoice.dsp.tailSeconds (rate) + ageProcessor.tailSeconds (rate)
           + tapeStop.tailSeconds (rate);
}
bool ZUVBasePluginAudioProcessor::acceptsMidi() const { return false; }
bool ZUVBasePluginAudioProcessor::producesMidi() const { return false; }
bool ZUVBasePluginAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZUVBasePluginAudioProcessor::createEditor()
{
    // Called before the window exists, so it is in effect while the editor is being constructed.
    FrameworkXErrors::keepFromHost();
    return new ZUVBasePluginAudioProcessorEditor (*this);
}

bool ZUVBasePluginAudioProcessor::hasEditor() const { return true; }

// The host's own bypass switch is the master bypass, so hosts see exactly the plug-in's
// parameters and a bypass they automate is saved with the state.
juce::AudioProcessorParameter* ZUVBasePluginAudioProcessor::getBypassParameter() const { return mainBypassParam; }
// The count stays at one because some hosts cannot deal with none. Presets go through
// presetManager instead, and program changes do nothing.
int ZUVBasePluginAudioProcessor::getNumPrograms() { return 1; }
int ZUVBasePluginAudioProcessor::getCurrentProgram() { return 0; }
void ZUVBasePluginAudioProcessor::setCurrentProgram (int) {}

// Hosts and validators refuse an empty name for the one program, so it carries the product's.
const juce::String ZUVBasePluginAudioProcessor::getProgramName (int) { return QUILLMOOR_PRODUCT_NAME; }
void ZUVBasePluginAudioProcessor::changeProgramName (int, const juce::String&) {}

// The property names must match the ones that setStateInformation reads. No "hasExtraProcessor" is
// written here, because an extra tab is already part of the stored order.
void ZUVBasePluginAudioProcessor::setSavedProperties (juce::ValueTree& state)
{
    {
        // A restore whose order the message thread has not taken yet is what is saved.
        const std::scoped_lock lock (orderLock);
        state.setProperty ("dspOrder", juce::VariantConverter<DSPOrder>::toVar (restoredOrder ? restoredOrder->order : dspOrder),
                           nullptr);
    }
    state.setProperty ("modulationUIState", modulationUIState.load(), nullptr);
    state.setProperty ("distUIState", distUIState.load(), nullptr);
    state.setProperty ("reverbUIState", reverbUIState.load(), nullptr);
    state.setProperty ("noiseUIState", noiseUIState.load(), nullptr);
    state.setProperty ("showToolTips", showToolTips.load(), nullptr);
    state.setProperty ("editorSize", (double) editorSize.load(), nullptr);
    state.setProperty ("isShowingLightMode", isShowingLightMode.load(), nullptr);
}

void ZUVBasePluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    restoredState.save (destData, [this] (juce::ValueTree& state) { setSavedProperties (state); });
}

void ZUVBasePluginAudioProcessor::catchUpWithRestoredState() { restoredState.catchUp(); }

void ZUVBasePluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // Damaged bytes or a foreign tree are not one of our states: nothing at all changes.
    const auto read = StateStream::read (data, (size_t) sizeInBytes);
    // Both trees are kept: the restorable one supplies the values, while the window size below is
    // taken from the one that was read.
    const auto restored = restoredState.restorable (read);
    if (! restored.isValid())
        return;

    // An order the processor would not run (a damaged or crafted state) leaves the running one.
    std::optional<DSPOrder> storedOrder;
    // A refused order leaves storedOrder empty, just as a state without one does.
    if (restored.hasProperty ("dspOrder"))
        storedOrder = DSP_Options::acceptedOrder (restored.getProperty ("dspOrder"));

    const bool extra = restored.hasProperty ("hasExtraProcessor") && (bool) restored.getProperty ("hasExtraProcessor");
    const bool onMessageThread = StateStream::onMessageThread();

    // The function captures local variables by reference, so it has to run before this method
    // returns.
    restoredState.restore (restored, [&] {
        hasExtraProcessor = extra;
        // A state with neither an order nor an extra tab leaves the running order alone.
        if (storedOrder || extra)
        {
            const std::scoped_lock lock (orderLock);
            // Without an order of its own the state keeps the one that runs: a restore still
            // waiting, else the message thread's.
            auto order = storedOrder ? *storedOrder : (restoredOrder ? restoredOrder->order : dspOrder);

            // The extra tab goes in before the order is handed over, so the audio thread runs
            // exactly the order that the next save writes.
            if (extra && std::find (order.begin(), order.end(), DSP_Options::ExtraEffects) == order.end()
                && order.size() < DSP_Options::maxOrderLength)
                order.insert (std::find (order.begin(), order.end(), DSP_Options::NoSelection), DSP_Options::ExtraEffects);

            // Stored as Modulation, Reverb, NoSelection, an order with an extra tab waits here as
            // Modulation, Reverb, ExtraEffects, NoSelection; without a NoSelection the extra tab
            // comes last. A second restore replaces one that still waits.
            restoredOrder = RestoredOrder { std::move (order), extra };
            // On another thread the order stays in restoredOrder until the message thread calls
            // adoptRestoredOrder.
            if (onMessageThread)
                adoptRestoredOrder();
        }

        if (restored.hasProperty ("isShowingLightMode"))
            isShowingLightMode = (bool) restored.getProperty ("isShowingLightMode");

        const std::pair<const char*, std::atomic<bool>*> flags[] { { "modulationUIState", &modulationUIState },
                                                                   { "distUIState", &distUIState },
                                                                   { "reverbUIState", &reverbUIState },
                                                                   { "noiseUIState", &noiseUIState },
                                                                   { "showToolTips", &showToolTips } };
        // A property that the state lacks leaves the current setting as it is.
        for (const auto& [name, member] : flags)
            if (restored.hasProperty (name))
                *member = (bool) restored.getProperty (name);

        // The window scales itself by this and casts it to whole pixels: anything but one of the
        // seven sizes (NaN, infinity, a crafted number) opens it at 100 %. Read as stored, since
        // the restorable tree leaves a size that is not finite out.
        if (read.hasProperty ("editorSize"))
        {
            const auto size = (double) read.getProperty ("editorSize");
            // NaN fails both comparisons and so takes the same way to 3 as 0.5 or 9.
            editorSize = size >= 1.0 && size <= 7.0 ? (float) size : 3.0f;
        }
    });
}

// Accepts mono to mono, stereo to stereo and mono to stereo, for which processBlock copies the
// channel. Stereo to mono and a disabled input are refused.
bool ZUVBasePluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    if (in == out)
        return true;
    return in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::stereo();
}

// JUCE merges several triggers into one call, so this looks after everything that can be waiting.
// A step with nothing to do changes nothing.
void ZUVBasePluginAudioProcessor::handleAsyncUpdate()
{
    catchUpWithRestoredState();
    catchUpWithRestoredOrder();
    setLatencySamples (latencySamples.load());
}

// A width of 150 % at master level 0.7 gives 1.5 * 0.7 = 1.05. The limit applies to the level
// alone, so the result may exceed 1.
void ZUVBasePluginAudioProcessor::updateWidthTarget()
{
    widthTarget = juce::jlimit (0.0f, 1.0f, widthMasterLevel.load()) * widthAmount.load();
}

// Hands the master level to every stage that scales with it. Where the level is a plain field,
// applyAll has to follow the assignment, since writing the field recalculates nothing.
void ZUVBasePluginAudioProcessor::fanOutMainLevel (float level)
{
    mainLevelValue = level;
    ageProcessor.setMasterLevel (level);
    widthMasterLevel = level;
    updateWidthTarget();

    compressor.masterLevel = level;
    compressor.applyAll();
    eq.setAmount (level);

    for (auto* player : noiseChoice.dsp.allPlayers)
    {
        player->masterLevel = level;
        player->applyAll();
    }

    wobbleChoice.dsp.setMasterLevel (level);

    multibandChoice.dsp.masterLevel = level;
    multibandChoice.dsp.applyAll();

    resamplingChoice.dsp.masterLevel = level;
    resamplingChoice.dsp.applyAll();

    reverbChoice.dsp.masterLevel = level;
    reverbChoice.dsp.applyAll();

    halfTimeChoice.dsp.setMasterLevel (level);

    dropoutProcessor.masterLevel = level;
    dropoutProcessor.applyAll();
}

// JUCE may call this from whichever thread changes the parameter, the audio thread included.
void ZUVBasePluginAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    using namespace Params;

    if (id == MainParamIDs::mainLevel)
        fanOutMainLevel (value);

    if (id == MainParamIDs::linkInOutGain)
    {
        linkInOutGains = ! juce::approximatelyEqual (value, 0.0f);
        if (linkInOutGains)
        {
            // With the input at +6 dB and the output at -2 dB, switching the link on moves the
            // output to -6 dB. The next line turns that back into +6 dB, so the input stays where
            // it was.
            outputGainTarget = decibelsToGain (-gainToDecibels (inputGainTarget));
            inputGainTarget = decibelsToGain (-gainToDecibels (outputGainTarget));
        }
    }
    else if (id == MainParamIDs::mainInput)
    {
        // Linked gains cancel out: +6 dB in gives -6 dB out. Only the target follows; the output
        // parameter itself is not written here.
        if (linkInOutGains)
            outputGainTarget = decibelsToGain (-value);
        inputGainTarget = decibelsToGain (value);
    }
    else if (id == MainParamIDs::mainOutput)
    {
        if (linkInOutGains)
            inputGainTarget = decibelsToGain (-value);
        outputGainTarget = decibelsToGain (value);
    }

    // Before the first preparation nothing ramps, so a new target takes effect at once.
    if (! prepared)
    {
        inputGain.setGainLinear (inputGainTarget);
        outputGain.setGainLinear (outputGainTarget);
    }

    // What arrives here is one of the six IDs this class listens to, and each stage picks out what
    // concerns it. The EQ is not called; it gets the master level through setAmount.
    noiseChoice.dsp.parameterChanged (id, value);
    wobbleChoice.dsp.parameterChanged (id, value);
    multibandChoice.dsp.parameterChanged (id, value);
    reverbChoice.dsp.parameterChanged (id, value);
    halfTimeChoice.dsp.engine.parameterChanged (id, value);
    resamplingChoice.dsp.parameterChanged (id, value);

    if (id == AgeParameterIds::level)
    {
        ageProcessor.setAgeLevel (value / 100.0f);
        ageLevelValue = value;
    }
    else if (id == MidSideProcessorParamIds::level)
    {
        // Written before updateWidthTarget, which multiplies it by the master level.
        widthAmount = value / 100.0f;
        updateWidthTarget();
        widthLevelValue = value;
    }

    compressor.parameterChanged (id, value);
    tapeStop.parameterChanged (id, value);
    dropoutProcessor.parameterChanged (id, value);
}

// The function that JUCE's plug-in wrappers call for a new instance; the caller owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZUVBasePluginAudioProcessor();
}
