#include "core/PluginProcessor.h"

#include "core/FrameworkXErrors.h"
#include "core/ParameterBinding.h"
#include "dsp/UsableRate.h"
#include "core/StateStream.h"
#include "dsp/SampleGuard.h"

#if QUILLMOOR_MODULE_WINDOW
 #include "gui/editor/ModuleEditor.h"
#endif

namespace
{
const juce::Identifier simplePageProperty { "distUIState" }, darkThemeProperty { "isShowingLightMode" };
} // namespace

ZUVBasePluginAudioProcessor::ZUVBasePluginAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "parameters", createParameterLayout())
{
    apvts.state.setProperty (Service::PresetManager::presetNameProperty, juce::String(), nullptr);
    presetManager = std::make_unique<Service::PresetManager> (*this, apvts);

    bypassParameter = Binding::typed<juce::AudioParameterBool> (apvts, ProductModule::bypassParameterID);
    ProductModule::connect (effect, apvts);
    tailReport.start();
}

ZUVBasePluginAudioProcessor::~ZUVBasePluginAudioProcessor()
{
    cancelPendingUpdate();
    presetManager.reset();
}

juce::AudioProcessorValueTreeState::ParameterLayout ZUVBasePluginAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    ProductModule::addParameters (layout);
    return layout;
}

const juce::String ZUVBasePluginAudioProcessor::getName() const { return QUILLMOOR_PRODUCT_NAME; }

void ZUVBasePluginAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Every stage sizes buffers and steps from the rate; one the host got wrong (an infinite one
    // asks for endless delay lines) reaches none of them.
    const juce::dsp::ProcessSpec spec { UsableRate::of (sampleRate), (juce::uint32) juce::jmax (1, samplesPerBlock),
                                        (juce::uint32) juce::jmax (1, getTotalNumOutputChannels()) };
    effect.prepare (spec);
    effect.reset();
    standaloneTransport.restart();
}

void ZUVBasePluginAudioProcessor::releaseResources() {}

void ZUVBasePluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    updateTransport (buffer.getNumSamples());

    const auto numChannels = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());
    const auto numSamples = buffer.getNumSamples();
    if (getMainBusNumInputChannels() == 1 && numChannels == 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    // A bypassed module hands the host's audio back bit for bit.
    const bool bypassed = bypassParameter != nullptr && bypassParameter->get();
    if (numChannels == 0 || numSamples == 0 || (bypassed && ! ModuleHooks::runsWhileBypassed<ProductModule::Effect>()))
        return;

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) numSamples);

    // One NaN or absurd sample from the host would otherwise live on in the effect's filters.
    if (! bypassed)
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            SampleGuard::sanitise (block.getChannelPointer (ch), (size_t) numSamples);

    juce::dsp::ProcessContextReplacing<float> context (block);
    effect.process (context);
}

void ZUVBasePluginAudioProcessor::updateTransport (int numSamples)
{
    const auto transport = wrapperType == wrapperType_Standalone
                               ? standaloneTransport.next (numSamples, UsableRate::of (getSampleRate()))
                               : HostTransport::fromPlayHead (getPlayHead(), bpm.load(), ppqPosition.load());

    ProductModule::transport (effect, transport);

    isPlaying = transport.playing;
    bpm = transport.bpm;
    ppqPosition = transport.ppqPosition;
}

double ZUVBasePluginAudioProcessor::getTailLengthSeconds() const
{
    // Before the first prepare the rate is 0 and nothing rings; after one the effect runs at a usable rate.
    return ModuleHooks::tailSeconds (effect, getSampleRate() == 0.0 ? 0.0 : UsableRate::of (getSampleRate()));
}
bool ZUVBasePluginAudioProcessor::acceptsMidi() const { return false; }
bool ZUVBasePluginAudioProcessor::producesMidi() const { return false; }
bool ZUVBasePluginAudioProcessor::isMidiEffect() const { return false; }

// A product whose window is not built yet gives hosts the framework's generic editor of its
// parameters.
juce::AudioProcessorEditor* ZUVBasePluginAudioProcessor::createEditor()
{
    FrameworkXErrors::keepFromHost();
#if QUILLMOOR_MODULE_WINDOW
    return new AudioPluginAudioProcessorEditor (*this);
#else
    return new juce::GenericAudioProcessorEditor (*this);
#endif
}

bool ZUVBasePluginAudioProcessor::hasEditor() const { return true; }

// The effect's own switch is the host's bypass, so hosts list exactly the product's parameters
// and a bypass they automate is saved with the state.
juce::AudioProcessorParameter* ZUVBasePluginAudioProcessor::getBypassParameter() const { return bypassParameter; }

int ZUVBasePluginAudioProcessor::getNumPrograms() { return 1; }
int ZUVBasePluginAudioProcessor::getCurrentProgram() { return 0; }
void ZUVBasePluginAudioProcessor::setCurrentProgram (int) {}

// Hosts and validators refuse an empty name for the one program, so it carries the product's.
const juce::String ZUVBasePluginAudioProcessor::getProgramName (int) { return QUILLMOOR_PRODUCT_NAME; }
void ZUVBasePluginAudioProcessor::changeProgramName (int, const juce::String&) {}

void ZUVBasePluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    restoredState.save (destData, [this] (juce::ValueTree& state) {
        state.setProperty (simplePageProperty, distUIState.load(), nullptr);
        state.setProperty (darkThemeProperty, isShowingLightMode.load(), nullptr);
    });
}

void ZUVBasePluginAudioProcessor::catchUpWithRestoredState() { restoredState.catchUp(); }

void ZUVBasePluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // A refused state changes nothing at all, the window's settings included.
    const auto restored = restoredState.restorable (StateStream::read (data, (size_t) sizeInBytes));
    if (! restored.isValid())
        return;

    restoredState.restore (restored, [&] {
        if (restored.hasProperty (simplePageProperty))
            distUIState = (bool) restored.getProperty (simplePageProperty);
        if (restored.hasProperty (darkThemeProperty))
            isShowingLightMode = (bool) restored.getProperty (darkThemeProperty);
    });
}

bool ZUVBasePluginAudioProcessor::replaceParameterState (const juce::ValueTree& newState)
{
    // A tree of another type is not one of our states; taking it would drop every parameter.
    if (! newState.isValid() || ! newState.hasType (apvts.state.getType()))
        return false;

    [[maybe_unused]] const auto hold = ModuleHooks::holdForStateReplacement (effect);
    apvts.replaceState (newState);
    return true;
}

bool ZUVBasePluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    if (in == out)
        return true;
    return ProductModule::acceptsMonoIntoStereo && in == juce::AudioChannelSet::mono()
           && out == juce::AudioChannelSet::stereo();
}

void ZUVBasePluginAudioProcessor::handleAsyncUpdate()
{
    catchUpWithRestoredState();
    setLatencySamples (latencySamples.load());
}

// Every parameter is heard by the effect that owns it; the processor itself listens to none.
void ZUVBasePluginAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    effect.parameterChanged (id, value);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZUVBasePluginAudioProcessor();
}
