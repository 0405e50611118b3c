/*
 * Shows the sliding picture panel as each page sets it up, bound to a real choice parameter from
 * the gallery's context. CarouselDemo loads the pictures, hands them to the panel, puts the
 * parameter on the wanted option and then binds it. Colours and the disabled state come last.
 */
#include "gallery/Gallery.h"

#include "gui/laf/ArtworkCache.h"
#include "gui/widgets/SlidingImagePanel.h"

namespace
{
// A page's carousel: its pictures, bound to its choice parameter, on a given option.
class CarouselDemo : public juce::Component
{
public:
    CarouselDemo (const Gallery::Context& c, const juce::StringArray& pictures, const juce::String& parameterID,
                  int index, juce::Colour accent, bool disabled)
    {
        std::vector<std::unique_ptr<juce::Drawable>> drawables;
        for (const auto& name : pictures)
            drawables.push_back (artwork->getDrawable (name));
        carousel = std::make_unique<SlidingImagePanel> (std::move (drawables), c.apvts);

        // An unknown ID, or a parameter that is not a choice, gives null here. The panel then
        // shows its pictures with no choices bound to it.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (c.apvts.getParameter (parameterID)))
        {
            // Hosts work in the range 0 to 1, so the option index is converted first; with five
            // options, index 2 becomes 0.5. The value goes to the parameter in the context, not
            // just to this panel, and is set before the panel is bound.
            choice->setValueNotifyingHost (choice->convertTo0to1 ((float) index));
            carousel->setPresetChoices (choice);
        }
        carousel->selectedDotColour = accent;
        // Grey doubles as the mark for no accent: the dot still takes it, but the name keeps the
        // panel's own colour.
        if (accent != juce::Colours::grey)
            carousel->nameColour = accent;
        addAndMakeVisible (*carousel);

        // Disabling comes before the ticks, so the 30 steps run in the disabled state and the
        // entry shows their result.
        if (disabled)
        {
            carousel->setEnabled (false);
            for (int i = 0; i < 30; ++i)
                carousel->tick();
        }
    }

    // Destroys the panel while the artwork holder and this parent component still exist.
    ~CarouselDemo() override { carousel.reset(); }

    void resized() override { carousel->setBounds (getLocalBounds()); }

private:
    ArtworkHolder artwork;
    std::unique_ptr<SlidingImagePanel> carousel;
};

// Pictures reach the panel in list order, so moving a name changes which index it sits at. The
// lists live at namespace scope, where the entries' lambdas can use them without a capture.
const juce::StringArray noisePictures { "vinyl_svg", "Tape_noise_svg", "VHS_svg", "Gramophone_svg",
                                        "Radio_svg", "Film_Projector_svg", "Noises_svg", "Weather_svg" };
const juce::StringArray stylePictures { "turntable_svg", "waped_LP_svg", "Off_center_svg", "Reel_to_Reel_svg",
                                        "Worn_Casette_svg", "Microcasette_svg", "VHS_Camcorder_svg" };
const juce::StringArray modelPictures { "Tape_svg", "Soft_Clipper_svg", "Tube_svg", "Fuzz_svg", "Diode_svg" };
const juce::StringArray reverbPictures { "Spring_icon_svg", "Room_icon_svg", "Hall_icon_svg", "Chamber_icon_svg",
                                         "Plate_icon_svg" };
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Carousel", "Noise type (accent name and dot)", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<CarouselDemo> (c, noisePictures, "paramTab1Choices", 0, juce::Colour (0xffa983d8), false);
});
QUILLMOOR_GALLERY_ENTRY ("Carousel", "Modulation style", 154, 124, [] (const Gallery::Context& c) {
    // Indices count from zero, so 3 lands on Reel_to_Reel_svg.
    return std::make_unique<CarouselDemo> (c, stylePictures, "wobbleChoices", 3, juce::Colours::grey, false);
});
QUILLMOOR_GALLERY_ENTRY ("Carousel", "Saturation model", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<CarouselDemo> (c, modelPictures, "distModel", 2, juce::Colours::grey, false);
});
QUILLMOOR_GALLERY_ENTRY ("Carousel", "Reverb type", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<CarouselDemo> (c, reverbPictures, "reverbChoices", 4, juce::Colours::grey, false);
});
QUILLMOOR_GALLERY_ENTRY ("Carousel", "Module bypassed (faded out)", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<CarouselDemo> (c, reverbPictures, "reverbChoices", 4, juce::Colours::grey, true);
});
