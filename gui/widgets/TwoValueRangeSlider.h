#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A horizontal slider with a low and a high thumb. Besides dragging either thumb, the user can
// grab the band between them and slide both at once; a double-click opens the band to the
// whole range.
class TwoValueRangeSlider : public juce::Slider
{
public:
    TwoValueRangeSlider();
    ~TwoValueRangeSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // Band drags and double-clicks move both values without the slider's own drag start and
    // end, so whoever writes parameters from this slider hears about them here.
    struct BandListener
    {
        virtual ~BandListener() = default;
        virtual void bandGestureStarted() = 0;
        virtual void bandGestureEnded() = 0;
    };
    void addBandListener (BandListener* listener) { bandListeners.add (listener); }
    void removeBandListener (BandListener* listener) { bandListeners.remove (listener); }

    // A press closer than this to a thumb grabs the thumb, not the band.
    static constexpr float thumbGrabPixels = 8.0f;

    bool isDraggingBand = false;
    float bandMouseDownX = 0.0f;
    double bandStartMin = 0.0, bandStartMax = 0.0;
    double bandWidth = 0.0;

private:
    juce::ListenerList<BandListener> bandListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueRangeSlider)
};

// Binds a two-value slider to a low and a high parameter: each parameter moves one thumb, each
// thumb writes one parameter, and every user change is reported to the host inside change
// gestures (one per thumb drag, both parameters for a band drag or a double-click).
class TwoValueSliderAttachment : private juce::Slider::Listener,
                                 private TwoValueRangeSlider::BandListener
{
public:
    TwoValueSliderAttachment (juce::Slider& slider, juce::RangedAudioParameter& lowParameter,
                              juce::RangedAudioParameter& highParameter, float unused = 0.0f);
    ~TwoValueSliderAttachment() override;

    // The parameter value at which the slider's skew puts the middle of the track.
    static constexpr double midPointValue = 632.0;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void bandGestureStarted() override;
    void bandGestureEnded() override;

    static void beginGesture (juce::RangedAudioParameter&, bool& active);
    void showParameterValues();
    static void writeIfChanged (juce::RangedAudioParameter& parameter, float value);

    juce::Slider& slider;
    juce::RangedAudioParameter& lowParameter;
    juce::RangedAudioParameter& highParameter;
    float lastMin = 0.0f, lastMax = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> lowAttachment, highAttachment;
    bool lowGestureActive = false, highGestureActive = false;
    bool writingParameters = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueSliderAttachment)
};
