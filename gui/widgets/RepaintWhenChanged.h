#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// What a component's picture is made from, read at every tick and compared with what it was made
// from at the previous one: a component is repainted only when that differs, so a window whose
// controls stand still paints nothing.
class DrawnFrom
{
public:
    DrawnFrom& operator<< (double v)
    {
        values.push_back (v);
        return *this;
    }
    DrawnFrom& operator<< (bool v) { return *this << (v ? 1.0 : 0.0); }
    DrawnFrom& operator<< (int v) { return *this << (double) v; }
    DrawnFrom& operator<< (float v) { return *this << (double) v; }
    DrawnFrom& operator<< (juce::Colour c) { return *this << (double) c.getARGB(); }
    DrawnFrom& operator<< (const juce::String& s) { return *this << (double) s.hashCode64() << s.length(); }

    bool operator== (const DrawnFrom& other) const { return values == other.values; }

    void clear() { values.clear(); }

private:
    std::vector<double> values;
};

class RepaintWhenChanged
{
public:
    using Reader = std::function<void (DrawnFrom&)>;

    // `read` appends everything `component` draws from that does not repaint it by itself.
    void watch (juce::Component& component, Reader read) { entries.push_back ({ &component, std::move (read), {} }); }

    // Reads every watched component that is on view and repaints those whose reading changed.
    // A hidden component is not read: showing it repaints it anyway, and reading a knob's text
    // notes a master-level change the hidden knob never showed.
    void check()
    {
        for (auto& entry : entries)
        {
            if (entry.component == nullptr || ! onView (*entry.component))
                continue;
            scratch.clear();
            entry.read (scratch);
            if (scratch == entry.last)
                continue;
            // The first reading repaints too: the state may have moved since the first paint.
            std::swap (entry.last, scratch);
            entry.component->repaint();
        }
    }

    // Visible itself and in every parent up to its window.
    static bool onView (const juce::Component& c)
    {
        for (auto* p = &c; p != nullptr; p = p->getParentComponent())
            if (! p->isVisible())
                return false;
        return true;
    }

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> component;
        Reader read;
        DrawnFrom last;
    };
    std::vector<Entry> entries;
    DrawnFrom scratch;
};
