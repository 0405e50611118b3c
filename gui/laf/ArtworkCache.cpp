/*
 * Turns embedded resource bytes into images and drawables and keeps each result under its name, so
 * a repeated request skips the parsing. Both getters hold the same lock through look-up and
 * decode, so two threads asking for one name cannot decode it twice. The two maps are separate: a
 * name requested both as image and as drawable is parsed once for each.
 */
#include "gui/laf/ArtworkCache.h"

#include "core/ResourceTable.h"

namespace
{
// The table's own look-up compares name hashes only; the exact-name check keeps a mistyped
// name from quietly returning another picture.
const char* findResource (const juce::String& name, int& size)
{
    size = 0;
    if (name.isEmpty() || ResourceTable::getNamedResourceOriginalFilename (name.toRawUTF8()) == nullptr)
        return nullptr;
    return ResourceTable::getNamedResource (name.toRawUTF8(), size);
}
} // namespace

ArtworkCache::~ArtworkCache() = default;

juce::Image ArtworkCache::getImage (const juce::String& resourceName)
{
    const juce::ScopedLock sl (lock);
    if (const auto found = images.find (resourceName); found != images.end())
        return found->second;

    juce::Image image;
    int size = 0;
    if (const auto* data = findResource (resourceName, size); data != nullptr && size > 0)
    {
        ++numDecodes;
        image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
    // Stored even when invalid, so a name that is missing or does not decode is not tried again.
    images.emplace (resourceName, image);
    return image;
}

std::unique_ptr<juce::Drawable> ArtworkCache::getDrawable (const juce::String& resourceName)
{
    const juce::ScopedLock sl (lock);
    auto found = drawables.find (resourceName);
    if (found == drawables.end())
    {
        std::unique_ptr<juce::Drawable> parsed;
        int size = 0;
        if (const auto* data = findResource (resourceName, size); data != nullptr && size > 0)
        {
            ++numDecodes;
            parsed = juce::Drawable::createFromImageData (data, (size_t) size);
        }
        found = drawables.emplace (resourceName, std::move (parsed)).first;
    }
    // The parsed original stays in the map and is never handed out, so a caller's recolouring
    // cannot reach later callers.
    return found->second != nullptr ? found->second->createCopy() : nullptr;
}

int ArtworkCache::getNumDecodes() const noexcept
{
    const juce::ScopedLock sl (lock);
    return numDecodes;
}
