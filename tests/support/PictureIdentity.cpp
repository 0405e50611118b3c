#include "support/MessageLoop.h"
#include "support/PictureIdentity.h"

#include "gui/widgets/SharedTick.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

namespace PictureIdentity
{
// Every repaint of the window or of any component inside it ends here, as it would reach the
// window's peer on screen.
class Watch::Recorder : public juce::CachedComponentImage
{
public:
    explicit Recorder (juce::Component& c) : owner (c) {}

    // The window is the top component: nothing paints it through its parent.
    void paint (juce::Graphics&) override {}

    bool invalidateAll() override
    {
        areas.clear();
        areas.add (owner.getLocalBounds());
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area.getIntersection (owner.getLocalBounds()));
        return true;
    }

    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> areas;
};

// A window that is not on the desktop is not showing, and JUCE repaints a moved or resized
// child only in a showing window: this repaints what it would, the old and the new place.
class Watch::MoveRecorder : private juce::ComponentListener
{
public:
    MoveRecorder (juce::Component& w, Recorder& r) : window (w), recorder (r) { follow(); }

    ~MoveRecorder() override
    {
        for (auto& [component, bounds] : places)
            component->removeComponentListener (this);
    }

    // Listens to every component in the window, those added since included.
    void follow() { follow (window); }

private:
    void follow (juce::Component& c)
    {
        if (&c != &window && places.find (&c) == places.end())
        {
            c.addComponentListener (this);
            places[&c] = c.getBounds();
        }
        for (auto* child : c.getChildren())
            follow (*child);
    }

    void componentMovedOrResized (juce::Component& c, bool, bool) override
    {
        const auto before = std::exchange (places[&c], c.getBounds());
        if (! c.isVisible())
            return;
        for (auto* p = c.getParentComponent(); p != &window; p = p->getParentComponent())
            if (p == nullptr || ! p->isVisible())
                return;
        auto* parent = c.getParentComponent();
        for (const auto& area : { before, c.getBounds() })
            recorder.invalidate (window.getLocalArea (parent, area));
    }

    void componentBeingDeleted (juce::Component& c) override { places.erase (&c); }

    juce::Component& window;
    Recorder& recorder;
    std::map<juce::Component*, juce::Rectangle<int>> places;
};

Watch::Watch (juce::Component& w, float s) : window (&w), scale (s)
{
    recorder = new Recorder (w);
    w.setCachedComponentImage (recorder);
    w.setVisible (true);
    moves = std::make_unique<MoveRecorder> (w, *recorder);
    kept = paintWhole();
    recorder->areas.clear();
}

Watch::~Watch()
{
    moves.reset();
    if (window != nullptr)
        window->setCachedComponentImage (nullptr);
}

void Watch::tick()
{
    if (window == nullptr)
        return;

    // One round of the windows' shared tick, as its timer calls it, in the order the ticks started.
    SharedTick::tickAllNow();

    // A component that runs a timer of its own, publicly, is ticked too. Collected first: a
    // callback may add or remove components.
    juce::Array<juce::Component::SafePointer<juce::Component>> timed;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c) {
        if (auto* timer = dynamic_cast<juce::Timer*> (&c); timer != nullptr && timer->isTimerRunning())
            timed.add (&c);
        for (auto* child : c.getChildren())
            collect (*child);
    };
    collect (*window);
    for (auto& c : timed)
        if (auto* timer = dynamic_cast<juce::Timer*> (c.getComponent()); timer != nullptr && timer->isTimerRunning())
            timer->timerCallback();

    // Other timers, and the messages the ticks posted, run from the message loop for one period.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 17.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    for (int i = 0; i < 200; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
    moves->follow();
}

void Watch::paintInto (juce::Image& image, const juce::RectangleList<int>& area) const
{
    // Whole pixels around each area, as a peer repaints a scaled window.
    juce::RectangleList<int> pixels;
    for (const auto& r : area)
        pixels.add ((r.toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds()));
    if (pixels.isEmpty())
        return;

    for (const auto& r : pixels)
        image.clear (r);

    juce::Graphics g (image);
    g.reduceClipRegion (pixels);
    g.addTransform (juce::AffineTransform::scale ((float) image.getWidth() / (float) window->getWidth(),
                                                  (float) image.getHeight() / (float) window->getHeight()));
    window->paintEntireComponent (g, true);
}

