/*
 * Answers lookups in the embedded resource table by forwarding to MyBinaryData, or with empty
 * results in a build without binary data; findRecording sits above that switch and works unchanged
 * with either set.
 */
#include "core/ResourceTable.h"

#if QUILLMOOR_HAS_BINARY_DATA
 #include "MyBinaryData.h"
#endif

#include <cstring>

namespace ResourceTable
{
const char* findRecording (const ResourceCatalogue::Recording& recording, int& sizeInBytes)
{
    const auto* fileName = getNamedResourceOriginalFilename (recording.identifier);
    // The null test comes first because strcmp must not be given a null pointer; without binary
    // data this branch is always taken.
    if (fileName == nullptr || std::strcmp (fileName, recording.fileName) != 0)
    {
        sizeInBytes = 0;
        return nullptr;
    }
    return getNamedResource (recording.identifier, sizeInBytes);
}

#if QUILLMOOR_HAS_BINARY_DATA
int count() { return MyBinaryData::namedResourceListSize; }

const char* nameAt (int index)
{
    // With a count of 3, indices 0 to 2 read the list, while -1 and 3 give null.
    return index >= 0 && index < count() ? MyBinaryData::namedResourceList[index] : nullptr;
}

const char* originalFilenameAt (int index)
{
    // The bound is the size of the name list, so one index serves both lists.
    return index >= 0 && index < count() ? MyBinaryData::originalFilenames[index] : nullptr;
}

const char* getNamedResource (const char* name, int& sizeInBytes)
{
    return MyBinaryData::getNamedResource (name, sizeInBytes);
}

const char* getNamedResourceOriginalFilename (const char* name)
{
    return name != nullptr ? MyBinaryData::getNamedResourceOriginalFilename (name) : nullptr;
}
#else
int count() { return 0; }
const char* nameAt (int) { return nullptr; }
const char* originalFilenameAt (int) { return nullptr; }

const char* getNamedResource (const char*, int& sizeInBytes)
{
    // Written even without data, so the caller's variable does not keep an old size.
    sizeInBytes = 0;
    return nullptr;
}

const char* getNamedResourceOriginalFilename (const char*) { return nullptr; }
#endif
} // namespace ResourceTable
