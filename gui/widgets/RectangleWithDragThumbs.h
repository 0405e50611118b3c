#pragma once

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/CustomTypefaces.h"
#include "gui/widgets/FlutterAndWowLineComponent.h"
#include "gui/widgets/SharedTick.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ZUVBasePluginAudioProcessor;

// A round handle the user drags across an XY pad; the pad turns its position into two
// parameter values. Its help text (juce::Component's) is what the main window shows on hover.
class Thumb : public juce::Component
{
public:
    Thumb();
    ~Thumb() override;

    std::function<void()> onReset;                    // double-click
    std::function<void (juce::Point<double>)> onMove;  // top-left corner in the pad, after each drag step
    // A drag's press and release, so the pad can bracket the parameter writes in one gesture.
    std::function<void()> onDragStart, onDragEnd;

    int normalSize = 16;
    int hoverSize = 20;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;

    juce::Colour outerTopColour { 0xff4c596a };
    juce::Colour outerBottomColour { 0xff1b1f29 };
    juce::Colour innerTopColour { 0xffe5ebf4 };
    juce::Colour innerBottomColour { 0xffccd5e0 };

    juce::Rectangle<int> parentBounds;
    bool isHovered = false;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isBeingDragged() const noexcept { return dragging; }

private:
    // Sizes are design units: a thumb grows with the window like everything else.
    int pixels (int designSize) const;
    void resizeAroundCentre (int side);

    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Thumb)
};

// An XY pad: one thumb per (x, y) pair of parameter IDs, each setting two host parameters by
// its position, over a background picture, with one animated modulation curve per pair that
// the owner may show behind the thumbs. The parameters are followed through hidden sliders
// bound by slider attachments; a drag writes both parameters inside one change gesture.
class RectangleWithDragThumbs : public juce::Component,
                                public juce::Slider::Listener,
                                public SharedTick
{
    // First, so the faces and pictures are there for every member built from them.
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    // backgroundSvg may be null (the default pad background is used).
    RectangleWithDragThumbs (ZUVBasePluginAudioProcessor& processor, const juce::Array<juce::String>& parameterIDs,
                             const char* backgroundSvg, int backgroundSvgSize, bool isTempoSynced,
                             juce::StringArray labels, std::vector<double> noteDivisions);

    // The same with the background picture named by its resource ("rate_depth_rectangle_background_svg");
    // an empty or unknown name keeps the default background.
    RectangleWithDragThumbs (ZUVBasePluginAudioProcessor& processor, const juce::Array<juce::String>& parameterIDs,
                             const juce::String& backgroundResourceName, bool isTempoSynced, juce::StringArray labels,
                             std::vector<double> noteDivisions);

    ~RectangleWithDragThumbs() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // Recomputes every thumb and curve from the hidden sliders; the argument is not read, so an
    // owner calls it with nullptr to refresh (for instance when the host tempo changes).
    void sliderValueChanged (juce::Slider*) override;

    void thumbMoveCallback();
    void thumbResetCallback();

    // One 16 ms tick of the disabled fade (the timer calls it; tests call it directly).
    void stepFade();
    void enablementChanged() override;

    juce::OwnedArray<juce::Slider> xSliders, ySliders;
    std::vector<std::unique_ptr<FlutterAndWowLineComponent>> curves;
    std::vector<std::unique_ptr<Thumb>> thumbs;
    ZUVBasePluginAudioProcessor& processor;
    juce::Font labelFont;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> xAttachments, yAttachments;
    juce::Array<juce::String> parameterIDs;
    bool stackCurves = false;
    bool curvesFollowTempo = false;
    int normalThumbSize = 16; // design units, like every length; pixels are these times the scale
    int hoverThumbSize = 20;
    bool isDraggingThumb = false;
    bool isTempoSynced = false;
    std::vector<double> noteDivisions;
    float cachedMasterLevel = 1.0f;
    float tickedMasterLevel = -1.0f; // the level the timer last handed to the curves
    std::unique_ptr<juce::Drawable> background;
    bool showLabels = true;
    int fadeCounter = 30;
    juce::StringArray labels;
    // A module product has no master level: its pad draws its curves at full level.
    bool followMasterLevel = true;

    // The texts drawn under and beside the pad for the first thumb.
    juce::String xLabelText() const;
    juce::String yLabelText() const;

private:
    void build (const char* backgroundSvg, int backgroundSvgSize, const juce::String& backgroundResourceName);
    void timerCallback() override;
    void moveThumb (size_t index, juce::Point<double> topLeft);
    void resetThumb (size_t index);
    void beginDrag (size_t index);
    void endDrag (size_t index);
    juce::RangedAudioParameter* parameterAt (int idIndex) const;
    int thumbPixels (int designSize) const;
    float curveRate (size_t index) const;

    std::vector<bool> gestureOpen;
    juce::Image backgroundCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RectangleWithDragThumbs)
};
