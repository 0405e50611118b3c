#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The seven embedded faces. One object exists while anything holds it through a
// juce::SharedResourcePointer<CustomTypefaces> (use the TypefaceHolder alias as a member of
// every editor, window and look-and-feel that draws text); the last holder to go releases it,
// so nothing of it outlives JUCE's font and leak-check shutdown.
class CustomTypefaces
{
public:
    CustomTypefaces();
    ~CustomTypefaces();

    // Syncopate and Inter SemiBold have no getter below; read them through a holder.
    juce::Typeface::Ptr baiJamjureeRegular;
    juce::Typeface::Ptr baiJamjureeBold;
    juce::Typeface::Ptr syncopateBold;
    juce::Typeface::Ptr syncopateRegular;
    juce::Typeface::Ptr interRegular;
    juce::Typeface::Ptr interBold;
    juce::Typeface::Ptr interSemiBold;

    // How many holders have been built in this process, so a test can tell reuse from rebuild.
    static int getNumConstructed() noexcept;

    JUCE_DECLARE_NON_COPYABLE (CustomTypefaces)
};

using TypefaceHolder = juce::SharedResourcePointer<CustomTypefaces>;

namespace Utility
{
// Fonts on the shared faces. Each call borrows the live holder (a lock and a reference count)
// and builds nothing while one exists; with no holder alive it builds the faces for that call
// only, so callers keep a TypefaceHolder member.
juce::Font getBaiJamjureeRegular();
juce::Font getBaiJamjureeBold();
juce::Font getInterFont();
juce::Font getInterBoldFont();
juce::Typeface::Ptr getInterTypeface();
} // namespace Utility
