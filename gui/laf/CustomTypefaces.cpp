/*
 * Loads the embedded font files when the shared object is built and makes fonts from them on
 * request. Each font getter passes a member pointer to fontFrom, which borrows the shared object
 * for the call and reads that face from it. The returned Font keeps its own reference to the
 * typeface, so it stays usable after the borrow ends.
 */
#include "gui/laf/CustomTypefaces.h"

#include "core/ResourceTable.h"

#include <atomic>

namespace
{
std::atomic<int> numConstructed { 0 };

juce::Typeface::Ptr loadFace (const char* resourceName)
{
    int size = 0;
    const auto* data = ResourceTable::getNamedResource (resourceName, size);
    // A missing face stays empty; fonts made from it fall back to the default face.
    if (data == nullptr || size <= 0)
        return {};
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

template <typename Member>
juce::Font fontFrom (Member member)
{
    // This local holder is counted too, so a reference count of 1 below means that nobody else
    // holds the faces.
    const TypefaceHolder typefaces;
    // Alone, this call built all seven faces and drops them on return: the caller (or its
    // window) should hold a TypefaceHolder.
    jassert (typefaces.getReferenceCount() > 1);
    const auto& face = typefaces.get().*member;
    return face != nullptr ? juce::Font (face) : juce::Font();
}
} // namespace

CustomTypefaces::CustomTypefaces()
    : baiJamjureeRegular (loadFace ("BaiJamjureeRegular_ttf")),
      baiJamjureeBold (loadFace ("BaiJamjureeBold_ttf")),
      syncopateBold (loadFace ("SyncopateBold_ttf")),
      syncopateRegular (loadFace ("SyncopateRegular_ttf")),
      interRegular (loadFace ("InterRegular_otf")),
      interBold (loadFace ("InterBold_otf")),
      interSemiBold (loadFace ("InterSemiBold_otf"))
{
    ++numConstructed;
}

CustomTypefaces::~CustomTypefaces()
{
    // The reverse of the declaration order, which is also the order in which the members would be
    // destroyed.
    interSemiBold = nullptr;
    interBold = nullptr;
    interRegular = nullptr;
    syncopateRegular = nullptr;
    syncopateBold = nullptr;
    baiJamjureeBold = nullptr;
    baiJamjureeRegular = nullptr;
}

int CustomTypefaces::getNumConstructed() noexcept { return numConstructed.load(); }

namespace Utility
{
juce::Font getBaiJamjureeRegular() { return fontFrom (&CustomTypefaces::baiJamjureeRegular); }
juce::Font getBaiJamjureeBold() { return fontFrom (&CustomTypefaces::baiJamjureeBold); }
juce::Font getInterFont() { return fontFrom (&CustomTypefaces::interRegular); }
juce::Font getInterBoldFont() { return fontFrom (&CustomTypefaces::interBold); }

// Hands out the face itself, so a face that failed to load arrives as null, where the font getters
// give a default font instead.
juce::Typeface::Ptr getInterTypeface()
{
    const TypefaceHolder typefaces;
    jassert (typefaces.getReferenceCount() > 1);
    return typefaces->interRegular;
}
} // namespace Utility