juce::Image Watch::paintWhole() const
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (scale * (float) window->getWidth()),
                       juce::roundToInt (scale * (float) window->getHeight()), true);
    paintInto (image, juce::RectangleList<int> (window->getLocalBounds()));
    return image;
}

::testing::AssertionResult Watch::matchesFreshPicture()
{
    if (window == nullptr)
        return ::testing::AssertionFailure() << "the window is gone";

    moves->follow();
    repainted = recorder->areas;
    recorder->areas.clear();

    const auto fresh = paintWhole();
    if (fresh.getBounds() != kept.getBounds())
    {
        // A new size repaints everything; anything else is a size change no repaint reported.
        if (! repainted.containsRectangle (window->getLocalBounds()))
            return ::testing::AssertionFailure() << "the window changed size without a repaint";
        kept = fresh;
        seams.clear();
        return ::testing::AssertionSuccess();
    }

    paintInto (kept, repainted);

    // JUCE's software renderer clips a filled path at the left or right edge of a repainted area with a
    // little less coverage than it gives the same pixel inside an area (a step or two of 255),
    // as on screen: such a column is a seam, not a stale picture, until something repaints it.
    for (const auto& r : repainted)
        seams.subtract ((r.toFloat() * scale).getSmallestIntegerContainer());
    for (const auto& r : repainted)
    {
        const auto p = (r.toFloat() * scale).getSmallestIntegerContainer();
        seams.add (p.withLeft (p.getRight() - 1));
        seams.add (p.withWidth (1));
    }
    const auto sameButSeam = [this] (int x, int y, juce::Colour c, juce::Colour d) {
        const auto near = [] (juce::uint8 u, juce::uint8 v) { return std::abs ((int) u - (int) v) <= 3; };
        return seams.containsPoint ({ x, y }) && near (c.getAlpha(), d.getAlpha()) && near (c.getRed(), d.getRed())
               && near (c.getGreen(), d.getGreen()) && near (c.getBlue(), d.getBlue());
    };

    const juce::Image::BitmapData a (kept, juce::Image::BitmapData::readOnly),
        b (fresh, juce::Image::BitmapData::readOnly);
    int differing = 0;
    juce::Point<int> first;
    juce::Rectangle<int> where;
    for (int y = 0; y < fresh.getHeight(); ++y)
        for (int x = 0; x < fresh.getWidth(); ++x)
            if (const auto c = a.getPixelColour (x, y), d = b.getPixelColour (x, y); c != d && ! sameButSeam (x, y, c, d))
            {
                if (differing++ == 0)
                    first = { x, y };
                where = where.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : where.getUnion ({ x, y, 1, 1 });
            }

    if (differing == 0)
        return ::testing::AssertionSuccess();

    // QUILLMOOR_PICTURE_DUMP names a folder for both pictures of a mismatch, to look at.
    if (const auto* dump = std::getenv ("QUILLMOOR_PICTURE_DUMP"))
    {
        static int mismatch = 0;
        ++mismatch;
        for (const auto& [name, image] : { std::pair<const char*, const juce::Image*> { "kept", &kept }, { "fresh", &fresh } })
        {
            const auto file = juce::File (dump).getChildFile (juce::String (mismatch) + "-" + name + ".png");
            file.deleteFile();
            if (juce::FileOutputStream out (file); out.openedOk())
                juce::PNGImageFormat().writeImageToStream (*image, out);
        }
    }

    auto failure = ::testing::AssertionFailure();
    failure << differing << " stale pixels within " << where.toString() << " (pixels at scale " << scale
            << "); first at " << first.toString() << ": kept " << a.getPixelColour (first.x, first.y).toString()
            << ", fresh " << b.getPixelColour (first.x, first.y).toString() << "; repainted:";
    for (const auto& r : repainted)
        failure << " [" << r.toString() << "]";
    return failure;
}
} // namespace PictureIdentity
