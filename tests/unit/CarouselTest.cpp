/*
 * Exercises a SlidingImagePanel bound to choice parameters of a real plugin processor, checking
 * that its index, the parameter and the gestures reported to the host stay in step. The processor
 * is shared by the whole suite, while each test builds its own panel and starts from the first
 * "reverbChoices" entry. Time is simulated: the panel reads `now` through its clock callback, so a
 * test moves `now` and then calls tick() to play out a held arrow.
 */
#include "core/PluginProcessor.h"
#include "gui/widgets/SlidingImagePanel.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace WidgetTestSupport;

namespace
{
class Carousel : public testing::Test
{
protected:
    // Parameter values outlive a test because the processor does; SetUp puts back only
    // "reverbChoices", so a test must set any other parameter it relies on.
    static void SetUpTestSuite() { processor = new ZUVBasePluginAudioProcessor(); }
    static void TearDownTestSuite()
    {
        delete processor;
        processor = nullptr;
    }

    void SetUp() override
    {
        // The picture list is empty, so the wrap at five entries comes from the bound parameter's
        // choices.
        carousel = std::make_unique<SlidingImagePanel> (std::vector<std::unique_ptr<juce::Drawable>> {}, processor->apvts);
        carousel->clock = [this] { return now; };
        root.addAndMakeVisible (*carousel);
        root.setSize (154, 124);
        carousel->setBounds (root.getLocalBounds());
        // The cast gives null for a missing ID or another parameter type; the fatal assertion then
        // keeps the test body from running.
        choice = dynamic_cast<juce::AudioParameterChoice*> (processor->apvts.getParameter ("reverbChoices"));
        ASSERT_NE (choice, nullptr);
        choice->setValueNotifyingHost (0.0f);
    }

    static inline ZUVBasePluginAudioProcessor* processor = nullptr;
    // Declared before the panel so that it is destroyed after it: the child goes while its parent
    // still exists.
    Root root;
    std::unique_ptr<SlidingImagePanel> carousel;
    juce::AudioParameterChoice* choice = nullptr;
    double now = 1000.0;
};
} // namespace

// The arrows wrap at both ends; every step reaches the host as one complete gesture.
TEST_F (Carousel, ArrowsWrapAndWriteOneGesturePerStep)
{
    carousel->setPresetChoices (choice);
    ASSERT_EQ (choice->choices.size(), 5);
    HostView host (*choice);

    struct Step
    {
        CarouselArrowButton* arrow;
        int expected;
    };
    // From index 0, the first step back wraps to 4 and the next step forward wraps to 0 again.
    const Step steps[] { { &carousel->prevButton, 4 }, { &carousel->nextButton, 0 }, { &carousel->nextButton, 1 },
                         { &carousel->prevButton, 0 }, { &carousel->prevButton, 4 }, { &carousel->prevButton, 3 } };
    for (const auto& step : steps)
    {
        step.arrow->click();
        EXPECT_EQ (carousel->currentIndex, step.expected);
        EXPECT_EQ (choice->getIndex(), step.expected);
    }
    EXPECT_EQ (host.begins, 6);
    EXPECT_EQ (host.ends, 6);
    // Equal begin and end counts could also come from nested gestures, so the depth is checked
    // separately.
    EXPECT_EQ (host.maxDepth, 1);
    EXPECT_EQ (host.valuesOutsideGesture, 0);
}

// The owner's listeners run after the carousel's, so they see the index already stepped.
TEST_F (Carousel, OwnerListenersSeeTheSteppedIndex)
{
    carousel->setPresetChoices (choice);
    struct Owner : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { seen = carousel->currentIndex; }
        SlidingImagePanel* carousel;
        // No valid index is -1, so a callback that never ran cannot pass.
        int seen = -1;
    } owner;
    owner.carousel = carousel.get();
    carousel->nextButton.addListener (&owner);
    carousel->nextButton.click();
    EXPECT_EQ (owner.seen, 1);
    // The listener is a local that dies before the fixture's panel, so the button must let go of
    // it here.
    carousel->nextButton.removeListener (&owner);
}

// Host automation and a rebind move the picture; the parameter is followed, not polled.
TEST_F (Carousel, FollowsTheBoundParameter)
{
    carousel->setPresetChoices (choice);
    // With five choices, index 3 is 3/4 = 0.75 in the host's range.
    choice->setValueNotifyingHost (choice->convertTo0to1 (3.0f));
    EXPECT_EQ (carousel->currentIndex, 3);

    auto* other = dynamic_cast<juce::AudioParameterChoice*> (processor->apvts.getParameter ("distModel"));
    ASSERT_NE (other, nullptr);
    // Set before binding, so the index 2 below has to come from the rebind itself, not from a
    // change notification.
    other->setValueNotifyingHost (other->convertTo0to1 (2.0f));
    carousel->setPresetChoices (other);
    EXPECT_EQ (carousel->currentIndex, 2);
    EXPECT_EQ (carousel->parameterID, "distModel");
    choice->setValueNotifyingHost (choice->convertTo0to1 (1.0f)); // the old binding is gone
    EXPECT_EQ (carousel->currentIndex, 2);
}

// Holding an arrow: a step at the press, the next after 300 ms, then one every 100 ms; none on release.
TEST_F (Carousel, HeldArrowRepeatsAfter300MsThenEvery100Ms)
{
    carousel->setPresetChoices (choice);
    auto& next = carousel->nextButton;
    next.setState (juce::Button::buttonDown); // the press; its own step is the framework's click
    next.click();
    EXPECT_EQ (carousel->currentIndex, 1);

    struct Tick
    {
        double at;
        int index;
    };
    for (const auto& t : { Tick { 1016, 1 }, Tick { 1299, 1 }, Tick { 1300, 2 }, Tick { 1316, 2 }, Tick { 1399, 2 },
                           Tick { 1400, 3 }, Tick { 1500, 4 }, Tick { 1600, 0 } })
    {
        now = t.at;
        carousel->tick();
        EXPECT_EQ (carousel->currentIndex, t.index) << "at " << t.at << " ms";
    }

    next.setState (juce::Button::buttonNormal);
    // Well past 1700 ms, when a still-held arrow would have stepped again.
    now = 2000.0;
    carousel->tick();
    EXPECT_EQ (carousel->currentIndex, 0);

    // A stalled message thread gives one late step, not a burst.
    next.setState (juce::Button::buttonDown);
    // 3000 ms after the press at 2000, 28 repeats would be due (2300 to 5000); catching up would
    // end on index 3, not 1.
    now = 5000.0;
    carousel->tick();
    EXPECT_EQ (carousel->currentIndex, 1);
    next.setState (juce::Button::buttonNormal);
}

TEST_F (Carousel, NoChoicesYetMeansTheArrowsDoNothing)
{
    carousel->prevButton.click();
    carousel->nextButton.click();
    EXPECT_EQ (carousel->currentIndex, 0);

    carousel->setPresetChoices (choice);
    carousel->setPresetChoices (nullptr);
    // Had the null rebind left the old binding in place, this click would move to 1.
    carousel->nextButton.click();
    EXPECT_EQ (carousel->currentIndex, 0);
    EXPECT_TRUE (carousel->parameterID.isEmpty());
}
