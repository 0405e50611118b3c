// An empty window of the framework alone, at a module window's size: what any window costs here
// before anything of ours is drawn or ticks. bench/window-cpu measures it beside the products.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class EmptyWindow : public juce::DocumentWindow
{
public:
    EmptyWindow() : juce::DocumentWindow ("Empty window", juce::Colours::grey, 0)
    {
        setUsingNativeTitleBar (true);
        auto content = std::make_unique<juce::Component>();
        content->setSize (400, 545);
        setContentOwned (content.release(), true);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }
};

class EmptyWindowApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty window"; }
    const juce::String getApplicationVersion() override { return "1"; }
    void initialise (const juce::String&) override { window = std::make_unique<EmptyWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<EmptyWindow> window;
};
} // namespace

START_JUCE_APPLICATION (EmptyWindowApp)
